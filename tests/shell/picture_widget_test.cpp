// The picture widget: the display size of each zoom mode, the zoom steps, a
// module picture opened from a link, zoomed, marked and printed through the
// print preview into a PDF file; a picture that fails closes only its own
// window, and the side window keeps an empty picture and says why.

#include "tests/shell/text_window_fixture.h"

#include "core/ui/file_dialog.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/picture_widget.h"
#include "shell/ui/print_preview_dialog.h"
#include "tests/support/recording_file_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

using namespace textfenster;

// Tests picture display on two levels. The size and zoom functions are called directly with plain
// numbers, while the Bildfenster tests start the whole main window on a fixture work, save
// pictures into that work's folder and open them through file links. Those tests write the
// settings with ini before starten. Where a command would open a modal dialog, the test first puts
// its own function or recorder into a global, and TearDown takes it out again.
TEST(PictureLayout, EachZoomModeGivesItsDisplaySize)
{
    const struct {
        uint8_t modus;
        // Read in free mode, where it sets the size; the other modes work the zoom out themselves.
        double zoomVorher;
        // Space of the window, then size of the picture. Whole page takes 11 off each side: 511 x
        // 311 leaves 500 x 300, the factors are 500 / 400 = 1.25 and 300 / 200 = 1.5, and the
        // smaller gives 500 x 250. Width and height mode also take off 20, so 531 leaves 500 and
        // 231 leaves 200.
        int bw, bh, ow, oh;
        QSize groesse;
        double zoom;
    } faelle[] = {
        // whole page: the height fits, or the width when the picture is wide
        {zmGanzeSeite, 0, 511, 311, 400, 200, QSize(500, 250), 125},
        {zmGanzeSeite, 0, 811, 211, 400, 400, QSize(200, 200), 50},
        {zmSeitenbreite, 0, 531, 100, 400, 200, QSize(500, 250), 125},
        {zmSeitenhoehe, 0, 100, 231, 400, 200, QSize(400, 200), 100},
        // free: halves go to the even neighbour
        {zmFrei, 50, 0, 0, 5, 3, QSize(2, 2), 50},
        {zmFrei, 150, 0, 0, 5, 3, QSize(8, 4), 150},
        // a side of 0 never divides
        {zmGanzeSeite, 0, 500, 300, 0, 200, QSize(), 0},
        {zmSeitenbreite, 0, 500, 300, 400, 0, QSize(), 0},
    };
    for (const auto &f : faelle) {
        // The pointer difference is the index of the case, which works only because f is a
        // reference into the array and not a copy.
        SCOPED_TRACE(int(&f - faelle));
        // Passed by reference: the old zoom goes in and the zoom that belongs to the size comes
        // out.
        double zoom = f.zoomVorher;
        EXPECT_EQ(GrafikAnzeigeGroesse(f.modus, zoom, f.bw, f.bh, 20, 20, f.ow, f.oh), f.groesse);
        EXPECT_DOUBLE_EQ(zoom, f.zoom);
    }
}

TEST(PictureLayout, ZoomStepsStopAtTheirLimitsAndComeBackToExactly100)
{
    double z = ZoomGroesser(ZoomGroesser(100));
    // Two steps double the zoom. The way up may carry a rounding error, but the way down must hit
    // 100 exactly, as the next check compares without tolerance.
    EXPECT_EQ(std::lround(z), 200);
    EXPECT_EQ(ZoomKleiner(ZoomKleiner(z)), 100.0);
    // More steps than needed: at two steps per doubling, 200 reaches 3200 after eight, and the
    // remaining ones must not go past it.
    for (int i = 0; i < 20; ++i)
        z = ZoomGroesser(z);
    EXPECT_EQ(z, 3200.0);
    // From 3200 to below 2 takes about 22 steps, so the loop ends at the lower limit, where a
    // further step returns its argument unchanged.
    for (int i = 0; i < 40; ++i)
        z = ZoomKleiner(z);
    EXPECT_LT(z, 2.0);
    EXPECT_EQ(ZoomKleiner(z), z);
}

