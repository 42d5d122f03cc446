/*
 * Edits a text control's paper size and margins through an embedded layout frame. Each show event
 * loads the control's values into the frame; OK checks the typed text, converts it to twips and
 * writes it to the control before the dialog closes.
 */
#include "wordproc/ui/page_dialog.h"

#include "wordproc/ui/dialog_buttons.h"
#include "wordproc/ui/paper_layout_frame.h"
#include "wordproc/ui/tav_text_control.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTxSeiteDlg::TTxSeiteDlg(QWidget *AOwner, TTavTXTextControl *ATextControl)
    : TDialogForm(AOwner), TextControl(ATextControl)
{
    setObjectName(QStringLiteral("TxSeiteDlg"));
    setWindowTitle(QStringLiteral("Einstellungen für die Seite"));
    auto *layout = new QVBoxLayout(this);
    FrameLayout = new TFrameLayout(this);
    // The list has to be filled before FormShow selects an entry in it by index.
    FrameLayout->PaperSizeAddStd();
    layout->addWidget(FrameLayout);
    const TDialogKnoepfe k = DialogKnoepfe(this);
    layout->addWidget(k.Box);
    connect(k.Ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TTxSeiteDlg::showEvent(QShowEvent *e)
{
    FormShow();
    TDialogForm::showEvent(e);
}

void TTxSeiteDlg::FormShow()
{
    TFrameLayout &f = *FrameLayout;
    f.RaenderZeigen(TextControl->PageMarginL(), TextControl->PageMarginT(),
                    TextControl->PageMarginR(), TextControl->PageMarginB());
    {
        // With signals on, selecting an entry would write the table's size into the paper fields.
        // SeiteZeigen below fills them with the control's own size, which can differ from the
        // matched entry by up to 0.2 %.
        const QSignalBlocker still(f.cboPaperSize);
        f.cboPaperSize->setCurrentIndex(TextControl->DocData.nPaperSize);
        f.cboPaperSize->setCurrentIndex(
            TFrameLayout::GroesseToIndex(TextControl->PageWidth(), TextControl->PageHeight()));
    }
    f.SeiteZeigen(TextControl->PageWidth(), TextControl->PageHeight());
}

bool TTxSeiteDlg::OKBtnClick()
{
    TFrameLayout &f = *FrameLayout;
    if (!f.PageSettingsValid()) {
        f.SetColorValid();
        return false;
    }
    try {
        TextControl->SetPageMarginL(f.RandTwips(f.txtLeftMargin));
        TextControl->SetPageMarginT(f.RandTwips(f.txtTopMargin));
        TextControl->SetPageMarginR(f.RandTwips(f.txtRightMargin));
        TextControl->SetPageMarginB(f.RandTwips(f.txtBottomMargin));
        TextControl->SetPageWidth(f.PapierTwips(f.txtPaperWidth));
        TextControl->SetPageHeight(f.PapierTwips(f.txtPaperHeight));
        // The typed size keeps this index in step through EingabeGroesseZuIndex, so 7 stands for a
        // size that matches no table entry.
        TextControl->DocData.nPaperSize = int16_t(f.cboPaperSize->currentIndex());
    } catch (const ETXTextControl &) {
        return false;
    }
    accept();
    return true;
}
