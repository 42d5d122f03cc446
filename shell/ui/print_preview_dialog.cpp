/*
 * Builds a print dialog for one picture or one recorded song page and sends the preview and the
 * printout through the same drawing code. The caller sets the public content fields before the
 * dialog is shown; showing it starts a preview update, which raises paintRequested and ends in
 * PrintJobDraw. That method asks DruckvorschauZiel for a rectangle with the content's proportions
 * and paints into it. The toolbar, the printer dialogs and the preview work on one shared
 * QPrinter, so a change of paper or margins reaches both the screen and the print. Texts sit in a
 * global table that is filled on first need.
 */
#include "shell/ui/print_preview_dialog.h"

#include "bibhandler/ui/dialog_helpers.h"
#include "core/configuration_io.h"
#include "shell/startup.h"
#include "shell/ui/base_forms.h"
#include "core/program_state.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The index is the contract: DruckvorschauTexteSetzen adds it to 3001001, the constructor takes
// entry 0 as tooltip, and statusZeigen reads entries 2, 3 and 4. Moving a line here shifts all of
// these.
const char *const kStatusVorgaben[8] = {"Anzeigemodus und Skalierung",
                                        "nicht verbunden",
                                        "Seitenbreite (%d%%)",
                                        "Ganze Seite (%d%%)",
                                        "Seite %d von %d",
                                        "Seitenbreite",
                                        "Ganze Seite",
                                        "Ungültiger Skalierungsfaktor"};
// Must keep the order of the enum Werkzeug, since the constructor pairs text and action by index
// alone.
const char *const kKnopfVorgaben[13] = {"Drucken",     "Druckdialog",     "Druckereinstellungen",
                                        "Erste Seite", "Vorherige Seite", "Nächste Seite",
                                        "Letze Seite", "Fenstergröße",    "Fensterbreite",
                                        "Verkleinern", "Vergrößern",      "Aktualisieren",
                                        "Schließen"};

// Nearest integer, halves to the even neighbour.
int gerundet(double X) { return int(std::nearbyint(X)); }

// A text of the pack with C-style placeholders filled in order.
QString mitZahlen(QString Text, std::initializer_list<int> Zahlen)
{
    // Each number replaces the leftmost "%d" still left, so a translation has to keep the numbers
    // in the caller's order. Surplus numbers are dropped and surplus placeholders stay in the
    // text.
    for (int z : Zahlen) {
        const qsizetype p = Text.indexOf(QLatin1String("%d"));
        if (p < 0)
            break;
        Text.replace(p, 2, QString::number(z));
    }
    // Done last on purpose: reduced earlier, a "%%d" would turn into a placeholder and swallow a
    // number. "Ganze Seite (%d%%)" with 85 becomes "Ganze Seite (85%%)" and then "Ganze Seite
    // (85%)".
    return Text.replace(QLatin1String("%%"), QLatin1String("%"));
}

} // namespace

TDruckvorschauTexte GlobalDruckvorschauTexte;

// Can be called again to refill the table. An open dialog keeps its button captions, which were
// copied when it was built, but its status line takes the new texts at the next update.
void DruckvorschauTexteSetzen()
{
    TDruckvorschauTexte &t = GlobalDruckvorschauTexte;
    t.Titel = DlgText(3001000, QStringLiteral("Druckvorschau"));
    for (int i = 0; i < 8; ++i)
        t.Status[size_t(i)] = DlgText(3001001 + i, QString::fromUtf8(kStatusVorgaben[i]));
    for (int i = 0; i < 13; ++i)
        t.Knopf[size_t(i)] = DlgText(3001100 + i, QString::fromUtf8(kKnopfVorgaben[i]));
}

// Compares the height-to-width ratios to find the side that limits the size. On a page of 1000 x
// 1400 (ratio 1.4) a picture of 400 x 200 (0.5) takes the full width, is 500 high and starts at
// 450; as a song page it would start at 0. A picture of 200 x 400 (2.0) takes the full height, is
// 700 wide and starts 150 from the left.
QRect DruckvorschauZiel(TDruckvorschauTyp Typ, const QRect &Seite, int W, int H)
{
    const int sw = Seite.width(), sh = Seite.height();
    if (W <= 0 || H <= 0 || sw <= 0 || sh <= 0)
        return QRect();
    const bool volleBreite = double(sh) / sw >= double(H) / W;
    if (volleBreite) {
        const int h = gerundet(double(H) * sw / W);
        const int top = Typ == dvLied ? Seite.top() : Seite.top() + (sh - h) / 2;
        return QRect(Seite.left(), top, sw, h);
    }
    const int w = gerundet(double(W) * sh / H);
    return QRect(Seite.left() + (sw - w) / 2, Seite.top(), w, sh);
}

