/*
 * Feeds argument lists to the command line handling and compares the effects with a table. The
 * fixture replaces the program's service hooks with recorders, so a passage that would be opened
 * ends up in a list instead. Which arguments count depends on the phase passed along. Further
 * tests cover the text of passage files, the numbering of help ids and the loading of the program
 * icon.
 */
#include "core/command_line.h"
#include "core/ui/program_icon.h"

#include "core/program_state.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One opened passage or song: the text sent and the slot chosen for it. The comparison operator
// lets whole lists be checked at once.
struct Geoeffnet {
    QString text;
    uint8_t slot;
    bool operator==(const Geoeffnet &) const = default;
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalState.Init();
        GlobalProgParDienste.WindowsNTLoeschen = [this] { ++win9x; };
        // With false here the run phase must open nothing.
        GlobalProgParDienste.GrundVerfuegbar = [this] { return grund; };
        // Slot 1: a Bible, slot 2: a song book, slot 3: no passage links.
        GlobalProgParDienste.ErsteUebersIstTis = [](uint8_t r, TTextausgabenIst tis,
                                                    bool state) -> uint8_t {
            EXPECT_EQ(r, 2);
            // Slot 2 comes only from asking for songs with state true, so the expected slots show
            // which question was asked. Slot 3 would reveal a passage sent to a work without
            // passage links.
            if (tis == tisHatLieder)
                return state ? 2 : 1;
            if (tis == tisNVerweisBibel)
                return state ? 3 : 1;
            return 0;
        };
        GlobalProgParDienste.FkSendAppInfo = [this](TVerweisInfo &i) {
            EXPECT_EQ(i.tc, azVerweis);
            EXPECT_EQ(i.AnzTyp, 5);
            EXPECT_EQ(i.VTyp, QChar(u'B'));
            EXPECT_EQ(i.cm, 0);
            EXPECT_EQ(i.St.B, 255);
            EXPECT_EQ(i.St.K, 255);
            EXPECT_EQ(i.St.V, 255);
            offen.push_back({i.FText, i.St.U});
        };
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they must be gone before it is destroyed.
        GlobalProgParDienste = {};
        GlobalState.Done();
    }
    int win9x = 0;
    bool grund = true;
    std::vector<Geoeffnet> offen;
};

// The capitals in the name matter: the tests use them to show that a path is not lower-cased.
const QString kKd = QStringLiteral(VESK_TEST_DATA "/core/ui_helpers/Predigt.KD");

