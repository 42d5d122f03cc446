// The availability string and its condition language, the source filter,
// the topic index, the topic addresses and the assembly of "VeskHelp.ewf".

#include "tests/settings/help_fixture.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/engine_services.h"
#include "core/vocabulary/engine_hooks.h"

#include <QFileInfo>

using namespace help_fixture;

// Follows the help from the availability string to the written source. VerfuegbarkeitSammeln
// builds a string of words set between blanks, HilfeBedingungErfuellt tests a condition against
// it, and HilfeQuelleFiltern uses such conditions to drop topics and lines from the source.
// ThemenIndexZeilen lists the topics, and HilfeThemaStelle turns a topic's number into a passage.
// HilfeErzeugen joins the steps and skips the work when the string equals the stored status. Much
// of the input is global state, so tests set the globals before the call.
TEST(HelpAvailability, WordsOfFlagsComponentsAndFamily)
{
    // A flag loses its prefix in either spelling, "vfg" or "Vfg", and a component gets a Y in
    // front. A component starting with Eg_ also adds XEg_Allg at the end; with KJV alone that word
    // is absent. The blanks at both ends let a search for " Lied " find the first and the last
    // word too.
    THilfeVerfuegbarkeit q;
    q.Flags << QStringLiteral("vfgTypNeben") << QStringLiteral("VfgListFeld");
    q.Komponenten << QStringLiteral("Eg_Bay") << QStringLiteral("KJV");
    EXPECT_EQ(VerfuegbarkeitSammeln(q),
              QByteArray(" VeskHelp TypNeben ListFeld YEg_Bay YKJV XEg_Allg "));
    q.Komponenten = {QStringLiteral("KJV")};
    EXPECT_EQ(VerfuegbarkeitSammeln(q), QByteArray(" VeskHelp TypNeben ListFeld YKJV "));
    EXPECT_EQ(VerfuegbarkeitSammeln(THilfeVerfuegbarkeit{}), QByteArray(" VeskHelp "));
}

TEST(HelpAvailability, ReadsTheFlagsOfTheHelpRangeFromTheTable)
{
    // The range's first and last member as the shell names them.
    EXPECT_EQ(VerfuegbarName(vfgHilfeAnfang), QStringLiteral("vfgGrWList"));
    EXPECT_EQ(VerfuegbarName(vfgHilfeEnde), QStringLiteral("vfgVlgVindal"));
    THilfeUmfeld umfeld;
    GlobalVerfuegbar[vfgDeutsch] = true;
    GlobalVerfuegbar[vfgLied] = true;
    // The last member belongs to the range, so its word has to appear in the string.
    GlobalVerfuegbar[vfgHilfeEnde] = true;
    GlobalVerfuegbar[vfgWindowsNT] = true; // outside the range
    GlobalHilfeKomponenten = [] { return QStringList{QStringLiteral("Eg_Nord")}; };
    const QByteArray s = VerfuegbarkeitSammeln();
    // Cleared before the checks, because the last one expects that no components are collected
    // when the hook is not set.
    GlobalHilfeKomponenten = nullptr;
    EXPECT_TRUE(s.startsWith(" VeskHelp "));
    EXPECT_TRUE(s.contains(" Deutsch "));
    EXPECT_TRUE(s.contains(" Lied "));
    EXPECT_TRUE(s.contains(" VlgVindal "));
    EXPECT_FALSE(s.contains("WindowsNT"));
    EXPECT_FALSE(s.contains("IniWrite"));
    EXPECT_TRUE(s.endsWith(" YEg_Nord XEg_Allg "));
    EXPECT_EQ(KomponentenSammeln(), QByteArray());
}

