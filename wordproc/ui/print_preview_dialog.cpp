/*
 * Shows one page of a text control at a time as a picture. FormShow remembers the control's print
 * zoom and sets one that fits, ShowPage lets the control paint into an image, and reject puts the
 * old zoom back. The caller must set TextControl before showing; without it the picture stays
 * white or empty.
 */
#include "wordproc/ui/print_preview_dialog.h"

#include "wordproc/ui/text_control.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kBildBreite = 420;
constexpr int kBildHoehe = 594;

// Without a screen, 96 dots per inch are assumed.
int pixelJeZoll()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

} // namespace

TTxDruckvorschauDlg::TTxDruckvorschauDlg(QWidget *AOwner) : TDialogForm(AOwner)
{
    setObjectName(QStringLiteral("TxDruckvorschauDlg"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    auto *layout = new QVBoxLayout(this);
    ImageVorschau = new QLabel(this);
    ImageVorschau->setFixedSize(kBildBreite, kBildHoehe);
    ImageVorschau->setFrameShape(QFrame::Box);
    layout->addWidget(ImageVorschau);
    auto *zeile = new QHBoxLayout;
    BitBtnZurueck = new QPushButton(QStringLiteral("&<"), this);
    LabelSeite = new QLabel(this);
    BitBtnWeiter = new QPushButton(QStringLiteral("&>"), this);
    auto *abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("BitBtnAbbruch"));
    auto *hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    hilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    zeile->addWidget(BitBtnZurueck);
    zeile->addWidget(LabelSeite);
    zeile->addWidget(BitBtnWeiter);
    zeile->addStretch();
    zeile->addWidget(abbruch);
    zeile->addWidget(hilfe);
    layout->addLayout(zeile);
    connect(BitBtnZurueck, &QPushButton::clicked, this,
            [this] { ShowPage(std::max(nCurPage - 1, 1)); });
    connect(BitBtnWeiter, &QPushButton::clicked, this, [this] { ShowPage(nCurPage + 1); });
    connect(abbruch, &QPushButton::clicked, this, &TTxDruckvorschauDlg::reject);
    connect(hilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(this); });
}

// Page sizes come in twips, 1440 to the inch. A page of 11906 by 16840 at 96 dots per inch is 793
// by 1122 pixels; a picture of 420 by 594 allows 52 percent in both directions, and the smaller
// value wins. The 64-bit products cannot overflow, and the result stays within 10 to 400.
int TTxDruckvorschauDlg::VorschauZoom(int BildBreite, int BildHoehe, int PageWidth, int PageHeight,
                                      int PixelJeZoll)
{
    // Integer arithmetic as the pages are counted; an empty page fits any zoom.
    const int64_t seiteH = int64_t(PageHeight) * PixelJeZoll / 1440;
    const int64_t seiteB = int64_t(PageWidth) * PixelJeZoll / 1440;
    int64_t zoom = 400;
    if (seiteH > 0)
        zoom = std::min<int64_t>(zoom, int64_t(BildHoehe) * 100 / seiteH);
    if (seiteB > 0)
        zoom = std::min<int64_t>(zoom, int64_t(BildBreite) * 100 / seiteB);
    return int(std::clamp<int64_t>(zoom, 10, 400));
}

void TTxDruckvorschauDlg::showEvent(QShowEvent *e)
{
    FormShow();
    TDialogForm::showEvent(e);
}

void TTxDruckvorschauDlg::FormShow()
{
    if (!TextControl)
        return;
    // Read before the new zoom is set, as reject needs the control's own value.
    nOldPrintZoom = TextControl->PrintZoom();
    TextControl->SetPrintZoom(VorschauZoom(kBildBreite, kBildHoehe, TextControl->PageWidth(),
                                           TextControl->PageHeight(), pixelJeZoll()));
    ShowPage(1);
}

void TTxDruckvorschauDlg::ShowPage(int Seite)
{
    nCurPage = Seite;
    LabelSeite->setText(QStringLiteral("Seite: ") + QString::number(Seite));
    QImage bild(kBildBreite, kBildHoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    int seiten = 1;
    if (TextControl) {
        QPainter p(&bild);
        // The control holds a pointer to this local painter, so it must be taken back before the
        // block ends. The handler below swallows the control's exception, so that line is reached
        // after a failed page too.
        TextControl->SetPrintDevice(&p);
        try {
            TextControl->PrintPage(Seite);
        } catch (const ETXTextControl &) {
            // a page that cannot be drawn stays white
        }
        TextControl->SetPrintDevice(nullptr);
        seiten = TextControl->CurrentPages();
    }
    ImageVorschau->setPixmap(QPixmap::fromImage(bild));
    // On page 1 of 3 just forward is enabled, on page 3 just back. This is what keeps the forward
    // button from passing the last page.
    BitBtnWeiter->setEnabled(Seite < seiten);
    BitBtnZurueck->setEnabled(Seite > 1);
}

// QDialog calls this for the Escape key too, so the zoom is restored there as well.
void TTxDruckvorschauDlg::reject()
{
    if (TextControl)
        TextControl->SetPrintZoom(nOldPrintZoom);
    TDialogForm::reject();
}

TTxDruckvorschauDlg *TxDruckvorschauDlg(QWidget *Owner)
{
    // The pointer turns null when the owner deletes the dialog, and the next call makes a new one.
    // While one exists, Owner is ignored.
    static QPointer<TTxDruckvorschauDlg> dlg;
    if (!dlg)
        dlg = new TTxDruckvorschauDlg(Owner);
    return dlg;
}