namespace {

class Bildfenster : public TextFenster {
protected:
    void TearDown() override
    {
        // The tests' functions capture local variables by reference, and these are gone by now.
        // The normal call must be back before the base class ends the program, in case a dialog
        // opens on the way.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalDateiDialogAnzeige.reset();
        TextFenster::TearDown();
    }
    // A picture in the work's folder, found by the work as its own file.
    void bildImWerk(const QString &name, QSize groesse)
    {
        QImage bild(groesse, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        bild.fill(Qt::darkBlue);
        ASSERT_TRUE(bild.save(dir.path() + QStringLiteral("/KompData/Bibel57/") + name));
    }
    // x and y count in ten-thousandths of the picture's width, y too: 5000 is half the width, 2500
    // a quarter. With y = 0 and an x the marker is a line, with both it is a flag.
    TVerweisInfo verweis(const QString &datei, int32_t x = 0, int32_t y = 0)
    {
        TVerweisInfo info;
        info.VTyp = u'D';
        info.St.U = 1;
        info.FText = datei;
        // The control character is there on purpose, so that the tests can see it removed from the
        // window title and the print title.
        info.Beschreibung = QStringLiteral("Karte\x01 Jerusalem");
        info.PosX = x;
        info.PosY = y;
        return info;
    }
    // Gives null when no window is active or the active one shows something other than a picture,
    // so callers check the result before using it. The widget belongs to its window and must not
    // be deleted here.
    TWidgetGrafik *oeffnen(TVollMainForm &mf, TVerweisInfo info)
    {
        mf.MF->DateiVerweisOeffnen(info);
        TMDIChild *k = mf.WidgetActiveMDIChild();
        return k ? dynamic_cast<TWidgetGrafik *>(k->Widget()) : nullptr;
    }
};

} // namespace

TEST_F(Bildfenster, AModulePictureOpensZoomsAndPrintsToThePreview)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    bildImWerk(QStringLiteral("karte.png"), QSize(400, 200));
    TWidgetGrafik *g = oeffnen(mf, verweis(QStringLiteral("karte.png")));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Bild().size(), QSize(400, 200));
    EXPECT_EQ(g->GH->OrgWidth, 400);
    EXPECT_EQ(g->GH->Geladen.Datei, QStringLiteral("karte.png"));
    EXPECT_EQ(g->WgFormname(), QStringLiteral("TGrafikForm"));
    // The control character of the description is gone; the title names the work.
    EXPECT_TRUE(g->WgHoleTitel().contains(QStringLiteral(": Karte Jerusalem - ")))
        << g->WgHoleTitel().toStdString();

    g->Befehl(QStringLiteral("AcAOriginal"))->Execute();
    EXPECT_EQ(g->GH->ZoomFaktor, 100.0);
    EXPECT_EQ(g->Image->size(), QSize(400, 200));
    EXPECT_TRUE(g->WgHoleTitel().endsWith(QStringLiteral(" - 100%")));
    g->Befehl(QStringLiteral("AcAGross"))->Execute();
    g->Befehl(QStringLiteral("AcAGross"))->Execute();
    // Two steps up from 100 % make 200 %, so 400 x 200 becomes 800 x 400. The surface around it is
    // 11 larger each way, the same 11 that the whole-page mode takes off.
    EXPECT_EQ(g->Image->size(), QSize(800, 400));
    EXPECT_EQ(g->Flaeche->size(), QSize(811, 411));
    // The check mark is compared only after this refresh, which brings the commands in line with
    // the current zoom.
    g->WgActionsAktualisieren();
    EXPECT_FALSE(g->Befehl(QStringLiteral("AcAOriginal"))->isChecked());
    g->Befehl(QStringLiteral("AcAKlein"))->Execute();
    g->Befehl(QStringLiteral("AcAKlein"))->Execute();
    EXPECT_EQ(g->GH->ZoomFaktor, 100.0);
    g->WgActionsAktualisieren();
    EXPECT_TRUE(g->Befehl(QStringLiteral("AcAOriginal"))->isChecked());
    g->Befehl(QStringLiteral("AcAGanzeSeite"))->Execute();
    EXPECT_EQ(g->GH->ZoomMode, zmGanzeSeite);
    EXPECT_LE(g->Image->height(), g->ScrollBoxGrafik->height() - 11);

    const QString pdf = dir.filePath(QStringLiteral("karte.pdf"));
    QString titel;
    bool quer = false;
    // Takes the place of the modal call and must be set before the print command runs. It receives
    // whichever dialog the program opens and rejects those that are not the preview.
    GlobalDialogAusfuehren = [&](QDialog &d) {
        auto *v = qobject_cast<TDlgDruckvorschau *>(&d);
        if (!v)
            return int(QDialog::Rejected);
        titel = v->Titel;
        // The picture is wider than high, so the page must already be landscape when the preview
        // arrives here.
        quer = v->PrintJob->pageLayout().orientation() == QPageLayout::Landscape;
        v->PrintJob->setOutputFormat(QPrinter::PdfFormat);
        v->PrintJob->setOutputFileName(pdf);
        // show returns at once, unlike exec, so the print tool can be triggered from inside this
        // function.
        v->show();
        v->Werkzeuge[TDlgDruckvorschau::wzDrucken]->trigger();
        return int(QDialog::Accepted);
    };
    g->Befehl(QStringLiteral("AcBDrucken"))->Execute();
    EXPECT_EQ(titel, QStringLiteral("Karte Jerusalem"));
    EXPECT_TRUE(quer);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("%PDF"));
    // The dictionary of an image object stands uncompressed in the PDF, so a text search shows
    // that the picture reached the page.
    EXPECT_TRUE(inhalt.contains("/Subtype /Image"));
}