TEST(HelpConditions, TableOfCases)
{
    const QByteArray fu = " VeskHelp Kfg Deutsch Lied ";
    struct Fall {
        const char *fu;
        const char *bedingung;
        bool ergebnis;
    };
    // All words of a condition must be present, a slash asks for absence, and a leading ifdef or
    // iftopic is passed over. A range compares the number at the start of the string, with the
    // lower bound included and the upper one not: 45 fits 30-60, 60 does not, but 60 fits 60-. A
    // string without a number counts as 0, so -30 holds and 60- fails. 0-0 holds for 0 all the
    // same.
    const Fall faelle[] = {
        {fu, "", true},
        {fu, "   ", true},
        {fu, "Kfg Deutsch", true},
        {fu, "Kfg Ziel", false},
        {fu, "/Ziel", true},
        {fu, "/Lied", false},
        {fu, "lied", false}, // case counts
        {fu, "ifdef Lied", true},
        {fu, "iftopic Lied", true},
        {fu, " iftopic  Deutsch ", true},
        {fu, "-30", true},
        {fu, "30-60", false},
        {fu, "60-", false},
        {fu, "0-0", true},
        {fu, "x-y", true}, // invalid numbers count as 0
        {"45 VeskHelp ", "30-60", true},
        {"60 VeskHelp ", "30-60", false},
        {"60 VeskHelp ", "60-", true},
        {"29 VeskHelp ", "30-", false},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(HilfeBedingungErfuellt(f.fu, f.bedingung), f.ergebnis)
            << f.fu << " / " << f.bedingung;
    // The number has to stand at the very start: a leading blank or letters give 0.
    EXPECT_EQ(HilfeFunktionsumfang(" VeskHelp "), 0);
    EXPECT_EQ(HilfeFunktionsumfang("45 VeskHelp "), 45);
    EXPECT_EQ(HilfeFunktionsumfang("abc VeskHelp "), 0);
}

TEST(HelpSourceFilter, ConditionalTopicAndLines)
{
    const QList<QByteArray> quelle = HilfeQuelleZeilen(beispielQuelle());
    const QByteArray ohne = " VeskHelp Kfg ", mit = " VeskHelp Kfg Deutsch Lied Ziel ";
    const struct {
        const QByteArray &fu;
        const char *text;
        bool bleibt;
    } faelle[] = {
        {ohne, "typ_Lied", false},
        {ohne, "Liederansicht", false},
        {ohne, "Nur mit Kfg und Deutsch", false},
        {ohne, "Nur ohne Ziel", true},
        {ohne, "Immer da", true},
        // Blocks are left to the display.
        {ohne, "|gifdef Lied", true},
        {ohne, "dlg_Kfg_Programmstart", true},
        {mit, "\xA4|giftopic Lied", true},
        {mit, "|&!typ_Lied", true},
        {mit, "|NDie Liederansicht zeigt Noten.", true},
        {mit, "|NNoch eine Liedzeile.", true},
        {mit, "|gKfg Deutsch|NNur mit Kfg und Deutsch.", true},
        {mit, "Nur ohne Ziel", false},
    };
    for (const auto &f : faelle) {
        // The filter changes the list in place, so each case starts from a fresh copy.
        QList<QByteArray> z = quelle;
        HilfeQuelleFiltern(f.fu, z);
        EXPECT_EQ(z.join('\n').contains(f.text), f.bleibt) << f.fu.constData() << f.text;
    }
    QList<QByteArray> z = quelle;
    HilfeQuelleFiltern(mit, z);
    // With every word available a single line goes, the one that asks for Ziel to be absent. Lines
    // whose condition holds keep their condition text.
    EXPECT_EQ(z.size(), quelle.size() - 1);
}

TEST(HelpTopicIndex, OneLinePerTitle)
{
    const QList<QByteArray> index = ThemenIndexZeilen(beispielQuelle());
    // Fatal on a wrong size, because the lines are read by index below.
    ASSERT_EQ(index.size(), 4);
    // An index line is title, address and condition, with bars between them; the last field stays
    // empty for a topic without a condition. The literal is split after \xDC because the b and e
    // that follow are hex digits and would be read as part of the escape.
    EXPECT_EQ(index[0], QByteArray("\xDC"
                                   "bersicht|OVERVIEW|"));
    EXPECT_EQ(index[1], QByteArray("Lieder|typ_Lied|Lied"));
    EXPECT_EQ(index[2], QByteArray("Programmstart|dlg_Kfg_Programmstart|"));
    EXPECT_EQ(index[3], QByteArray("Tabelle|Tabelle|"));
}

TEST(HelpTopicIndex, ShortLinesMarkerLinesAndTheLastLine)
{
    const struct {
        QStringList zeilen;
        QList<QByteArray> index;
    } faelle[] = {
        // A title line without a title names no topic.
        {{QStringLiteral("¤"), QStringLiteral("|&!a"), QStringLiteral("|S"),
          QStringLiteral("|SErster"), QStringLiteral("x")},
         {"Erster|a|"}},
        // The condition of one topic does not carry over to the next.
        {{QStringLiteral("¤|giftopic Lied"), QStringLiteral("|&!a"), QStringLiteral("|SA"),
          QStringLiteral("¤"), QStringLiteral("|&!b"), QStringLiteral("|SB"),
          QStringLiteral("x")},
         {"A|a|Lied", "B|b|"}},
        // The last line is never examined.
        {{QStringLiteral("¤"), QStringLiteral("|&!a"), QStringLiteral("|SA"),
          QStringLiteral("|SNie")},
         {"A|a|"}},
    };
    // The sources get the section header in front. The first two end with a filler line "x", since
    // a title on the last line would not be read. In the first case the bare |S is passed over and
    // the next title still gets the address a.
    for (const auto &f : faelle)
        EXPECT_EQ(ThemenIndexZeilen(ansiQuelle(QStringList{QStringLiteral("[EVT_Data]")}
                                               + f.zeilen)),
                  f.index)
            << f.zeilen.join(QLatin1Char('/')).toStdString();
}

TEST(HelpTopicIndex, WrittenBesideTheSource)
{
    QTemporaryDir dir;
    const QString quelle = dir.filePath(QStringLiteral("VeskHelp.ewf"));
    schreibeDatei(quelle, beispielQuelle());
    // The index goes beside the source under the same base name, with a line break after the last
    // line as well.
    ThemenIndexErzeugen(quelle);
    EXPECT_EQ(liesDatei(dir.filePath(QStringLiteral("VeskHelp.inh"))),
              QByteArray("\xDC"
                         "bersicht|OVERVIEW|\r\nLieder|typ_Lied|Lied\r\n"
                         "Programmstart|dlg_Kfg_Programmstart|\r\nTabelle|Tabelle|\r\n"));
    try {
        ThemenIndexErzeugen(dir.filePath(QStringLiteral("fehlt.ewf")));
        // Reached only if nothing was thrown; an exception of another type passes the handler and
        // fails the test too.
        FAIL() << "a missing source is an error";
    } catch (const EHilfeFehler &e) {
        EXPECT_EQ(e.Nr, feDateiFehlt);
    }
}

TEST(HelpTopicAddress, NinePerChapterNinePerBook)
{
    const struct {
        // The number counts from 0, the passage from 1: verse n % 9 + 1, chapter n / 9 % 9 + 1,
        // book n / 81 + 1. For 100, one full book of 81 leaves 19, which is two full chapters and
        // 1 over, so book 2, chapter 3, verse 2.
        int n, b, k, v;
    } faelle[] = {{0, 1, 1, 1},  {8, 1, 1, 9},  {9, 1, 2, 1},
                  {80, 1, 9, 9}, {81, 2, 1, 1}, {100, 2, 3, 2}};
    for (const auto &f : faelle) {
        const TStelle st = HilfeThemaStelle(f.n);
        EXPECT_EQ(int(st.B), f.b) << f.n;
        EXPECT_EQ(int(st.K), f.k) << f.n;
        EXPECT_EQ(int(st.V), f.v) << f.n;
    }
}

TEST(HelpAssembly, WritesTheFilteredSourceAndDropsTheCompiledFiles)
{
    QTemporaryDir dir;
    // The compiled files are created first, so that their absence at the end shows they were
    // deleted and not merely never there.
    for (const char *d : kHilfeErzeugteDateien)
        schreibeDatei(dir.filePath(QString::fromLatin1(d)), "alt");
    HilfeQuelleSchreiben(dir.path(), " VeskHelp ", beispielQuelle());
    const QByteArray geschrieben = liesDatei(dir.filePath(QStringLiteral("VeskHelp.ewf")));
    EXPECT_TRUE(geschrieben.startsWith("[EVT_Data]\r\nDateiname=VeskHelp.EVT\r\n"));
    EXPECT_FALSE(geschrieben.contains("typ_Lied"));
    for (const char *d : kHilfeErzeugteDateien)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(d)))) << d;
}

