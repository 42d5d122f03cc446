// The print preview: one page with a picture or a song page, placed with its
// aspect kept, the tools named in German, margins from the settings, and
// printing through the preview into a PDF file.

#include "core/configuration_io.h"
#include "shell/startup.h"
#include "core/program_state.h"
#include "shell/ui/print_preview_dialog.h"
#include "tests/shell/help_recording.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace druckvorschau {

// Checks the preview from the placing of content up to a finished PDF. DruckvorschauZiel is tested
// alone with a table of these cases, then the dialog is built on a settings object with known
// margins. Settings and tool texts must be in place before a dialog is constructed, and title,
// content and output file are set on it before it is shown. One test skips the window and has
// PrintJobDraw paint into an image, whose pixels it then reads.
struct Platzierung {
    TDruckvorschauTyp typ;
    int w, h;
    QRect erwartet;
};

TEST(Druckvorschau, ContentKeepsItsAspectOnThePage)
{
    // An upright page, the same for the whole table. The square picture leaves 1414 - 1000 = 414,
    // half of it above: 207. The tall song page is scaled by 1414 / 2000 to a width of 707, and
    // half of the remaining 293 gives 146. Pictures are centred both ways, while a wide song page
    // stays at the top.
    const QRect seite(0, 0, 1000, 1414);
    const Platzierung faelle[] = {
        // A square picture fills the width, centred vertically.
        {dvBild, 1000, 1000, QRect(0, 207, 1000, 1000)},
        // A tall song page fills the height, centred horizontally.
        {dvLied, 1000, 2000, QRect(146, 0, 707, 1414)},
        // A wide song page fills the width from the top.
        {dvLied, 1000, 500, QRect(0, 0, 1000, 500)},
        // A wide picture on a landscape page fills the width.
        {dvBild, 2000, 1000, QRect(0, 457, 1000, 500)},
        // Nothing to place.
        {dvBild, 0, 1000, QRect()},
        {dvLied, 1000, 0, QRect()},
    };
    for (const Platzierung &f : faelle)
        EXPECT_EQ(DruckvorschauZiel(f.typ, seite, f.w, f.h), f.erwartet) << f.w << "x" << f.h;
    // With the page turned, the height of 1000 is the limit, and the free 414 is split left and
    // right.
    EXPECT_EQ(DruckvorschauZiel(dvBild, QRect(0, 0, 1414, 1000), 1000, 1000),
              QRect(207, 0, 1000, 1000));
    // Halves go to the even neighbour: 3 * 5 / 2 = 7.5 gives 8, 5 * 5 / 2 = 12.5 gives 12.
    EXPECT_EQ(DruckvorschauZiel(dvLied, QRect(0, 0, 5, 100), 2, 3).height(), 8);
    EXPECT_EQ(DruckvorschauZiel(dvLied, QRect(0, 0, 5, 100), 2, 5).height(), 12);
}

class DruckvorschauDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets need the application object, so this comes before everything else.
        testApplication("shell_tests");
        ASSERT_TRUE(dir.isValid());
        GlobalState.Programmtitel = QStringLiteral("Orvada");
        GlobalKfgObjekt = std::make_unique<TKnfData>(dir.path());
        // Four different values, so that two swapped margins cannot go unnoticed.
        GlobalKfgObjekt->SetInt(kiObererRand, 20);
        GlobalKfgObjekt->SetInt(kiLinkerRand, 15);
        GlobalKfgObjekt->SetInt(kiRechterRand, 12);
        GlobalKfgObjekt->SetInt(kiUntererRand, 25);
        GlobalKfgObjekt->SetString(ksDruckername, QStringLiteral("Kein solcher Drucker"));
        // The dialog's tools take their German names from here, so the texts are set before a test
        // builds one.
        DruckvorschauTexteSetzen();
    }
    // The dialogs are local to the tests and already destroyed, so none outlives the settings.
    void TearDown() override { GlobalKfgObjekt.reset(); }
    QTemporaryDir dir;
};

