/*
 * Shows and edits the four text distances and the two display flags of the picture selected in a
 * text control. The constructor just builds the widgets. FormShow reads the values from the
 * control at each show and OKBtnClick writes them back, so nothing is changed before OK. Both go
 * through abstandsFelder, which pairs a side number with its field, and both leave the distances
 * out when no text flows around the object.
 */
#include "wordproc/ui/picture_dialog.h"

#include "core/program_helpers.h"
#include "wordproc/ui/dialog_buttons.h"
#include "wordproc/ui/text_control.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

TTxGrafikDlg::TTxGrafikDlg(QWidget *AOwner, TTXTextControl *ATextControl)
    : TDialogForm(AOwner), TextControl(ATextControl)
{
    setObjectName(QStringLiteral("TxGrafikDlg"));
    setWindowTitle(QStringLiteral("Eigenschaften der Grafik"));
    auto *layout = new QVBoxLayout(this);
    GroupBoxRaender = new QGroupBox(QStringLiteral("Ränder"), this);
    auto *form = new QFormLayout(GroupBoxRaender);
    EditOben = new QLineEdit(GroupBoxRaender);
    EditUnten = new QLineEdit(GroupBoxRaender);
    EditLinks = new QLineEdit(GroupBoxRaender);
    EditRechts = new QLineEdit(GroupBoxRaender);
    form->addRow(QStringLiteral("&Oben:"), EditOben);
    form->addRow(QStringLiteral("&Unten:"), EditUnten);
    form->addRow(QStringLiteral("&Links:"), EditLinks);
    form->addRow(QStringLiteral("&Rechts:"), EditRechts);
    layout->addWidget(GroupBoxRaender);
    CheckBoxSchnell = new QCheckBox(QStringLiteral("&Schnelles Anzeigen"), this);
    CheckBoxDaten = new QCheckBox(QStringLiteral("&Speichern als Daten"), this);
    layout->addWidget(CheckBoxSchnell);
    layout->addWidget(CheckBoxDaten);
    const TDialogKnoepfe k = DialogKnoepfe(this);
    layout->addWidget(k.Box);
    connect(k.Ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

namespace {

// The distance fields by the ObjectDistance side they show.
std::array<std::pair<int, QLineEdit *>, 4> abstandsFelder(const TTxGrafikDlg &D)
{
    // The side numbers are 1 left, 2 top, 3 right and 4 bottom. The order of the pairs has no
    // effect, but each number must stay with its field, since reading and writing both rely on it.
    return {{{2, D.EditOben}, {4, D.EditUnten}, {1, D.EditLinks}, {3, D.EditRechts}}};
}

} // namespace

void TTxGrafikDlg::showEvent(QShowEvent *e)
{
    FormShow();
    TDialogForm::showEvent(e);
}

void TTxGrafikDlg::FormShow()
{
    const bool umfliessen = TextControl->ObjectTextflow() != 0;
    // The group and with it the fields and their labels.
    GroupBoxRaender->setEnabled(umfliessen);
    for (const auto &[seite, feld] : abstandsFelder(*this)) {
        // Stays empty without text flow, so that a disabled field shows no stale distance.
        QString s;
        if (umfliessen)
            Twips2DlgString(s, TextControl->ObjectDistance(seite));
        feld->setText(s);
    }
    CheckBoxSchnell->setChecked(TextControl->ImageDisplayMode() == 1);
    CheckBoxDaten->setChecked(TextControl->ImageSaveMode() == 1);
}

void TTxGrafikDlg::OKBtnClick()
{
    // An exception leaves out the setters after it, while values already set stay; the dialog
    // closes as accepted either way.
    try {
        if (TextControl->ObjectTextflow() != 0)
            for (const auto &[seite, feld] : abstandsFelder(*this))
                TextControl->SetObjectDistance(seite, DlgString2Twips(feld->text()));
        TextControl->SetImageDisplayMode(CheckBoxSchnell->isChecked() ? 1 : 0);
        TextControl->SetImageSaveMode(CheckBoxDaten->isChecked() ? 1 : 0);
    } catch (const ETXTextControl &) {
        // no picture selected any more
    }
    accept();
}
