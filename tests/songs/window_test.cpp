// The song window over the sample song book: a song opens, is transposed by
// a tone with its chords, prints to a PDF through the preview, keeps its
// settings in "lied.ini", zooms, and plays through FluidSynth.
#include "shell/ui/print_preview_dialog.h"
#include "songs/assembly/midi_copy.h"
#include "tests/songs/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPicture>
#include <QScreen>
#include <QStyle>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

namespace liedfenster {
namespace {

TEST_F(LiedFenster, ASongOpensTransposesByAToneAndPrintsToAPdf)
{
    // The steps build on each other: the song stays two semitones up while it is printed and
    // played.
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    ASSERT_EQ(HoleFehler(), 0);
    ASSERT_NE(l.LiedEditView, nullptr);
    EXPECT_EQ(l.LiedEditView->Error, "");
    // After each transposition the song is fetched again through LRV, so the checks do not depend
    // on this reference still showing the current song.
    const TLiedImFertigFormat &L = *l.LRV->LiedImFertigFormat;
    ASSERT_NE(L.SteuerStream(), nullptr);
    EXPECT_EQ(notenStreams(L), 1);
    EXPECT_GE(textStreams(L), 1);
    // rfind with position 0 only matches at the start, so this tests for a prefix.
    EXPECT_EQ(L.Titel.rfind("Nun danket alle Gott", 0), 0u);
    EXPECT_EQ(l.LRV->InfoLied.NTonart, "F");
    EXPECT_TRUE(l.LRV->GetCaption().endsWith(QStringLiteral("\"Nun danket alle Gott\" * F")))
        << l.LRV->GetCaption().toStdString();
    const std::vector<std::string> vorher = akkorde(L);
    ASSERT_FALSE(vorher.empty());
    EXPECT_EQ(vorher.front(), "F");
    EXPECT_GT(l.LiedEditView->LiedIni->PtrDaDimensions()->YSize, 1000);

    l.NotenTransponieren(2);
    const std::vector<std::string> nachher = akkorde(*l.LRV->LiedImFertigFormat);
    // Transposing renames chords but must neither lose nor add any.
    ASSERT_EQ(nachher.size(), vorher.size());
    EXPECT_EQ(nachher.front(), "G");
    EXPECT_NE(nachher, vorher);
    EXPECT_EQ(l.LRV->InfoLied.NTonart, "G");
    EXPECT_TRUE(l.LRV->GetCaption().endsWith(QStringLiteral("* G")));
    EXPECT_EQ(l.LRV->LiedIni->GetNoTransp(), 2);

    // The chords alone move by their own transposition on top.
    l.AkkordeTransponieren(-2);
    // The chords were at G with the notes and go back to F, while the notes remain in G. Setting 0
    // below brings the chords back to G, which the check after printing relies on.
    EXPECT_EQ(akkorde(*l.LRV->LiedImFertigFormat).front(), "F");
    EXPECT_EQ(l.LRV->InfoLied.GTonart, "F");
    l.AkkordeTransponieren(0);

    const QString pdf = dir.filePath(QStringLiteral("lied.pdf"));
    bool gedruckt = false;
    // AcBDruckenExecute blocks in the modal preview, so the steps inside it are queued beforehand
    // and run in the dialog's own event loop. accept must come last, or the call would never
    // return.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TDlgDruckvorschau *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Titel, QStringLiteral("WT001"));
        EXPECT_EQ(d->Typ, dvLied);
        ASSERT_NE(d->MetaFile, nullptr);
        EXPECT_EQ(d->MetaFile->boundingRect().width(), 18000);
        // Format and file name are set before the print command is triggered, so that nothing goes
        // to a real printer.
        d->PrintJob->setOutputFormat(QPrinter::PdfFormat);
        d->PrintJob->setOutputFileName(pdf);
        d->Werkzeuge[TDlgDruckvorschau::wzDrucken]->trigger();
        gedruckt = true;
        d->accept();
    });
    l.AcBDruckenExecute();
    // Shows that the queued steps ran through; an assertion failing inside the lambda would only
    // leave the lambda.
    EXPECT_TRUE(gedruckt);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("%PDF"));
    // "/Type /Page" also matches "/Type /Pages", so the page tree nodes are subtracted; one real
    // page remains.
    EXPECT_EQ(inhalt.count("/Type /Page") - inhalt.count("/Type /Pages"), 1);
    EXPECT_GT(inhalt.size(), 5000);
    // Printing leaves the song built as before.
    EXPECT_EQ(akkorde(*l.LRV->LiedImFertigFormat).front(), "G");

    // And it plays, transposed, into a sound file.
    const QString wav = dir.filePath(QStringLiteral("lied.wav"));
    // Both settings are static and outlast this window, so they are cleared after playing. The
    // "file" driver of FluidSynth writes the sound to a file instead of a device.
    TLiedMediaPlayer::Audiotreiber = QStringLiteral("file");
    TLiedMediaPlayer::Audiodatei = wav;
    l.LRV->InfoLied.NSpeedPosition = 180;
    l.AcBLAbspielenExecute();
    EXPECT_TRUE(l.Timer1->isActive());
    // The timer runs as long as the song plays, so its stop marks the end of the sound file.
    EXPECT_TRUE(waitUntil([&] { return !l.Timer1->isActive(); }, std::chrono::seconds(120)));
    TLiedMediaPlayer::Audiotreiber.clear();
    TLiedMediaPlayer::Audiodatei.clear();
    const QByteArray stat = [&] {
        QByteArray fehler;
        // With "-n" sox writes no sound, and "stat" prints its figures to standard error, which is
        // why that stream is returned.
        werkzeug(QStringLiteral("sox"), {wav, QStringLiteral("-n"), QStringLiteral("stat")},
                 &fehler);
        return fehler;
    }();
    const QRegularExpression rms(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.]+)"));
    // Tells sound from silence. If the pattern finds nothing, the captured text is empty, converts
    // to 0 and fails the test as well.
    EXPECT_GT(rms.match(QString::fromUtf8(stat)).captured(1).toDouble(), 0.005);
}