TDlgDruckvorschau::TDlgDruckvorschau(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDruckvorschau"));
    setProperty("HelpContext", 12081);
    // An empty title marks the table as not yet filled, so the first dialog loads the texts and
    // later ones reuse them.
    if (GlobalDruckvorschauTexte.Titel.isEmpty())
        DruckvorschauTexteSetzen();
    const TDruckvorschauTexte &t = GlobalDruckvorschauTexte;
    setWindowTitle(GlobalState.Programmtitel + QStringLiteral(" - ") + t.Titel);
    resize(506, 424);

    PrintJob = new QPrinter(QPrinter::HighResolution);
    PrintJob->setResolution(600);
    PrintJob->setDocName(QStringLiteral("Druck"));
    // Millimetres, in the order left, top, right, bottom that QMarginsF expects; without a
    // configuration 10 mm apply on each side.
    QMarginsF raender(10, 10, 10, 10);
    if (GlobalKfgObjekt)
        raender = QMarginsF(
            GlobalKfgObjekt->GetInt(kiLinkerRand), GlobalKfgObjekt->GetInt(kiObererRand),
            GlobalKfgObjekt->GetInt(kiRechterRand), GlobalKfgObjekt->GetInt(kiUntererRand));
    PrintJob->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, raender,
                                        QPageLayout::Millimeter));
    // A configured printer that is not installed leaves the current one.
    if (GlobalKfgObjekt && !GlobalKfgObjekt->GetString(ksDruckername).isEmpty()) {
        const QPrinterInfo p = QPrinterInfo::printerInfo(GlobalKfgObjekt->GetString(ksDruckername));
        if (!p.isNull())
            PrintJob->setPrinterName(p.printerName());
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PreviewToolbar = new QToolBar(this);
    PreviewToolbar->setObjectName(QStringLiteral("PreviewToolbar"));
    layout->addWidget(PreviewToolbar);
    // The widget draws through the job but does not own it, which is why the destructor has to
    // free the two in a fixed order.
    Preview = new QPrintPreviewWidget(PrintJob, this);
    Preview->setObjectName(QStringLiteral("Preview"));
    layout->addWidget(Preview, 1);
    PreviewStatusBar = new QStatusBar(this);
    PreviewStatusBar->setObjectName(QStringLiteral("PreviewStatusBar"));
    StatusSeite = new QLabel(PreviewStatusBar);
    StatusModus = new QLabel(PreviewStatusBar);
    StatusModus->setToolTip(t.Status[0]);
    PreviewStatusBar->addWidget(StatusSeite);
    PreviewStatusBar->addWidget(StatusModus, 1);
    layout->addWidget(PreviewStatusBar);

    for (int i = 0; i < 13; ++i) {
        QAction *a = PreviewToolbar->addAction(t.Knopf[size_t(i)]);
        a->setToolTip(t.Knopf[size_t(i)]);
        Werkzeuge[size_t(i)] = a;
    }
    // One page: its navigation and the direct print stay out of the bar.
    for (Werkzeug w : {wzDrucken, wzErsteSeite, wzVorherigeSeite, wzNaechsteSeite, wzLetzteSeite,
                       wzAktualisieren})
        Werkzeuge[w]->setVisible(false);
    connect(Werkzeuge[wzDrucken], &QAction::triggered, Preview, &QPrintPreviewWidget::print);
    // The dialog writes the chosen printer and options straight into the shared job, so print()
    // needs no further hand-over. After a cancel nothing is printed.
    connect(Werkzeuge[wzDruckdialog], &QAction::triggered, this, [this] {
        QPrintDialog d(PrintJob, this);
        if (d.exec() == QDialog::Accepted)
            Preview->print();
    });
    // New paper or margins change the paintable size, and the page on screen was laid out for the
    // old one; the update has it painted again.
    connect(Werkzeuge[wzDruckereinstellungen], &QAction::triggered, this, [this] {
        QPageSetupDialog d(PrintJob, this);
        if (d.exec() == QDialog::Accepted)
            Preview->updatePreview();
    });
    connect(Werkzeuge[wzErsteSeite], &QAction::triggered, Preview,
            [this] { Preview->setCurrentPage(1); });
    connect(Werkzeuge[wzVorherigeSeite], &QAction::triggered, Preview,
            [this] { Preview->setCurrentPage(Preview->currentPage() - 1); });
    connect(Werkzeuge[wzNaechsteSeite], &QAction::triggered, Preview,
            [this] { Preview->setCurrentPage(Preview->currentPage() + 1); });
    connect(Werkzeuge[wzLetzteSeite], &QAction::triggered, Preview,
            [this] { Preview->setCurrentPage(Preview->pageCount()); });
    connect(Werkzeuge[wzGanzeSeite], &QAction::triggered, Preview, &QPrintPreviewWidget::fitInView);
    connect(Werkzeuge[wzSeitenbreite], &QAction::triggered, Preview,
            &QPrintPreviewWidget::fitToWidth);
    connect(Werkzeuge[wzVerkleinern], &QAction::triggered, Preview, [this] { Preview->zoomOut(); });
    connect(Werkzeuge[wzVergroessern], &QAction::triggered, Preview, [this] { Preview->zoomIn(); });
    connect(Werkzeuge[wzAktualisieren], &QAction::triggered, Preview,
            &QPrintPreviewWidget::updatePreview);
    connect(Werkzeuge[wzSchliessen], &QAction::triggered, this, &QDialog::accept);
    // Raised for the preview and for the real print alike. Width and height are read from the
    // printer at each call, so the drawing fits the current paper, and the rectangle starts at 0,0
    // because the painter's origin is the corner of the printable area.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *Printer) {
        QPainter p(Printer);
        PrintJobDraw(p, QRect(0, 0, Printer->width(), Printer->height()));
    });
    connect(Preview, &QPrintPreviewWidget::previewChanged, this, [this] { statusZeigen(); });
}