TEST_F(CommandLine, PhasesAsATableOfArgumentLists)
{
    struct Fall {
        const char *name;
        QStringList args;
        PrgParTime phase;
        QString parIni;
        int win9x;
        bool test, x;
        std::vector<Geoeffnet> offen;
    };
    // The start phase takes the settings folder and /win9x, form creation takes /test and /x, and
    // the run phase takes passages, songs and files. Arguments of another phase have no effect, as
    // "Ordner" shows in the form creation row. Texts of /bs, /gb and /so arrive in lower case, but
    // lines read from a file keep theirs: "Röm 8". In the first row "/Home/A" begins with a slash
    // and leaves the folder empty.
    const Fall faelle[] = {
        {"bare argument sets the settings folder, the last wins",
         {"/Home/A", "/win9x"},
         pptStart,
         "",
         1,
         false,
         false,
         {}},
        {"bare arguments",
         {"Ordner/Eins", "Ordner/Zwei"},
         pptStart,
         "Ordner/Zwei",
         0,
         false,
         false,
         {}},
        {"start ignores the rest",
         {"/bs:Joh 3,16", "/test", "XPgVesk2"},
         pptStart,
         "",
         0,
         false,
         false,
         {}},
        {"switches in any case", {"/TEST", "/X", "Ordner"}, pptFormCreate, "", 0, true, true, {}},
        {"passages arrive lower-cased",
         {"/BS:Joh 3,16"},
         pptRun,
         "",
         0,
         false,
         false,
         {{"joh 3,16", 1}}},
        {"songs with and without the song flag",
         {"/gb:12", "/SO:Ps 23"},
         pptRun,
         "",
         0,
         false,
         false,
         {{"12", 2}, {"ps 23", 1}}},
        {"a bare argument in the run phase",
         {"Ordner", "XPgVesk2", "/win9x"},
         pptRun,
         "",
         0,
         false,
         false,
         {}},
        {"file of passages",
         {"/kd:" + kKd},
         pptRun,
         "",
         0,
         false,
         false,
         {{"Röm 8", 1}, {"BibelText Joh 1,1", 1}, {"Ps 23=Hirte", 1}}},
        {"missing file", {"/kd:" + kKd.toLower() + ".fehlt"}, pptRun, "", 0, false, false, {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The folder and the two flags would otherwise carry over from the case before, as would
        // the recorded calls.
        GlobalState.Init();
        win9x = 0;
        offen.clear();
        TProgPar::ProgrammParameters(f.args, f.phase);
        EXPECT_EQ(GlobalState.F->Get_V(vt1ParIni), f.parIni);
        EXPECT_EQ(win9x, f.win9x);
        EXPECT_EQ(GlobalState.FunktionenTest, f.test);
        EXPECT_EQ(GlobalState.FunktionenX, f.x);
        EXPECT_EQ(offen, f.offen);
    }
}

TEST_F(CommandLine, BareArgumentKeepsItsCaseAndRunPhaseNeedsTheBasics)
{
    TProgPar::ProgrammParameter(QStringLiteral("/Daten/Mein Ordner"), pptStart);
    EXPECT_EQ(GlobalState.F->Get_V(vt1ParIni), QString()); // begins with '/': a switch, none known
    TProgPar::ProgrammParameter(QStringLiteral("Daten/Mein Ordner"), pptStart);
    EXPECT_EQ(GlobalState.F->Get_V(vt1ParIni), QStringLiteral("Daten/Mein Ordner"));
    // An absolute path to an existing folder names the settings folder too.
    QTemporaryDir d;
    TProgPar::ProgrammParameter(d.path(), pptStart);
    EXPECT_EQ(GlobalState.F->Get_V(vt1ParIni), d.path());
    // A known switch must not replace the folder set before.
    TProgPar::ProgrammParameter(QStringLiteral("/win9x"), pptStart);
    EXPECT_EQ(GlobalState.F->Get_V(vt1ParIni), d.path());
    grund = false;
    TProgPar::ProgrammParameter(QStringLiteral("/bs:Joh 3"), pptRun);
    EXPECT_TRUE(offen.empty());
    // With the hooks unset, both phases have to check a hook before calling it.
    GlobalProgParDienste = {};
    TProgPar::ProgrammParameter(QStringLiteral("/bs:Joh 3"), pptRun); // no shell: nothing happens
    TProgPar::ProgrammParameter(QStringLiteral("/win9x"), pptStart);
}

TEST_F(CommandLine, KdFileNameKeepsItsCase)
{
    // The fixture is named "Predigt.KD"; its lower-cased name does not exist.
    ASSERT_TRUE(QFile::exists(kKd));
    // Holds only on a file system that tells upper from lower case.
    ASSERT_FALSE(QFile::exists(kKd.toLower()));
    TProgPar::ProgrammParameter(QStringLiteral("/KD:") + kKd, pptRun);
    EXPECT_EQ(offen.size(), 3u);
}

TEST(KdText, LinesWithBibel)
{
    // "a=b" is dropped, the text after "Bibel=" is taken, and a line without "=" is returned
    // whole.
    EXPECT_EQ(KdTextStellen(QByteArray("a=b\nBibel=Joh 1\r\nBibel\n")),
              (QStringList{"Joh 1", "Bibel"}));
    // The literal is split because the B of "Bibel" is a hex digit and would be read as part of
    // \xBF.
    EXPECT_EQ(KdTextStellen(QByteArray("\xEF\xBB\xBF"
                                       "Bibel=R\xC3\xB6m 8\r\n")),
              (QStringList{QStringLiteral("Röm 8")}));
    const QByteArray lang = "Bibel=" + QByteArray(300, 'x');
    ASSERT_EQ(KdTextStellen(lang).size(), 1);
    // A line counts up to 255 characters; the six of "Bibel=" are part of them, which leaves 249
    // of the 300.
    EXPECT_EQ(KdTextStellen(lang)[0].size(), 255 - 6);
    EXPECT_TRUE(KdTextStellen(QByteArray()).isEmpty());
    EXPECT_TRUE(KdDateiStellen(QString()).isEmpty());
}

TEST(HilfeIds, PreparedInOrderFromMinus1000)
{
    THilfeIdHandler h;
    QObject a, b;
    a.setObjectName(QStringLiteral("AcDrucken"));
    b.setObjectName(QStringLiteral("AcSuchen"));
    h.Vorbereiten({&a, &b});
    EXPECT_EQ(a.property("HelpContext").toInt(), -1000);
    EXPECT_EQ(b.property("HelpContext").toInt(), -1001);
    // The ids count downwards, so after two objects the next free one is -1002.
    EXPECT_EQ(h.AktHc, -1002);
    // The leading "Ac" of the object name gives way to "cm_".
    EXPECT_EQ(h.HoleName(-1000), QStringLiteral("cm_Drucken"));
    EXPECT_EQ(h.HoleName(-1001), QStringLiteral("cm_Suchen"));
    // Ids on either side of the assigned range have no name. INT32_MIN is included because its
    // negation does not fit into 32 bits.
    EXPECT_EQ(h.HoleName(-999), QString());
    EXPECT_EQ(h.HoleName(-1002), QString());
    EXPECT_EQ(h.HoleName(0), QString());
    EXPECT_EQ(h.HoleName(INT32_MIN), QString());
}

TEST(ProgrammIcon, LoadedFromTheLanguageComponent)
{
    testApplication();
    QTemporaryDir d;
    ASSERT_TRUE(QDir(d.path()).mkpath(QStringLiteral("KompLang/XLgOvDeu")));
    const QString ico = d.filePath(QStringLiteral("KompLang/XLgOvDeu/OvDeu.ico"));
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    // The format is named because the suffix would otherwise choose it. The loader thus meets PNG
    // data under an .ico name.
    ASSERT_TRUE(img.save(ico, "PNG"));
    const QString alt = TLowLang::Sprachkuerzel;
    TLowLang::Sprachkuerzel = QStringLiteral("OvEng");
    SetzeProgrammIcon(d.path()); // no icon of that language
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    TLowLang::Sprachkuerzel = QStringLiteral("OvDeu");
    SetzeProgrammIcon(d.path());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // The language code is static, so it is put back for the tests that follow.
    TLowLang::Sprachkuerzel = alt;
}

} // namespace