// The assembly as a help request runs it: the standard source from the
// program data, the settings' stored status, the error box.
class HelpAssemblyRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalHilfeUmgebung.Hilfeordner = dir.path();
        alterLeser = GlobalTvzDataLesen;
        // Answers one name and leaves the stream untouched for others. It reads standard when it
        // is called, so a test can swap the source between two runs. It captures the fixture,
        // which is why TearDown has to put the old reader back.
        GlobalTvzDataLesen = [this](const QString &Name, QByteArray &Stream) {
            if (Name == QLatin1String("Tavro_HilfeStd.ewf"))
                Stream = standard;
        };
        alteSprache = TLowLang::Sprachkuerzel;
        TLowLang::Sprachkuerzel = QStringLiteral("OvDeu");
        rec = RegistriereAufzeichnendeTaskDialoge();
        GlobalBibHandler = &handler;
    }
    void TearDown() override
    {
        // The handler is a member of the fixture; left in place, the global pointer would point to
        // a destroyed object in the next test.
        GlobalBibHandler = nullptr;
        GlobalTvzDataLesen = alterLeser;
        TLowLang::Sprachkuerzel = alteSprache;
    }
    // Gives an empty array while no file has been written, which the tests for skipped runs rely
    // on.
    QByteArray ewf() const { return liesDatei(dir.filePath(QStringLiteral("VeskHelp.ewf"))); }
    QStringList meldungen() const
    {
        QStringList r;
        for (const TTskDlgAufruf &a : rec->Aufrufe)
            r << a.Msg;
        return r;
    }

    THilfeUmfeld umfeld;
    QTemporaryDir dir;
    TBibHandler handler;
    QByteArray standard = beispielQuelle();
    std::function<void(const QString &, QByteArray &)> alterLeser;
    QString alteSprache;
    std::shared_ptr<TTskDlgAufzeichnung> rec;
};