TEST_F(Bildfenster, ASmallPictureIsNotEnlargedAndMarkersSitWhereTheLinkSays)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    bildImWerk(QStringLiteral("klein.png"), QSize(40, 20));
    TWidgetGrafik *g = oeffnen(mf, verweis(QStringLiteral("klein.png")));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GH->ZoomFaktor, 100.0);
    EXPECT_EQ(g->GH->ZoomMode, zmFrei);
    EXPECT_EQ(g->Image->size(), QSize(40, 20));

    bildImWerk(QStringLiteral("gross.png"), QSize(1000, 500));
    // A line in the middle of the picture, scrolled to the middle of the window.
    g = oeffnen(mf, verweis(QStringLiteral("gross.png"), 5000, 0));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->PaintBox->isVisible());
    EXPECT_FALSE(g->ImageFahne->isVisible());
    EXPECT_EQ(g->Image->width(), 1000);
    // The picture starts 5 from the edge and is 1000 wide, so x = 5000 puts the line at 5 + 500.
    // The box is as high as the picture.
    EXPECT_EQ(g->PaintBox->geometry(), QRect(5 + 500, 5, 40, 500));
    // A flag at half the width, its lower edge a quarter of the width down.
    g = oeffnen(mf, verweis(QStringLiteral("gross.png"), 5000, 2500));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->ImageFahne->isVisible());
    // The width is read from the widget, not assumed, since the expected place follows the
    // displayed size. At 1000 the flag would stand at x = 505 with its lower edge at 255.
    const int w = g->Image->width();
    EXPECT_EQ(g->ImageFahne->x(), 5 + int(std::nearbyint(w / 2.0)));
    // QRect::bottom is the last row inside the rectangle, one less than y plus height, hence the +
    // 1.
    EXPECT_EQ(g->ImageFahne->geometry().bottom() + 1, 5 + int(std::nearbyint(w / 4.0)));
}

TEST_F(Bildfenster, TheSamePictureIsNotLoadedAgainAndAnotherComesAMomentLater)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    bildImWerk(QStringLiteral("a.png"), QSize(60, 30));
    bildImWerk(QStringLiteral("b.png"), QSize(90, 30));
    TWidgetGrafik *g = oeffnen(mf, verweis(QStringLiteral("a.png")));
    ASSERT_NE(g, nullptr);
    g->ZeigeVerweis(verweis(QStringLiteral("a.png")));
    EXPECT_FALSE(g->Timer1->isActive());
    g->ZeigeVerweis(verweis(QStringLiteral("b.png")));
    // Checked before any events run: the new picture is only scheduled, and the old one is hidden
    // meanwhile. waitUntil then lets the timer fire.
    EXPECT_TRUE(g->Timer1->isActive());
    EXPECT_EQ(g->Timer1->interval(), 80);
    EXPECT_FALSE(g->Image->isVisible());
    // The two pictures differ in width, 60 and 90, so the width tells which one is loaded.
    ASSERT_TRUE(waitUntil([g] { return g->Bild().width() == 90; }));
    EXPECT_TRUE(g->Image->isVisible());
}