TEST_F(LiedFenster, TheSettingsOfASongComeBackWhenItOpensAgain)
{
    {
        TWidgetLied &l = oeffne(QStringLiteral("2"));
        ASSERT_TRUE(l.Running);
        l.NotenTransponieren(-3);
        // The second argument picks sharps (true) or flats (false), the third switches the choice
        // on or off.
        l.VorzeichenWaehlen(false, false, true);
        l.AcBLAkkordeExecute();
        EXPECT_TRUE(akkorde(*l.LRV->LiedImFertigFormat).empty());
        // The window is tidied up and destroyed before the file is read, so that the settings have
        // been written by then.
        l.WgAufraeumen();
        w.reset();
    }
    const QString ini = dir.filePath(QStringLiteral("ini/lied.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The -3 is the transposition chosen above.
    EXPECT_TRUE(f.readAll().contains("Stueck=\"\",-3,2,0,"));
    TWidgetLied &l = oeffne(QStringLiteral("2"));
    EXPECT_EQ(l.LRV->InfoLied.NTransp, -3);
    EXPECT_TRUE(l.LRV->InfoLied.NB);
    EXPECT_FALSE(l.LRV->InfoLied.NKreuz);
    EXPECT_FALSE(l.LRV->LiedIni->GetStueckAsEin());
    // G down three semitones, with flats: E.
    EXPECT_EQ(l.LRV->InfoLied.NTonart, "E");
    // Sharps clear flats.
    l.VorzeichenWaehlen(false, true, true);
    EXPECT_TRUE(l.LRV->InfoLied.NKreuz);
    EXPECT_FALSE(l.LRV->InfoLied.NB);
    // Switching sharps off leaves both off; the flats chosen earlier do not come back.
    l.VorzeichenWaehlen(false, true, false);
    EXPECT_FALSE(l.LRV->InfoLied.NKreuz);
    EXPECT_FALSE(l.LRV->InfoLied.NB);
}

TEST_F(LiedFenster, ASongThatIsNotInTheBookOpensNothing)
{
    TWidgetLied &l = oeffne(QStringLiteral("4"));
    EXPECT_FALSE(l.Running);
    EXPECT_NE(HoleFehler(), 0);
    EXPECT_EQ(l.LiedEditView, nullptr);
    // The error was expected here and is cleared once it has been checked.
    LoescheFehler();
}

TEST_F(LiedFenster, TheMainWindowsChordSetActionGetsTheCaption)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    TVeskAction *region = l.Befehl(QStringLiteral("AcZLAnzeigeRegion"));
    ASSERT_NE(region, nullptr);
    TActionList haupt(nullptr, QStringLiteral("Haupt"));
    TVeskAction hauptRegion(&haupt, QStringLiteral("AcZLAnzeigeRegion"));
    // Links the window's action to the one of the main window, which is to receive the caption.
    region->SetXMainFmAction(&hauptRegion);
    const TLiedEditionsDaten vorher = GlobalLiedEditionsDaten;
    struct Fall {
        bool regional;
        int32_t satz;
        bool fokus; // focus gained, else a refresh of the display
        const char *titel;
    };
    for (const Fall &f : {Fall{false, 1, true, "Aus Buch"}, Fall{true, 2, false, "Region 2"},
                          Fall{true, 7, true, "Eigene Akkordsymbole"}}) {
        // The first two characters of the data name make the edition match this book; an empty
        // prefix stands for the case that is not regional.
        GlobalLiedEditionsDaten.RegionalPraefix = f.regional ? l.LRV->DataName.left(2) : QString();
        l.LRV->LiedIni->SetAsRegion(f.satz);
        // Emptied before each case, so a caption can only come from the call under test.
        hauptRegion.setText(QString());
        if (f.fokus)
            l.WgFocusErhalten();
        else
            l.WgAnzeigeAktualisieren();
        EXPECT_EQ(hauptRegion.text(), QString::fromUtf8(f.titel)) << f.titel;
    }
    GlobalLiedEditionsDaten = vorher;
    // The link is cut because hauptRegion ends with this function, while the window lives on until
    // TearDown.
    region->SetXMainFmAction(nullptr);
}

TEST_F(LiedFenster, TheContextMenuOffersViewCopyPrintSettingsAndPlayback)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    QMenu *menu = l.findChild<QMenu *>(QStringLiteral("dxBarPopupMenuWgLied"));
    ASSERT_NE(menu, nullptr);
    // Entries by name, "-" a separator, ">" the view submenu.
    auto eintraege = [](const QMenu &m) {
        QStringList r;
        for (const QAction *a : m.actions())
            r << (a->isSeparator() ? QStringLiteral("-")
                  : a->menu()      ? QStringLiteral(">")
                                   : a->objectName());
        return r;
    };
    EXPECT_EQ(eintraege(*menu),
              QStringList({">", "-", "AcBKopieren", "AcBZurInternenTextv", "AcBZurExternenTextv",
                           "AcBDrucken", "-", "AcBLDarstellung", "AcBLStrophen",
                           "AcBLAndereMelodie", "-", "AcBLAbspielen", "AcBLAbspielen1",
                           "AcBLPause", "AcBLStop"}));
    ASSERT_NE(menu->actions().front()->menu(), nullptr);
    EXPECT_EQ(eintraege(*menu->actions().front()->menu()),
              QStringList({"AcAGanzeSeite", "AcASeitenbreite", "AcAOriginal", "AcAGross",
                           "AcAKlein"}));
    // The entries are the window's own commands.
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && !a->menu()) {
            // Compares addresses: the menu holds the very actions of the window, not copies, so
            // state and text stay the same in both.
            EXPECT_EQ(a, l.Befehl(a->objectName())) << a->objectName().toStdString();
        }
    emit l.customContextMenuRequested(QPoint(20, 20));
    // The menu has to open without blocking, as this check runs while it is still shown.
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(LiedFenster, ZoomStepsByTheRootOfTwoAndSnapsToOneHundred)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    l.AcAOrginalExecute();
    EXPECT_EQ(l.LRV->ZoomFaktor, 100);
    l.AcAGrossExecute();
    EXPECT_NEAR(l.LRV->ZoomFaktor, 141.42, 0.01);
    l.AcAGrossExecute();
    EXPECT_NEAR(l.LRV->ZoomFaktor, 200, 1e-9);
    l.AcAKleinExecute();
    l.AcAKleinExecute();
    // Two steps up and two down by the root of two can miss 100 by a rounding error, so the exact
    // comparison needs the snap.
    EXPECT_EQ(l.LRV->ZoomFaktor, 100);
    EXPECT_EQ(l.toolTip(), QStringLiteral("Zoom: 100%"));
    // Twenty steps from 100 would reach 100 * 2^10 = 102400; the zoom stops at 3200, which ten
    // steps reach.
    for (int i = 0; i < 20; ++i)
        l.AcAGrossExecute();
    EXPECT_EQ(l.LRV->ZoomFaktor, 3200);
    EXPECT_LE(l.LiedEditView->width(), 32757);
    // The next step down would be about 1.06, which is refused, so the factor stays as it was.
    l.LRV->ZoomFaktor = 1.5;
    l.AcAKleinExecute();
    EXPECT_EQ(l.LRV->ZoomFaktor, 1.5);
    l.AcASeitenbreiteExecute();
    EXPECT_EQ(l.toolTip(), QStringLiteral("Zoom: Seitenbreite"));
    const int s = l.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the vertical scroll bar and 11 more pixels is taken off the box width.
    EXPECT_EQ(l.LiedEditView->width(), l.ScrollBox->width() - s - 11);
    l.AcAGanzeSeiteExecute();
    EXPECT_EQ(l.toolTip(), QStringLiteral("Zoom: Ganze Seite"));
    EXPECT_LE(l.LiedEditView->height(), l.ScrollBox->height() - 14);
}