TDlgDruckvorschau::~TDlgDruckvorschau()
{
    // The preview draws through the job until it is gone.
    delete Preview;
    // The job has no parent, so nothing else frees it. Deleting the preview by hand is no double
    // free either, as a deleted child leaves its parent's list.
    delete PrintJob;
}

// The content is set after construction, so the document name, "Druck" until now, and the page can
// only be brought up to date here. Content changed while the dialog is open needs its own
// updatePreview().
void TDlgDruckvorschau::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    PrintJob->setDocName(Titel);
    Preview->updatePreview();
}

void TDlgDruckvorschau::keyPressEvent(QKeyEvent *Event)
{
    // Keys other than a plain F1 go on to QDialog, which keeps Escape closing the dialog.
    if (Event->key() != Qt::Key_F1 || Event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(Event);
        return;
    }
    Event->accept();
    HilfeAufrufen(kHilfeKontext, HilfeKontextVon(this));
}

// Runs again for each preview update and each print, so MetaFile has to stay alive as long as the
// dialog can paint. Without one the song page stays blank.
void TDlgDruckvorschau::PrintJobDraw(QPainter &Painter, const QRect &R)
{
    if (Typ == dvLied) {
        if (!MetaFile)
            return;
        const QRect quelle = MetaFile->boundingRect();
        const QRect ziel = DruckvorschauZiel(dvLied, R, quelle.width(), quelle.height());
        // Also guards the divisions below: a recording without width or height yields an empty
        // target.
        if (ziel.isEmpty())
            return;
        Painter.save();
        Painter.translate(ziel.topLeft());
        Painter.scale(double(ziel.width()) / quelle.width(),
                      double(ziel.height()) / quelle.height());
        // The negative offset moves the recording's own corner to the target's corner. With bounds
        // starting at 10,20 and a scale of 2, the point 10,20 lands exactly on the target's top
        // left and not 20,40 further in.
        Painter.drawPicture(-quelle.topLeft(), *MetaFile);
        Painter.restore();
        return;
    }
    const QRect ziel = DruckvorschauZiel(dvBild, R, PrintBitmap.width(), PrintBitmap.height());
    if (!ziel.isEmpty())
        Painter.drawImage(ziel, PrintBitmap);
}

void TDlgDruckvorschau::statusZeigen()
{
    const TDruckvorschauTexte &t = GlobalDruckvorschauTexte;
    StatusSeite->setText(mitZahlen(t.Status[4], {Preview->currentPage(), Preview->pageCount()}));
    // The factor is 1.0 at full size, so 0.85 shows as 85.
    const int prozent = gerundet(Preview->zoomFactor() * 100);
    switch (Preview->zoomMode()) {
    case QPrintPreviewWidget::FitToWidth:
        StatusModus->setText(mitZahlen(t.Status[2], {prozent}));
        break;
    case QPrintPreviewWidget::FitInView:
        StatusModus->setText(mitZahlen(t.Status[3], {prozent}));
        break;
    // Reached after zooming in or out, which leaves both fit modes; only the bare percentage is
    // shown.
    default:
        StatusModus->setText(QString::number(prozent) + QLatin1Char('%'));
        break;
    }
}