TEST_F(DruckvorschauDialog, OpensWithTheGermanTextsAndTheSettingsMargins)
{
    TDlgDruckvorschau d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Orvada - Druckvorschau"));
    // In the order of the tool indexes, since the loop compares position by position.
    const QStringList erwartet = {"Drucken",     "Druckdialog",     "Druckereinstellungen",
                                  "Erste Seite", "Vorherige Seite", "Nächste Seite",
                                  "Letze Seite", "Fenstergröße",    "Fensterbreite",
                                  "Verkleinern", "Vergrößern",      "Aktualisieren",
                                  "Schließen"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(d.Werkzeuge[size_t(i)]->text(), erwartet.at(i));
    // For an action this is its own visible flag, so it can be checked before the dialog is shown.
    for (auto w : {TDlgDruckvorschau::wzDruckdialog, TDlgDruckvorschau::wzDruckereinstellungen,
                   TDlgDruckvorschau::wzGanzeSeite, TDlgDruckvorschau::wzSeitenbreite,
                   TDlgDruckvorschau::wzVerkleinern, TDlgDruckvorschau::wzVergroessern,
                   TDlgDruckvorschau::wzSchliessen})
        EXPECT_TRUE(d.Werkzeuge[w]->isVisible());
    const QMarginsF m = d.PrintJob->pageLayout().margins(QPageLayout::Millimeter);
    // QMarginsF takes left, top, right, bottom, an order other than that of the settings above.
    EXPECT_EQ(m, QMarginsF(15, 20, 12, 25));
    EXPECT_EQ(d.PrintJob->pageLayout().orientation(), QPageLayout::Portrait);
    // An unknown printer leaves the current one.
    EXPECT_NE(d.PrintJob->printerName(), QStringLiteral("Kein solcher Drucker"));
    EXPECT_EQ(d.Typ, dvBild);
    // Set after construction but before show; the print job must carry it as its document name.
    d.Titel = QStringLiteral("Bild 1");
    d.show();
    EXPECT_EQ(d.PrintJob->docName(), QStringLiteral("Bild 1"));
    d.Werkzeuge[TDlgDruckvorschau::wzSeitenbreite]->trigger();
    EXPECT_EQ(d.Preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // Only the beginning is compared; the text after the bracket is left open.
    EXPECT_TRUE(d.StatusModus->text().startsWith(QStringLiteral("Seitenbreite (")));
    EXPECT_EQ(d.StatusSeite->text(), QStringLiteral("Seite 1 von 1"));
    d.Werkzeuge[TDlgDruckvorschau::wzSchliessen]->trigger();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(DruckvorschauDialog, APicturePrintsToAPdfThroughThePreview)
{
    TDlgDruckvorschau d;
    d.PrintBitmap = QImage(200, 100, QImage::Format_RGB32);
    d.PrintBitmap.fill(Qt::darkBlue);
    d.PrintJob->setPageOrientation(QPageLayout::Landscape);
    const QString pdf = dir.filePath(QStringLiteral("bild.pdf"));
    d.PrintJob->setOutputFormat(QPrinter::PdfFormat);
    d.PrintJob->setOutputFileName(pdf);
    d.Titel = QStringLiteral("Bild");
    d.show();
    d.Werkzeuge[TDlgDruckvorschau::wzDrucken]->trigger();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("%PDF"));
    // The search for "/Type /Page" also finds "/Type /Pages", the node of the page tree. Taking
    // those away leaves the real pages: with one of each, 2 - 1 = 1.
    EXPECT_EQ(inhalt.count("/Type /Page") - inhalt.count("/Type /Pages"), 1);
    EXPECT_TRUE(inhalt.contains("/Subtype /Image"));
}

TEST_F(DruckvorschauDialog, ASongPageIsDrawnAndAMissingOneLeavesThePageEmpty)
{
    // Declared before the dialog, which gets only a pointer to it, so the recording outlives its
    // user.
    QPicture lied;
    {
        // The inner block ends the painter, which completes the recording before it is played
        // back. The blocks below do the same before pixels are read.
        QPainter p(&lied);
        p.fillRect(QRect(0, 0, 100, 400), Qt::black);
    }
    TDlgDruckvorschau d;
    d.Typ = dvLied;
    QImage seite(100, 141, QImage::Format_RGB32);
    // White everywhere, so that each black pixel later must come from the song page.
    seite.fill(Qt::white);
    {
        QPainter p(&seite);
        d.PrintJobDraw(p, seite.rect());
    }
    EXPECT_EQ(seite.pixelColor(50, 70), QColor(Qt::white));
    d.MetaFile = &lied;
    {
        QPainter p(&seite);
        d.PrintJobDraw(p, seite.rect());
    }
    // 100 x 400 on 100 x 141: full height, width 35, centred.
    EXPECT_EQ(seite.pixelColor(50, 70), QColor(Qt::black));
    // The page covers about columns 32 to 67: 141 * 100 / 400 gives 35, and (100 - 35) / 2 gives
    // 32. Column 50 lies inside, column 5 outside.
    EXPECT_EQ(seite.pixelColor(5, 70), QColor(Qt::white));
}

TEST_F(DruckvorschauDialog, F1OpensTheHelpPageOfThePreview)
{
    auto hilfe = std::make_shared<textfenster::HilfeAufzeichnung>();
    GlobalHelpManager = hilfe;
    TDlgDruckvorschau d;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once, so the dialog needs neither focus nor to be visible.
    QCoreApplication::sendEvent(&d, &f1);
    // Taken out before the assertions, because a failed ASSERT leaves the test and would keep the
    // recorder registered. The local pointer still holds the recorded calls.
    GlobalHelpManager.reset();
    ASSERT_EQ(hilfe->aufrufe.size(), 1u);
    EXPECT_EQ(hilfe->aufrufe[0].kontext, 12081);
}

} // namespace druckvorschau