TEST_F(Bildfenster, AFailedPictureClosesItsWindowButTheSideWindowKeepsAnEmptyOne)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Not a picture at all.
    QFile kaputt(dir.path() + QStringLiteral("/KompData/Bibel57/kaputt.png"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Bild");
    kaputt.close();
    // The window does open and closes itself only later. The returned pointer is not kept, since
    // the widget goes with its window.
    ASSERT_NE(oeffnen(mf, verweis(QStringLiteral("kaputt.png"))), nullptr);
    EXPECT_TRUE(meldungGezeigt(2000019));
    ASSERT_TRUE(waitUntil([&mf] { return mf.WidgetMDIChildCount() == 0; }));
    EXPECT_TRUE(mf.isVisible());

    // Without this, the message recorded for the first window would satisfy the wait for the same
    // number further down.
    dialoge->Aufrufe.clear();
    // Lives on the stack, so it is gone before TearDown closes the main window.
    TFrameMulti seite(&mf);
    seite.BeiCreate();
    auto *g = dynamic_cast<TWidgetGrafik *>(seite.WidgetGrafik);
    ASSERT_NE(g, nullptr);
    // A good picture comes first, so the empty one afterwards proves that the failure cleared it.
    bildImWerk(QStringLiteral("gut.png"), QSize(50, 50));
    seite.ZeigeAn(fmGrafik, verweis(QStringLiteral("gut.png")));
    ASSERT_TRUE(waitUntil([g] { return !g->Bild().isNull(); }));
    g->ZeigeVerweis(verweis(QStringLiteral("kaputt.png")));
    ASSERT_TRUE(waitUntil([this] { return meldungGezeigt(2000019); }));
    EXPECT_TRUE(g->Bild().isNull());
    EXPECT_TRUE(g->Image->pixmap().isNull());
    // A video is never shown in the side window.
    g->ZeigeVerweis(verweis(QStringLiteral("film.mpg")));
    // The stored link is still the one before, so the video link was dropped without replacing it.
    EXPECT_EQ(g->OrgInfo.FText, QStringLiteral("kaputt.png"));
    processPendingEvents();
    EXPECT_TRUE(mf.isVisible());
}

TEST_F(Bildfenster, SaveAsCopiesThePictureUnderTheChosenNameWithItsExtension)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    bildImWerk(QStringLiteral("karte.png"), QSize(30, 20));
    TWidgetGrafik *g = oeffnen(mf, verweis(QStringLiteral("karte.png")));
    ASSERT_NE(g, nullptr);
    auto anzeige = std::make_shared<TDateiDialogAufzeichnung>();
    // Chosen without an extension; the copy takes .png from the source file.
    anzeige->antwort = dir.filePath(QStringLiteral("kopie"));
    GlobalDateiDialogAnzeige = anzeige;
    g->Befehl(QStringLiteral("AcDSpeichernUnter"))->Execute();
    EXPECT_EQ(anzeige->letzte().Titel, QStringLiteral("Bilddatei speichern unter"));
    EXPECT_EQ(anzeige->letzte().Dateiname, QStringLiteral("karte.png"));
    EXPECT_TRUE(anzeige->letzte().Speichern);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("kopie.png"))).size(), QSize(30, 20));
    // The work's own file stays where it is.
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/KompData/Bibel57/karte.png")));
    // Saving is refused while the settings forbid it.
    GlobalKfgObjekt->SetBool(kbSaveDisabled, true);
    // The recorder is emptied first, so an empty title below means that no file dialog was asked
    // for at all.
    anzeige->anfragen.clear();
    g->Befehl(QStringLiteral("AcDSpeichernUnter"))->Execute();
    EXPECT_TRUE(anzeige->letzte().Titel.isEmpty());
    GlobalKfgObjekt->SetBool(kbSaveDisabled, false);
}

TEST_F(Bildfenster, AMapPictureIsCopiedPreviewedAndSavedAsBitmap)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QImage hoch(20, 60, QImage::Format_RGB32);
    hoch.fill(Qt::yellow);
    TMainForm &logik = *mf.MF->HoleObjekt();
    // The third argument selects the action: 0 copies to the clipboard, 3 opens the print preview
    // and 4 saves to a file.
    logik.WKCbBitmapActionEvent(nullptr, hoch, 0, QStringLiteral("Galiläa"));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(20, 60));
    // Starts as true so that the check for false also proves that the preview was reached.
    bool quer = true;
    QString titel;
    GlobalDialogAusfuehren = [&](QDialog &d) {
        if (auto *v = qobject_cast<TDlgDruckvorschau *>(&d)) {
            quer = v->PrintJob->pageLayout().orientation() == QPageLayout::Landscape;
            titel = v->Titel;
        }
        // Rejected, so nothing is printed; only orientation and title matter here.
        return int(QDialog::Rejected);
    };
    logik.WKCbBitmapActionEvent(nullptr, hoch, 3, QStringLiteral("Galiläa"));
    EXPECT_FALSE(quer);
    EXPECT_EQ(titel, QStringLiteral("Galiläa"));
    auto anzeige = std::make_shared<TDateiDialogAufzeichnung>();
    // The chosen name ends in .png although a bitmap is written: the extension must be replaced,
    // giving karte.bmp and no karte.png.
    anzeige->antwort = dir.filePath(QStringLiteral("karte.png"));
    GlobalDateiDialogAnzeige = anzeige;
    logik.WKCbBitmapActionEvent(nullptr, hoch, 4, QStringLiteral("Galiläa"));
    EXPECT_EQ(anzeige->letzte().Dateiname, QStringLiteral("Galiläa.bmp"));
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("karte.bmp"))).size(), QSize(20, 60));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("karte.png"))));
}