TEST_F(LiedFenster, WholePageFitsTheBoxAtNinetySixPixelsAnInch)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    // The expected zoom of 75 only holds at this resolution, so another screen stops the test
    // here.
    ASSERT_EQ(int(l.screen()->logicalDotsPerInchX()), 96);
    l.LRV->LiedIni->PtrDaDimensions()->HoeheFix = true;
    // Less 14 pixels on each side length, this leaves 500 by 800 for the page.
    l.resize(514, 814);
    ASSERT_EQ(l.ScrollBox->size(), QSize(514, 814));
    l.AcAGanzeSeiteExecute();
    ASSERT_EQ(l.LRV->LiedIni->PtrDaDimensions()->XSize, 18000);
    ASSERT_EQ(l.LRV->LiedIni->PtrDaDimensions()->YSize, 27600);
    // h = 800 gives w = 521 > 500: w = 500, h = 766; 37 pixels a centimetre.
    EXPECT_EQ(l.LiedEditView->size(), QSize(500, 766));
    // At 37 pixels a centimetre the 18 cm page is 666 pixels wide at full size, and 500 / 666 is
    // 75 percent.
    EXPECT_EQ(l.LRV->ZoomFaktor, 75);
}

TEST_F(LiedFenster, CopyRendersWithoutMarginAndPutsSvgAndPngOnTheClipboard)
{
    TWidgetLied &l = oeffne(QStringLiteral("3"));
    ASSERT_TRUE(l.Running);
    // Copying leaves out the margin only for its own picture; the setting must be on again
    // afterwards.
    kfg.SetBool(kbLiedAllgRand, true);
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    l.AcBKopierenExecute();
    EXPECT_TRUE(kfg.GetBool(kbLiedAllgRand));
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    const QImage bild = qvariant_cast<QImage>(m->imageData());
    // The picture without the page margin: 180 mm wide, a pixel a tenth.
    EXPECT_EQ(bild.width(), 1800);
    // The song is back at its width with margin, 21000, against the 18000 that were copied.
    EXPECT_EQ(l.LRV->LiedIni->PtrDaDimensions()->XSize, 21000);
}

} // namespace
} // namespace liedfenster
