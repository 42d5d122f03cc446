/*
 * Exercises the program's small helpers: file names, text and unit conversion, the search for
 * module files, main window messages, dropped files and the captions of highlight actions. Several
 * take their surroundings from global state, so the fixture gives GlobalState a configuration and
 * replaces the task dialogs by a recorder that stores the calls and hands out prepared answers.
 * Tests that need a work archive or a main window put lambdas into the global hooks. TearDown()
 * empties those hooks again, because the lambdas refer to local variables of the test.
 */
#include "core/program_helpers.h"

#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/ui/form_localisation_ui.h"
#include "core/ui/program_helpers_ui.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class ProgramHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GlobalState.Init();
        GlobalState.SetKfg(&kfg);
        // The unit helpers write numbers in the default locale; the expected 1,500.00 needs US
        // grouping and a decimal point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        rec = RegistriereAufzeichnendeTaskDialoge();
        LoescheFehler();
    }
    void TearDown() override
    {
        GlobalState.SetKfg(nullptr);
        GlobalState.Done();
        GlobalModulDateiZugriff = {};
        GlobalHauptfensterNachricht = nullptr;
        QLocale::setDefault(QLocale::c());
        LoescheFehler();
    }
    void datei(const QString &pfad, const QByteArray &inhalt)
    {
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    QTemporaryDir dir;
    TKnfLowData kfg;
    std::shared_ptr<TTskDlgAufzeichnung> rec;
};

