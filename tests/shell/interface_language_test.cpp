// The interface language and the program fonts: the language switches
// between installed language components (its texts, the caption, the
// navigation letters, the commands, the stored choice); the fonts the loaded
// works need are registered with the program from its font folders or the
// font archive, and a font that cannot be added is reported.

#include "tests/shell/text_window_fixture.h"

#include "bibhandler/ui/moving_text_display.h"
#include "core/code_pages.h"
#include "core/engine_services.h"
#include "core/font_registry.h"
#include "core/program_report.h"
#include "core/ini_engine.h"
#include "core/vesk_ini.h"
#include "shell/ui/map_window_hook.h"

#include <QMenu>
#include <QProcess>

using namespace textfenster;

namespace {

class Oberflaeche : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        eng.BibNr = 20002;
        eng.Kompname = QStringLiteral("XLgOvEng");
    }
    void TearDown() override
    {
        if (alterLeser)
            GlobalTvzDataLesen = alterLeser;
        TextFenster::TearDown();
    }
    // The English table beside the program's own, once the program has
    // installed its reader of the data archive.
    void englischBereitstellen()
    {
        alterLeser = GlobalTvzDataLesen;
        GlobalTvzDataLesen = [this](const QString &Name, QByteArray &Stream) {
            if (Name == QLatin1String("Lang_Eng.txt"))
                Stream = englisch;
            else if (alterLeser)
                alterLeser(Name, Stream);
        };
    }
    QString gespeicherteSprache()
    {
        IVeskIni *i = GlobalKfgObjekt->KfgIni().get();
        i->SetCurSubKey(QStringLiteral("Verschiedenes"));
        return i->ReadString(QStringLiteral("Language"), QString());
    }
    void fontFlag(int flag) { GlobalBibHandler->AnyTis.Einschliessen(flag); }
    QString fontOrdner(TVerzeichnistyp t)
    {
        const QString o = GlobalState.F->Get_V(t);
        QDir().mkpath(o);
        return o;
    }
    static QString dejaVu()
    {
        return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }

    // The English table: the component's names and letters (its block
    // starts at 20200) and one command caption.
    QByteArray englisch = unicodeToAnsi(QStringLiteral("000020200English\r\n000020203ABCD\r\n"
                                                       "000020215Orvada English\r\n"
                                                       "100110940&Copy\r\n"));
    TBibDesc eng;
    std::function<void(const QString &, QByteArray &)> alterLeser;
};

} // namespace

TEST_F(Oberflaeche, TheLanguageSwitchesBetweenTheInstalledComponents)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    EXPECT_EQ(TMoveTextAnzeige::Navigationsbuchstaben(), QStringLiteral("BKVZ"));
    EXPECT_EQ(mf.aclMain->Find(QStringLiteral("AcBKopieren"))->text(), QStringLiteral("&Kopieren"));

    englischBereitstellen();
    SpracheLaden(QStringLiteral("OvEng"));
    GlobalLang->SetSprachkompDesc(&eng);
    mf.MF->SpracheGewechselt();
    EXPECT_EQ(gespeicherteSprache(), QStringLiteral("OvEng"));
    EXPECT_EQ(GlobalState.Oem.PrgMittelName, QStringLiteral("Orvada English"));
    // An empty minimised name takes the middle one.
    EXPECT_EQ(GlobalState.Oem.PrgMinimiertName, QStringLiteral("Orvada English"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Orvada English"));
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("Orvada English"));
    EXPECT_EQ(TMoveTextAnzeige::Navigationsbuchstaben(), QStringLiteral("ABCD"));
    EXPECT_EQ(mf.aclMain->Find(QStringLiteral("AcBKopieren"))->text(), QStringLiteral("&Copy"));

    SpracheLaden(QStringLiteral("OvDeu"));
    GlobalLang->SetSprachkompDesc(
        TLang::SprachkomponenteDescAnhandKuerzel(QStringLiteral("OvDeu")));
    mf.MF->SpracheGewechselt();
    EXPECT_EQ(gespeicherteSprache(), QStringLiteral("OvDeu"));
    EXPECT_EQ(TMoveTextAnzeige::Navigationsbuchstaben(), QStringLiteral("BKVZ"));
    EXPECT_EQ(mf.aclMain->Find(QStringLiteral("AcBKopieren"))->text(), QStringLiteral("&Kopieren"));
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("Orvada"));
}

TEST_F(Oberflaeche, FontsComeFromEitherFontFolderAndAMissingOneIsReported)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ASSERT_TRUE(QFileInfo::exists(dejaVu()));
    const QString werk = fontOrdner(vt2FontWork);
    fontOrdner(vt2FontSrc);
    // Only in the per-user font folder: used from there.
    ASSERT_TRUE(QFile::copy(dejaVu(), werk + QStringLiteral("/SILGR.ttf")));
    fontFlag(tisFontSILGreek);
    // Needed by a work but nowhere: error 80 with the file.
    fontFlag(tisFontSILHebr);
    dialoge->Aufrufe.clear();
    mf.MF->FontInstall();
    int fehler80 = 0;
    for (const TTskDlgAufruf &a : dialoge->Aufrufe)
        if (a.Msg.contains(QStringLiteral("Fehler beim Hinzufügen der Schrift"))) {
            ++fehler80;
            EXPECT_TRUE(a.Msg.contains(QStringLiteral("SILEZRA_.ttf"))) << a.Msg.toStdString();
        }
    EXPECT_EQ(fehler80, 1);
    // A second run adds nothing again.
    dialoge->Aufrufe.clear();
    QFile::copy(dejaVu(), werk + QStringLiteral("/SILEZRA_.ttf"));
    mf.MF->FontInstall();
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    mf.MF->FontDeinstall();
}