TEST_F(HelpAssemblyRun, OnlyAChangedAvailabilityAssemblesAgain)
{
    int geaendert = 0;
    // Counts the assemblies: the hook is called when the source was written anew and not when a
    // run was skipped.
    GlobalHilfeUmgebung.HilfeGeaendert = [&] { ++geaendert; };
    HilfeErzeugen(" VeskHelp Lied ");
    EXPECT_EQ(geaendert, 1);
    EXPECT_TRUE(ewf().contains("typ_Lied"));
    // Stored by the compilation only: the same string assembles again.
    umfeld.kfg.SetString(ksOnlineHilfeStatus, QStringLiteral(" VeskHelp Lied "));
    // A marker text in place of the source: if it is still there after the call, the file was not
    // written again.
    schreibeDatei(dir.filePath(QStringLiteral("VeskHelp.ewf")), "unberührt");
    HilfeErzeugen(" VeskHelp Lied ");
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(ewf(), QByteArray("unberührt"));
    // Differs from the stored status by the missing Lied, so the source is built again, this time
    // without that topic.
    HilfeErzeugen(" VeskHelp ");
    EXPECT_EQ(geaendert, 2);
    EXPECT_FALSE(ewf().contains("typ_Lied"));
    EXPECT_TRUE(meldungen().isEmpty());
}

TEST_F(HelpAssemblyRun, AltKeyForcesTheAssembly)
{
    // The stored status equals the string requested below, so without the Alt key this run would
    // be skipped. The forced run also empties the status, so a later call with the same string
    // does not count as unchanged.
    umfeld.kfg.SetString(ksOnlineHilfeStatus, QStringLiteral(" VeskHelp "));
    GlobalHilfeUmgebung.AltGedrueckt = [] { return true; };
    HilfeErzeugen(" VeskHelp ");
    EXPECT_TRUE(ewf().startsWith("[EVT_Data]"));
    EXPECT_TRUE(umfeld.kfg.GetString(ksOnlineHilfeStatus).isEmpty());
}

TEST_F(HelpAssemblyRun, NothingWithoutWritableSettingsOrHandler)
{
    GlobalVerfuegbar[vfgIniWrite] = false;
    HilfeErzeugen(" VeskHelp ");
    EXPECT_TRUE(ewf().isEmpty());
    // Restored before the handler is taken away, so that each of the two conditions is tested
    // alone.
    GlobalVerfuegbar[vfgIniWrite] = true;
    GlobalBibHandler = nullptr;
    HilfeErzeugen(" VeskHelp ");
    EXPECT_TRUE(ewf().isEmpty());
}

TEST_F(HelpAssemblyRun, MissingStandardSourceStillGivesAHeader)
{
    // The reader now delivers an empty source. The header does not come from it, so it is still
    // written, and no error box appears.
    standard.clear();
    HilfeErzeugen(" VeskHelp ");
    EXPECT_TRUE(ewf().startsWith("[EVT_Data]\r\nDateiname=VeskHelp.EVT\r\n"));
    EXPECT_TRUE(meldungen().isEmpty());
}

TEST_F(HelpAssemblyRun, BrokenSourceIsRefusedAndTheOldHelpStays)
{
    HilfeErzeugen(" VeskHelp ");
    const QByteArray vorher = ewf();
    // Without a real file from the good run, the comparisons below would match empty against
    // empty.
    ASSERT_FALSE(vorher.isEmpty());
    const QByteArray alt = standard;
    // A zero byte or the end mark inside the source, a topic beyond the verse buffer.
    const QByteArray kaputt[] = {alt + QByteArray("\xA4\r\n|&!x\r\n|Sx\0y\r\n", 16),
                                 alt + "\xA4\r\n|&!x\r\n|Sx\x1Ay\r\n",
                                 alt + "\xA4\r\n|&!x\r\n|Sx\r\n" + QByteArray(40000, 'a')};
    int n = 0;
    for (const QByteArray &q : kaputt) {
        standard = q;
        HilfeErzeugen(" VeskHelp Lied ");
        EXPECT_EQ(ewf(), vorher);
        EXPECT_EQ(HoleFehler(), feDateiDefekt);
        // The recorder keeps the messages of all runs, so the count has to grow by exactly one
        // with each broken source.
        ASSERT_EQ(meldungen().size(), ++n);
        EXPECT_EQ(meldungen().last(),
                  QStringLiteral("Fehler beim Erstellen der Hilfe. Bitte starten Sie das Programm "
                                 "mit Adminstratorrechten und versuchen Sie es nochmals."));
    }
}