TEST_F(ProgramHelpers, FileNames)
{
    // Characters that a file name cannot hold are dropped without a substitute: colon and slash
    // vanish, and the two spaces around the slash remain side by side.
    EXPECT_EQ(StellenlistenDateiname(QStringLiteral("Joh 3:16 / Röm 8")),
              QStringLiteral("Joh 316  Röm 8.sl"));
    EXPECT_EQ(StellenlistenDateiname(QString(70, u'a') + QStringLiteral("\t|")),
              QString(60, u'a') + QStringLiteral(".sl"));
    // The folder is compared without regard to case, with or without a separator at its end; the
    // rest keeps its own spelling.
    EXPECT_EQ(RelativerDateiname(QStringLiteral("C:\\Daten\\Notizen\\a.anm"),
                                 QStringLiteral("c:\\daten")),
              QStringLiteral("Notizen\\a.anm"));
    EXPECT_EQ(RelativerDateiname(QStringLiteral("/home/u/Tavro/x/a.anm"),
                                 QStringLiteral("/home/u/tavro/")),
              QStringLiteral("x/a.anm"));
    // A common beginning is not enough: the folder has to end at a separator, so Tavrox does not
    // lie in Tavro.
    EXPECT_EQ(
        RelativerDateiname(QStringLiteral("/home/u/Tavrox/a"), QStringLiteral("/home/u/Tavro")),
        QStringLiteral("/home/u/Tavrox/a"));
    EXPECT_EQ(AbsoluterDateiname(QStringLiteral("Notizen\\a.anm"), QStringLiteral("C:\\Daten")),
              QStringLiteral("C:\\Daten/Notizen\\a.anm"));
    EXPECT_EQ(AbsoluterDateiname(QStringLiteral("Notizen/a.anm"), QStringLiteral("/daten")),
              QStringLiteral("/daten/Notizen/a.anm"));
    for (const char *n : {"\\\\server\\x", "D:\\x", "/etc/x"})
        EXPECT_EQ(AbsoluterDateiname(QString::fromLatin1(n), QStringLiteral("/daten")),
                  QString::fromLatin1(n));
    GlobalState.F->SetFolder(vt5Personal, QStringLiteral("/home/u/Tavro"));
    EXPECT_EQ(RelativZuPersoenlich(QStringLiteral("/home/u/Tavro/a.sl")), QStringLiteral("a.sl"));
    EXPECT_EQ(AbsolutZuPersoenlich(QStringLiteral("a.sl")), QStringLiteral("/home/u/Tavro/a.sl"));

    GlobalState.F->SetFolder(vt2Temp, QStringLiteral("/run/user/1/Tavro"));
    // A temporary file is known by $$$ at the start of its file name, alone or inside vt2Temp; the
    // letter before it in the third name breaks that.
    EXPECT_TRUE(IstTempDatei(QStringLiteral("$$$1.rtf")));
    EXPECT_TRUE(IstTempDatei(QStringLiteral("/run/user/1/Tavro/$$$1.rtf")));
    EXPECT_FALSE(IstTempDatei(QStringLiteral("/run/user/1/Tavro/a$$$1.rtf")));
    for (const char *n : {"a.thn", "B.THM", "c.anm", "d.~an", "e.~th", "f.ffd", "g.f01"})
        EXPECT_TRUE(IstVerborgenerDateityp(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(IstVerborgenerDateityp(QStringLiteral("a.sl")));
    EXPECT_FALSE(IstVerborgenerDateityp(QStringLiteral("anm")));
}

TEST_F(ProgramHelpers, LinkedFileKinds)
{
    EXPECT_TRUE(TVerweisFileInfo::IstFuerGrafikanzeige(QStringLiteral("BILD.JPG")));
    // The number after the last colon is ignored when the kind is judged, while the colon of the
    // drive letter does no harm.
    EXPECT_TRUE(TVerweisFileInfo::IstFuerGrafikanzeige(QStringLiteral("c:\\karte.bmp:3")));
    EXPECT_FALSE(TVerweisFileInfo::IstFuerGrafikanzeige(QStringLiteral("seite.htm")));
    EXPECT_TRUE(TVerweisFileInfo::IstVideo(QStringLiteral("film.mpg:10")));
    EXPECT_TRUE(TVerweisFileInfo::IstFuerHtmlAnzeige(QStringLiteral("Seite.HTML")));
    EXPECT_TRUE(TVerweisFileInfo::IstFuerKartenAnzeige(QStringLiteral("israel.map:2")));
    EXPECT_TRUE(TVerweisFileInfo::IstFuerLernzielkontrolle(QStringLiteral("test.lzk")));
    EXPECT_TRUE(TVerweisFileInfo::IstFuerSynopse(QStringLiteral("evangelien.syn")));
    EXPECT_FALSE(TVerweisFileInfo::IstFuerSynopse(QStringLiteral("syn")));
}

TEST_F(ProgramHelpers, TextsAndNumbers)
{
    // CR LF becomes a semicolon and a space, a lone CR a semicolon, a lone LF a space.
    QString s = QStringLiteral("a\r\nb\rc\nd");
    ZeilenumbruecheErsetzen(s);
    EXPECT_EQ(s, QStringLiteral("a; b;c d"));
    EXPECT_EQ(SteuerzeichenZuLeerzeichen(QStringLiteral("a\tb\x01")), QStringLiteral("a b "));
    // The length 5 is given so that the string really contains the zero character; the text ends
    // there and cd is lost.
    EXPECT_EQ(SteuerzeichenZuLeerzeichen(QString::fromUtf16(u"ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(OemZuAnsi(QByteArray("\x81x", 2)), QByteArray("\xFCx"));
    QString z = QStringLiteral("alt");
    ZielName(6, z);
    EXPECT_EQ(z, QStringLiteral("Ermitteln/Wortliste"));
    ZielName(8, z);
    EXPECT_EQ(z, QStringLiteral("Ermitteln/Wortliste"));
    ZielName(1, z);
    EXPECT_EQ(z, QStringLiteral("Aktuelle Textanzeige"));
    EXPECT_DOUBLE_EQ(TextZuZahl(QStringLiteral("2,54")), 2.54);
    EXPECT_DOUBLE_EQ(TextZuZahl(QStringLiteral(" 1.5cm")), 1.5);
}

TEST_F(ProgramHelpers, MeasurementUnits)
{
    struct Fall {
        int einheit;
        const char *text;
        int32_t twips;
    };
    // Unit 2 reads centimetres and unit 1 inches, with 1440 twips to the inch. 2.54 cm is exactly
    // 1440, while 2.54 inches is 3657.6 and loses its fraction. Text without a number gives 0.
    const Fall faelle[] = {{2, "2,54", 1440}, {1, "2,54", 3657}, {1, "1", 1440}, {2, "abc", 0}};
    for (const Fall &f : faelle) {
        kfg.SetInt(kiMeasurement, f.einheit);
        EXPECT_EQ(DlgString2Twips(QString::fromLatin1(f.text)), f.twips) << f.text;
    }
    kfg.SetInt(kiMeasurement, 2);
    EXPECT_EQ(DlgStringMm2Twips(QStringLiteral("25,4")), 1440);
    // 100 tenths of a centimetre are 10 cm; 5670 fits 567 twips per centimetre, where the exact
    // factor would give about 5669.
    EXPECT_EQ(DlgZehntel2Twips(100), 5670);
    kfg.SetInt(kiMeasurement, 1);
    QString s;
    Twips2DlgString(s, 1440);
    EXPECT_EQ(s, QStringLiteral("1.00"));
    Twips2DlgString(s, 1440 * 1500);
    EXPECT_EQ(s, QStringLiteral("1,500.00"));
    kfg.SetInt(kiMeasurement, 2);
    Twips2DlgStringMm(s, 567);
    EXPECT_EQ(s, QStringLiteral("10.0"));
    EXPECT_EQ(DlgString2Twips(QStringLiteral("1e30")), 0); // out of range

    // Unit 3 is an internal error for both directions: the output string keeps its old text, the
    // number comes back as 0, and a dialog is recorded for each call.
    kfg.SetInt(kiMeasurement, 3);
    s = QStringLiteral("alt");
    Twips2DlgString(s, 1440);
    EXPECT_EQ(s, QStringLiteral("alt"));
    EXPECT_EQ(DlgString2Twips(QStringLiteral("1")), 0);
    ASSERT_EQ(rec->Aufrufe.size(), 2u);
    EXPECT_EQ(rec->Aufrufe[0].Msg, QStringLiteral("Interner Fehler in Twips2DlgString()"));
    EXPECT_EQ(rec->Aufrufe[1].Msg, QStringLiteral("Interner Fehler in DlgString2Twips()"));
}

TEST_F(ProgramHelpers, ModuleFilesComeFromTheFirstSourceThatHasThem)
{
    const QString pers = dir.filePath(QStringLiteral("pers"));
    GlobalState.F->SetFolder(vt5Personal, pers);
    datei(pers + QStringLiteral("/eigen.txt"), "persoenlich");
    datei(dir.filePath(QStringLiteral("werk/such.txt")), "gesucht");
    int werk = 0;
    // This pointer leads to an int, not to a work. It may be passed around and compared, but
    // calling anything through it would be undefined.
    IWerk *w = reinterpret_cast<IWerk *>(&werk);
    GlobalModulDateiZugriff.Dateisuchen = [&](IWerk *, const QString &n) {
        return n == QLatin1String("such.txt") ? dir.filePath(QStringLiteral("werk/such.txt"))
                                              : QString();
    };
    GlobalModulDateiZugriff.AusArchiv = [&](IWerk *, const QString &n, QByteArray &d) {
        if (n != QLatin1String("packed.txt"))
            return false;
        d = "gepackt";
        return true;
    };
    // Each name exists in one source only: the personal folder, the search hook or the archive
    // hook. The checks show that all three are asked.
    QByteArray b;
    EXPECT_TRUE(LadeModulDateiInStream(QStringLiteral("eigen.txt"), w, b));
    EXPECT_EQ(b, QByteArray("persoenlich"));
    EXPECT_TRUE(LadeModulDateiInStream(QStringLiteral("such.txt"), w, b));
    EXPECT_EQ(b, QByteArray("gesucht"));
    EXPECT_TRUE(LadeModulDateiInStream(QStringLiteral("packed.txt"), w, b));
    EXPECT_EQ(b, QByteArray("gepackt"));
    b = "vorher";
    EXPECT_FALSE(LadeModulDateiInStream(QStringLiteral("fehlt.txt"), w, b));
    EXPECT_EQ(b, QByteArray("vorher"));
    // A module cannot make the program read files outside its places.
    datei(dir.filePath(QStringLiteral("geheim.txt")), "geheim");
    // The file lies one level above the personal folder, so the first name would reach it if
    // parent parts were followed, and the last one if backslashes were also taken as separators.
    for (const QString &n :
         {QStringLiteral("../geheim.txt"), dir.filePath(QStringLiteral("geheim.txt")),
          QStringLiteral("C:\\geheim.txt"), QStringLiteral("a\\..\\..\\geheim.txt")}) {
        // A failed call leaves the old bytes in the buffer, so it is emptied first for the check
        // below to mean anything.
        b.clear();
        EXPECT_FALSE(LadeModulDateiInStream(n, w, b)) << n.toStdString();
        EXPECT_TRUE(b.isEmpty());
    }
    QStringList l;
    datei(pers + QStringLiteral("/liste.txt"), "a\r\nb\r\n");
    EXPECT_TRUE(LadeModulDateiInListe(QStringLiteral("liste.txt"), w, l));
    EXPECT_EQ(l, (QStringList{"a", "b"}));

    // The file of a work slot, extracted from its archive into the temporary folder.
    GlobalState.F->SetFolder(vt2Temp, dir.filePath(QStringLiteral("tmp")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    GlobalModulDateiZugriff.WerkZuSlot = [&](TAnzBib s) { return s == 3 ? w : nullptr; };
    bool ext = false;
    QString pfad;
    // ext tells the caller that the file was unpacked into vt2Temp; a file found in the personal
    // folder leaves it false.
    SucheModulDatei(3, QStringLiteral("packed.txt"), ext, pfad);
    EXPECT_TRUE(ext);
    EXPECT_EQ(pfad, dir.filePath(QStringLiteral("tmp/packed.txt")));
    ext = false;
    SucheModulDatei(3, QStringLiteral("eigen.txt"), ext, pfad);
    EXPECT_FALSE(ext);
    EXPECT_EQ(QFileInfo(pfad).fileName(), QStringLiteral("eigen.txt"));
    // Without a work in the slot the search gives up even though the personal folder has the file,
    // and the path left from the call before is cleared.
    SucheModulDatei(0, QStringLiteral("eigen.txt"), ext, pfad);
    EXPECT_TRUE(pfad.isEmpty());
    SucheModulDatei(3, QStringLiteral("fehlt.txt"), ext, pfad);
    EXPECT_TRUE(pfad.isEmpty());
}

TEST_F(ProgramHelpers, WithoutAPersonalFolderNoFileIsPersonal)
{
    // Not a file of the current folder in its place.
    GlobalState.F->SetFolder(vt5Personal, QString());
    datei(dir.filePath(QStringLiteral("eigen.txt")), "hier");
    const QString vorher = QDir::currentPath();
    // The current folder holds a file of the same name, so an empty folder joined with the name
    // would find it.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString pfad = PersoenlicheModulDatei(QStringLiteral("eigen.txt"));
    QByteArray b;
    const bool geladen = LadeModulDateiInStream(QStringLiteral("eigen.txt"), nullptr, b);
    // The current folder belongs to the whole process, so it is restored before the checks and
    // before dir is removed.
    QDir::setCurrent(vorher);
    EXPECT_TRUE(pfad.isEmpty()) << pfad.toStdString();
    EXPECT_FALSE(geladen);
}

TEST_F(ProgramHelpers, FolderWithWorks)
{
    EXPECT_FALSE(OrdnerEnthaeltWerke(dir.path()));
    datei(dir.filePath(QStringLiteral("a/b/XLgOvDeu.inf")), "");
    EXPECT_FALSE(OrdnerEnthaeltWerke(dir.path())); // a language component is no work
    datei(dir.filePath(QStringLiteral("a/b/bibel1.INF")), "");
    EXPECT_TRUE(OrdnerEnthaeltWerke(dir.path()));
    EXPECT_FALSE(OrdnerEnthaeltWerke(dir.filePath(QStringLiteral("fehlt"))));
}

TEST_F(ProgramHelpers, MainWindowMessagesAndErrorQuestion)
{
    std::vector<std::tuple<uint16_t, uint16_t, intptr_t>> gesendet;
    GlobalHauptfensterNachricht = [&](uint16_t m, uint16_t w, intptr_t l) {
        gesendet.emplace_back(m, w, l);
        return intptr_t(7);
    };
    // Message and first parameter are cut to 16 bits: 0x10403 arrives as 0x0403 and 0x10001 as 1.
    // The window's answer 7 is passed back.
    EXPECT_EQ(SendeAnHauptfenster(0x10403, 0x10001, 5), 7);
    AnzeigenNeuZeichnen();
    SendeAnHauptfensterL(WM_USER + 9, 3);
    ASSERT_EQ(gesendet.size(), 3u);
    EXPECT_EQ(gesendet[0], std::make_tuple(uint16_t(0x0403), uint16_t(1), intptr_t(5)));
    EXPECT_EQ(gesendet[1], std::make_tuple(uint16_t(1028), uint16_t(0), intptr_t(0)));
    EXPECT_EQ(gesendet[2], std::make_tuple(uint16_t(1033), uint16_t(0), intptr_t(3)));

    EXPECT_TRUE(FehlerZeigenUndFragen(nullptr));
    EXPECT_TRUE(rec->Aufrufe.empty());
    SetzeFehlerMitText(18, QStringLiteral("x"));
    // The first answer closes the error message, the second says no to the question that follows;
    // the error number is 0 afterwards.
    rec->Antworten = {mrOk, mrNo};
    EXPECT_FALSE(FehlerZeigenUndFragen(nullptr));
    EXPECT_EQ(int32_t(GlobalFehlerNr), 0);
    ASSERT_EQ(rec->Aufrufe.size(), 2u);
    EXPECT_EQ(rec->Aufrufe[1].HelpCtx, 12067);
}

TEST_F(ProgramHelpers, DroppedFiles)
{
    QMimeData m;
    m.setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/a/b.tvz")), QUrl(QStringLiteral("https://x/y"))});
    QStringList l{QStringLiteral("alt")};
    DragDateienLesen(&m, l);
    EXPECT_EQ(l, (QStringList{"alt", "/a/b.tvz"}));
}

TEST_F(ProgramHelpers, ControlsActionsAndHighlightCaptions)
{
    testApplication();
    QWidget w;
    auto *b = new QPushButton(&w);
    b->setObjectName(QStringLiteral("ButtonOk"));
    auto *innen = new QWidget(b);
    innen->setObjectName(QStringLiteral("Innen"));
    EXPECT_EQ(SucheControl(&w, QStringLiteral("buttonok")), b);
    EXPECT_EQ(SucheControl(&w, QStringLiteral("Innen")), nullptr); // direct children only
    EXPECT_EQ(SucheControl(&w, QString()), nullptr);

    TLang lang;
    // An entry is nine digits followed at once by its text. The xx and the space before &Anlegen
    // do not show up in the captions expected below.
    GlobalLangStrings->SetText(QStringLiteral("003000010Hervorhebung\r\n003000012<unbelegt>\r\n"
                                              "100110010xx &Anlegen\r\n"));
    InstalliereSprachTextHook();
    // The actions count from 01 and the array from 0: AcNHAnlegen01 takes this name, while
    // AcNHAnlegen02 finds no name in entry 1 and shows text 003000012.
    kfg.KfgData.Hervorhebungen[0].Bezeichnung = QStringLiteral("Gelb");
    QAction a1(QStringLiteral("x")), a2(QStringLiteral("y"));
    a1.setObjectName(QStringLiteral("AcNHAnlegen01"));
    a1.setProperty(kTextNummerEigenschaft, 100110010);
    a2.setObjectName(QStringLiteral("AcNHAnlegen02"));
    a2.setProperty(kTextNummerEigenschaft, 100110010);
    const QList<QAction *> liste{&a1, &a2};
    EXPECT_EQ(SucheActionInListe(liste, QStringLiteral("acnhanlegen02")), &a2);
    EXPECT_EQ(SucheActionInListe(liste, QString()), nullptr);
    HervorhebungsAktionenBeschriften(liste);
    EXPECT_EQ(a1.text(), QStringLiteral("&Anlegen: Gelb"));
    // The tool tip gets the general word in front and loses the ampersand, which marks a keyboard
    // shortcut only in the caption.
    EXPECT_EQ(a1.toolTip(), QStringLiteral("Hervorhebung: Anlegen: Gelb"));
    EXPECT_EQ(a2.text(), QStringLiteral("&Anlegen: <unbelegt>"));
    resetEngineHooks();
}

} // namespace