TEST_F(Oberflaeche, TheArchiveFontIsTakenFromThePasswordArchiveAndRemovedAtTheEnd)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString quelle = fontOrdner(vt2FontSrc);
    const QString werk = fontOrdner(vt2FontWork);
    QTemporaryDir tmp;
    ASSERT_TRUE(QFile::copy(dejaVu(), tmp.filePath(QStringLiteral("tmp1.$$$"))));
    QProcess zip;
    zip.setWorkingDirectory(tmp.path());
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("r2kp9vh71cXmb3n"),
               quelle + QStringLiteral("/Qiv_save.sfz"), QStringLiteral("tmp1.$$$")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    fontFlag(tisFontFrakspec);
    dialoge->Aufrufe.clear();
    mf.MF->FontInstall();
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    EXPECT_TRUE(QFileInfo::exists(werk + QStringLiteral("/tmp1.$$$")));
    mf.MF->FontDeinstall();
    EXPECT_FALSE(QFileInfo::exists(werk + QStringLiteral("/tmp1.$$$")));

    // With vfgNoFont nothing is added, and nothing reported.
    GlobalVerfuegbar[vfgNoFont] = true;
    fontFlag(tisFontSILHebr);
    mf.MF->FontInstall();
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    GlobalVerfuegbar[vfgNoFont] = false;
}

TEST_F(Oberflaeche, TheHelpListNamesTheWorksWithAHelpFile)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QFile hilfe(dir.path() + QStringLiteral("/KompData/Bibel57/Bibel57.hlp"));
    ASSERT_TRUE(hilfe.open(QIODevice::WriteOnly));
    hilfe.write("x");
    hilfe.close();
    mf.MF->HilfeZuTexten();
    QMenu *liste = mf.findChild<QMenu *>(QStringLiteral("dxBarListItemTextausgaben"));
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->actions().size(), 1);
    EXPECT_TRUE(liste->actions().at(0)->text().startsWith(QStringLiteral("Bibel57: ")))
        << liste->actions().at(0)->text().toStdString();
    // The help command is offered exactly while the list has an entry.
    GlobalFensterKomm->FkSetVfgInAbhaengigVonBibelUndErweitert();
    EXPECT_TRUE(GlobalVerfuegbar[vfgMnHTxG0]);
    QFile::remove(hilfe.fileName());
    mf.MF->HilfeZuTexten();
    EXPECT_TRUE(liste->actions().isEmpty());
    GlobalFensterKomm->FkSetVfgInAbhaengigVonBibelUndErweitert();
    EXPECT_FALSE(GlobalVerfuegbar[vfgMnHTxG0]);
}

// The demonstrations command is offered when the program folder holds the
// demonstrations' folder, as found when the works are loaded.
TEST_F(Oberflaeche, TheDemonstrationsAreFoundWhenTheWorksLoad)
{
    for (const bool mitOrdner : {false, true}) {
        SCOPED_TRACE(mitOrdner);
        ini(mitWerk());
        const QString ordner = QFileInfo(programm).absolutePath() + QLatin1Char('/')
                               + QString::fromUtf8(kVorfuehrungenOrdner);
        if (mitOrdner) {
            ASSERT_TRUE(QDir().mkpath(ordner));
        }
        starten();
        EXPECT_EQ(GlobalVerfuegbar[vfgVorfuehr], mitOrdner);
        QDir(ordner).removeRecursively();
        programmBeenden();
    }
}

// Map templates changed in the settings reach the map handler's templates.
TEST_F(Oberflaeche, ChangedMapTemplatesAreLoadedAgain)
{
    ini(mitWerk());
    starten();
    int geladen = 0;
    GlobalKarteVorlagenNeuLaden = [&] { ++geladen; };
    GlobalFensterKomm->FkGeaendertKarteVorlagen();
    GlobalKarteVorlagenNeuLaden = nullptr;
    EXPECT_EQ(geladen, 1);
}

// Display fonts changed in the settings are used from the next drawing on,
// not the descriptors made before the change.
TEST_F(Oberflaeche, ChangedDisplayFontsAreMadeAfresh)
{
    ini(mitWerk());
    starten();
    ASSERT_NE(GlobalFonts, nullptr);
    TDarstellung darstellung;
    darstellung.SchriftenTA[1].Name = QStringLiteral("Alte Schrift");
    darstellung.SchriftenTA[1].Hoehe = 12;
    GlobalFonts->SetDarstellung(&darstellung);
    GlobalFonts->DeleteFonts();
    EXPECT_EQ(GlobalFonts->GetDesc(SchriftNummer(1))->Font.Name, QStringLiteral("Alte Schrift"));
    darstellung.SchriftenTA[1].Name = QStringLiteral("Neue Schrift");
    GlobalFensterKomm->FkGeaendertAnzeigeFonts();
    EXPECT_EQ(GlobalFonts->GetDesc(SchriftNummer(1))->Font.Name, QStringLiteral("Neue Schrift"));
    GlobalFonts->SetDarstellung(nullptr);
    GlobalFonts->DeleteFonts();
}
