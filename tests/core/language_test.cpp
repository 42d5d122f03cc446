/*
 * Checks how numbered program texts are looked up, which language component is current, and how
 * the table is loaded from the program data archive. The fixture builds a TLang, and a test then
 * fills the table by hand with tabelle or lets LangCreate read it from the archive. Lookups are
 * static calls whose results depend on shared state: the table, the descriptor in
 * TLowLang::SprachDesc that resolves relative numbers, and the code in TLowLang::Sprachkuerzel.
 * Further tests cover finding component files, choosing a German component and copying its files
 * to the work folder. As this state outlives a test, TearDown has to put it back.
 */
#include "core/language.h"

#include "core/program_state.h"
#include "core/shortcut_texts.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/program_data_archive.h"
#include "textengine/works/engine_services.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// VESK_BINARY_DIR is a string literal supplied by the build and joined to the path at compile
// time. The archive has to be built before the tests that read it can pass.
const QString kArchiv = QStringLiteral(VESK_BINARY_DIR "/apps/veskmain/Tavro.tvz");

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Services and GlobalState come before the TLang object; TearDown goes the other way, with
        // the TLang gone before GlobalState.Done() and the hooks reset last.
        installTextEngineServices();
        GlobalState.Init();
        lang = std::make_unique<TLang>();
    }
    void TearDown() override
    {
        // Also when an assertion ended the test before it gave the settings back.
        GlobalState.SetKfg(nullptr);
        // Does nothing when the test has already destroyed the object itself.
        lang.reset();
        // Several tests point this at a descriptor local to their own body, which no longer exists
        // here. Clearing it keeps the next test from following a dead pointer.
        TLowLang::SprachDesc = nullptr;
        TLowLang::Sprachkuerzel.clear();
        GlobalTastenNamen.clear();
        // Gives up the archive opened by this test, so that the next one searches for its own.
        TvzDataFreigeben();
        GlobalState.Done();
        resetEngineHooks();
    }
    // GlobalState gets only the address. As a member of the fixture the object outlives the test
    // body, so TearDown can still withdraw the pointer before the object is destroyed.
    TKnfLowData kfg; // the settings of tests that need them
    // Replaces the whole table. A row is a number of nine digits with its text directly behind it,
    // ended by CR LF; <nl> inside the text stands for a line break.
    void tabelle(const QString &text) { GlobalLangStrings->SetText(text); }
    // An empty spell file of the language component XLg<code> in the data
    // folder d.
    void rechtschreibung(const QTemporaryDir &d, const QString &code)
    {
        // A failed ASSERT leaves only this helper, not the calling test. A caller that must stop
        // as well wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QDir(d.path()).mkpath(QStringLiteral("XLg") + code));
        // For the code ChDeu this is XLgChDeu/ChDeu132.spl below d.
        QFile f(d.path() + QStringLiteral("/XLg") + code + QLatin1Char('/') + code
                + QStringLiteral("132.spl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<TLang> lang;
};

TEST_F(LanguageTest, LooksUpNumbersAndLineBreaks)
{
    // The rows are not in numeric order, so the lookup must not count on the order in which they
    // are given.
    tabelle(QStringLiteral("000000007a<nl>b\r\n000000001%s\r\n000000002<nl><nl>\r\n"));
    EXPECT_EQ(TLang::HoleStringW(1), QStringLiteral("%s"));
    EXPECT_EQ(TLang::HoleStringW(7), QStringLiteral("a\r\nb"));
    EXPECT_EQ(TLang::HoleStringW(2), QStringLiteral("\r\n\r\n"));
    // Numbers that are not in the table, negative ones included, give an empty text and no error.
    // QString() equals any empty string, so this does not tell null from empty.
    EXPECT_EQ(TLang::HoleStringW(3), QString());
    EXPECT_EQ(TLang::HoleStringW(-1), QString());
}

TEST_F(LanguageTest, NoTableGivesEmptyTexts)
{
    // The lookup is static and so can still be called without a TLang; it then has to answer with
    // an empty text.
    lang.reset();
    EXPECT_EQ(TLang::HoleStringW(1), QString());
}

TEST_F(LanguageTest, NumbersOfTheLanguageComponentAreRelative)
{
    // Numbers from 70000 to 70999 belong to the current component, each of which has a block of
    // 100 from 20000 on. With BibNr 20003, the number 70005 becomes 20000 + 3 * 100 + 5 = 20305,
    // "Eigen". The row 70005 itself is never reached.
    tabelle(QStringLiteral(
        "000020000Deutsch\r\n000020305Eigen\r\n000020003BKVZ\r\n000070005Absolut\r\n"));
    TBibDesc drei;
    drei.BibNr = 20003;
    TBibDesc null;
    null.BibNr = 20000;
    TLowLang::SprachDesc = &drei;
    EXPECT_EQ(TLang::HoleStringW(70005), QStringLiteral("Eigen"));
    // This resolves to 20300, which has no row. There is no fallback to the German text under
    // 20000.
    EXPECT_EQ(TLang::HoleStringW(70000), QString());
    TLowLang::SprachDesc = &null;
    EXPECT_EQ(TLang::HoleStringW(70000), QStringLiteral("Deutsch"));
    // For BibNr 20000 the block starts at 20000, so 70003 becomes 20003. Here that is a text
    // number, although the same value served as a BibNr above.
    EXPECT_EQ(TLang::HoleStringW(70003), QStringLiteral("BKVZ"));
    // 71000 and above are plain numbers again.
    EXPECT_EQ(TLang::HoleStringW(71000), QString());
    // Before any language is current the German component's numbers apply.
    TLowLang::SprachDesc = nullptr;
    EXPECT_EQ(TLang::HoleStringW(70000), QStringLiteral("Deutsch"));
}

TEST_F(LanguageTest, SwissGermanReplacesSharpS)
{
    // Filled once for both codes: the same row gives ß or ss depending on the code that is current
    // at the lookup.
    tabelle(QStringLiteral("000000005Straße<nl>groß\r\n"));
    lang->SetSprachkuerzel(QStringLiteral("OvDeu"));
    EXPECT_EQ(TLang::HoleStringW(5), QStringLiteral("Straße\r\ngroß"));
    EXPECT_FALSE(TLang::IstLangSchweizerisch());
    // The leading Ch makes the code Swiss. The three letters after it give the language, so the X
    // at the end does not matter and ChDeuX still counts as German.
    lang->SetSprachkuerzel(QStringLiteral("ChDeuX"));
    EXPECT_TRUE(TLang::IstLangSchweizerisch());
    EXPECT_EQ(TLang::HoleStringW(5), QStringLiteral("Strasse\r\ngross"));
    EXPECT_EQ(TLang::Schweizerisch(QStringLiteral("Fuß")), QStringLiteral("Fuss"));
    EXPECT_EQ(TLang::Sprachkuerzel3(), QStringLiteral("Deu"));
    EXPECT_TRUE(TLang::IstDeutsch());
    EXPECT_FALSE(TLang::IstFranzoesisch());
}

TEST_F(LanguageTest, CodeSelectsTheLanguageComponent)
{
    lang->SetSprachkuerzel(QStringLiteral("OvDeu"));
    ASSERT_NE(TLowLang::SprachDesc, nullptr);
    EXPECT_EQ(TLowLang::SprachDesc->BibNr, 20000);
    // An unknown code is kept as it is but has no descriptor, so SprachDesc becomes null and does
    // not go on naming the previous component.
    lang->SetSprachkuerzel(QStringLiteral("OvXyz"));
    EXPECT_EQ(TLowLang::SprachDesc, nullptr);
    EXPECT_EQ(TLowLang::Sprachkuerzel, QStringLiteral("OvXyz"));
    TBibDesc d;
    d.Kompname = QStringLiteral("XLgOvFra");
    // The other direction: the code is derived from the descriptor's component name by leaving out
    // XLg.
    lang->SetSprachkompDesc(&d);
    EXPECT_EQ(TLowLang::Sprachkuerzel, QStringLiteral("OvFra"));
    lang->LangReset();
    EXPECT_EQ(TLowLang::Sprachkuerzel, QString());
    // Only the three language letters enter the file name; the leading Ov is left out.
    EXPECT_EQ(LangTabellenDatei(QStringLiteral("OvDeu")), QStringLiteral("Lang_Deu.txt"));
}

TEST_F(LanguageTest, GermanTableFromTheProgramDataArchive)
{
    ASSERT_TRUE(QFile::exists(kArchiv));
    // Has to be set before LangCreate, which looks for the archive in the program folder.
    GlobalState.F->SetFolder(vt1Exe, QFileInfo(kArchiv).absolutePath());
    lang->LangCreate(QString(), QStringLiteral("OvDeu"));
    QString t;
    GlobalHoleText(2000018, t);
    EXPECT_EQ(t, QStringLiteral("Kann Datei \r\n'%s'\r\n nicht öffnen"));
    // Only the first 22 characters are compared, which is the length of the expected beginning
    // with its final blank.
    EXPECT_EQ(holeText(12000232).left(22), QStringLiteral("Start von CD-ROM oder "));
    // 71566 lies above the relative range and is looked up as a plain number.
    EXPECT_EQ(holeText(71566), QStringLiteral("Rück"));
    // Loading a language also loads its key names for the shortcut texts.
    EXPECT_EQ(LocalShortCutToText(24690), QStringLiteral("Umsch+Strg+F3"));
    // The way back from text to shortcut uses the same German key names and joins the modifier to
    // the key code with a bitwise or.
    EXPECT_EQ(LocalTextToShortCut(QStringLiteral("Strg+Entf")), kShortcutCtrl | 46);
    EXPECT_EQ(holeText(70000), QStringLiteral("Deutsch"));
    EXPECT_EQ(holeText(90201), QStringLiteral("$FFFFBFFF|$0030|Volltextanzeige|„|“ |(|)"));
    EXPECT_EQ(holeText(90301), QStringLiteral("$00FF00FF|Hervorhebung 1"));
    // The index generator's merge rounds log from a text per round.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(holeText(13040451 + k), QStringLiteral("Mischen %1 (").arg(k));
    // Every error number the engine knows has its text in the table.
    for (int n :
         {1, 2, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 22, 52, 62, 64, 71, 73, 74, 82, 232, 234})
        EXPECT_FALSE(TLang::HoleStringW(errorMessageTextNumber(n)).isEmpty()) << n;
    // Destroying the language object puts the default text hook back.
    lang.reset();
    EXPECT_EQ(holeText(2000018), QStringLiteral("[2000018]"));
}

TEST_F(LanguageTest, AppendedArchiveWhenNoTvzBesideTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The copy is the bare archive under the program's name. As the folder holds no Tavro.tvz, the
    // archive can be found only through ExeDatei.
    const QString exe = dir.filePath(QStringLiteral("veskmain"));
    ASSERT_TRUE(QFile::copy(kArchiv, exe));
    GlobalState.F->SetFolder(vt1Exe, dir.path());
    GlobalState.ExeDatei = exe;
    lang->LangCreate(QString(), QStringLiteral("OvDeu"));
    EXPECT_EQ(holeText(2000020), QStringLiteral("Fehler beim Schreiben der Datei '%s'"));

    // Found nowhere: the table is replaced by an empty one.
    TvzDataFreigeben();
    // Now neither place leads to an archive: the folder has no Tavro.tvz and there is no program
    // file to look into.
    GlobalState.ExeDatei.clear();
    lang->LangCreate(QString(), QStringLiteral("OvDeu"));
    EXPECT_EQ(holeText(2000020), QString());
    // A failed read leaves the buffer untouched, so a caller can put a default in it beforehand.
    QByteArray b("alt");
    TvzDataLesen(QStringLiteral("Lang_Deu.txt"), b);
    EXPECT_EQ(b, QByteArray("alt"));
}

TEST_F(LanguageTest, ArchiveHoldsTheNameListAndTheEmptyAddressCard)
{
    GlobalState.F->SetFolder(vt1Exe, QFileInfo(kArchiv).absolutePath());
    QByteArray namen;
    TvzDataLesen(QStringLiteral("Namenliste.txt"), namen);
    ASSERT_FALSE(namen.isEmpty());
    // The split below relies on this: the final CR LF yields one empty piece at the end, which
    // removeLast() drops. Without it a real row would be lost.
    ASSERT_TRUE(namen.endsWith("\r\n"));
    QStringList zeilen = QString::fromLatin1(namen).split(QStringLiteral("\r\n"));
    zeilen.removeLast();
    QStringList namenFolge;
    for (const QString &z : zeilen) {
        const QStringList felder = z.split(QLatin1Char('\t'));
        // A row is a name and at least one other spelling, separated by tabs.
        ASSERT_GE(felder.size(), 2) << z.toStdString();
        // The split removed the CR LF pairs, so a CR or LF still found here is a stray one inside
        // a row.
        EXPECT_FALSE(z.contains(QLatin1Char('\n')) || z.contains(QLatin1Char('\r')));
        namenFolge << felder.first();
    }
    // Looked up by binary search: sorted by name whatever the case.
    QStringList sortiert = namenFolge;
    // The order has to ignore case as the search does; plain character order would put all
    // capitals before the small letters.
    std::sort(sortiert.begin(), sortiert.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(namenFolge, sortiert);
    // Each spelling leads to the others, whichever the user types.
    for (const QString &z : zeilen) {
        const QStringList felder = z.split(QLatin1Char('\t'));
        for (const QString &andere : felder.mid(1)) {
            // namenFolge was filled row by row from zeilen, so an index in one is valid in the
            // other. For "Elias\tElijah" there must be a row that starts with Elijah and also
            // contains Elias.
            const qsizetype i = namenFolge.indexOf(andere);
            ASSERT_GE(i, 0) << andere.toStdString();
            EXPECT_TRUE(zeilen[i].split(QLatin1Char('\t')).contains(felder.first()))
                << andere.toStdString();
        }
    }
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Elias\tElijah")));

    QByteArray karte;
    TvzDataLesen(QStringLiteral("Adresskartei.xml"), karte);
    EXPECT_TRUE(karte.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>"));
    EXPECT_TRUE(karte.contains("<ROWDATA></ROWDATA>"));
}

TEST_F(LanguageTest, LanguageComponentFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString v = dir.path();
    // Nothing exists yet, and the answer is still a path: the plain file in the folder is the last
    // resort and is not checked for existence. The steps below add better places one by one.
    EXPECT_EQ(
        TLang::DateiSprachkomponenteDatei(v, QStringLiteral("OvDeu"), QStringLiteral("a.txt")),
        v + QStringLiteral("/a.txt"));
    ASSERT_TRUE(QDir(v).mkpath(QStringLiteral("XLgOvDeu")));
    QFile f(v + QStringLiteral("/XLgOvDeu/a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(
        TLang::DateiSprachkomponenteDatei(v, QStringLiteral("OvDeu"), QStringLiteral("a.txt")),
        v + QStringLiteral("/XLgOvDeu/a.txt"));
    // The KompLang folder wins, found ignoring case.
    ASSERT_TRUE(QDir(v).mkpath(QStringLiteral("komplang/xlgovdeu")));
    // The result carries the spelling found on disk, A.TXT, and not the one asked for.
    QFile g(v + QStringLiteral("/komplang/xlgovdeu/A.TXT"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    EXPECT_EQ(
        TLang::DateiSprachkomponenteDatei(v, QStringLiteral("OvDeu"), QStringLiteral("a.txt")),
        v + QStringLiteral("/komplang/xlgovdeu/A.TXT"));
    // No such file exists here; the name is put together from the stem, the code and the
    // extension.
    EXPECT_EQ(TLang::DateiSprachkomponentePSP(v, QStringLiteral("x"), QStringLiteral(".ico"),
                                              QStringLiteral("OvDeu")),
              v + QStringLiteral("/xOvDeu.ico"));

    // InfDatei and Directory take no code as argument and use the current one, so it has to be set
    // first.
    lang->SetSprachkuerzel(QStringLiteral("OvDeu"));
    QFile inf(v + QStringLiteral("/XLgOvDeu/XLgOvDeu.inf"));
    ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
    inf.close();
    // The komplang folder also exists by now but has no .inf file, so the folder that has one is
    // named.
    EXPECT_EQ(TLang::InfDatei(v), v + QStringLiteral("/XLgOvDeu/XLgOvDeu.inf"));
    EXPECT_EQ(TLang::Directory(v), v + QStringLiteral("/XLgOvDeu/"));
}

TEST_F(LanguageTest, GermanComponentByPriority)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GlobalState.SetKfg(&kfg);
    GlobalState.SetDataVerz(dir.path());
    rechtschreibung(dir, QStringLiteral("OvDeu"));
    rechtschreibung(dir, QStringLiteral("ChDeu"));
    rechtschreibung(dir, QStringLiteral("OvEng"));
    std::vector<TBibDesc> l(4);
    l[0].Kompname = QStringLiteral("XLgOvDeu");
    l[0].Sprache = 1;
    l[0].BMin = 1;
    l[1].Kompname = QStringLiteral("XLgChDeu");
    l[1].Sprache = 1;
    l[1].BMin = 3;
    l[2].Kompname = QStringLiteral("XLgOvEng");
    l[2].Sprache = 2;
    l[2].BMin = 9;
    l[3].Kompname = QStringLiteral("XLgAtDeu");
    l[3].Sprache = 1;
    l[3].BMin = 7; // no spell file
    // The highest BMin wins, but only among German components with a spell file. XLgOvEng (9) is
    // another language and XLgAtDeu (7) has no spell file, which leaves 1 and 3.
    DeutscheSprachkomponenteWaehlen(l);
    // The result points into the vector itself and not to a copy, so it is good only while l is
    // neither changed nor destroyed.
    EXPECT_EQ(GlobalState.DeutscheXLgDesc, &l[1]);
    EXPECT_EQ(GlobalState.DeutscheXLgPrio, 3);
}

// The component list is rebuilt after every integration; the German
// component made current by one run must stay readable through the next.
TEST_F(LanguageTest, GermanComponentStaysCurrentAcrossListRebuilds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GlobalState.SetKfg(&kfg);
    GlobalState.SetDataVerz(dir.path());
    ASSERT_NO_FATAL_FAILURE(rechtschreibung(dir, QStringLiteral("ChDeu")));
    // The number 70000 resolves to 20100 for BibNr 20001, the Swiss component below.
    tabelle(QStringLiteral("000020100Schweizerdeutsch\r\n"));

    // The routine installed below refers to laeufe, a local of this test, so it must not stay
    // installed after the test, however that ends.
    const QScopedValueRollback zurueck(HoleSprachkomponenten);
    int laeufe = 0;
    HoleSprachkomponenten = [&](std::vector<TBibDesc> &liste) {
        ++laeufe;
        liste.clear();
        // Other components first, so that the list's storage moves.
        for (int i = 0; i < 8 * laeufe; ++i) {
            TBibDesc e;
            e.Kompname = QStringLiteral("XLgOvEng");
            e.Sprache = 2;
            liste.push_back(e);
        }
        if (laeufe > 2)
            return; // the component has been removed
        TBibDesc ch;
        ch.Kompname = QStringLiteral("XLgChDeu");
        ch.Sprache = 1;
        ch.BMin = 2;
        ch.BibNr = 20001;
        liste.push_back(ch);
    };
    // Starts with the Overlying German component current, so the first run has to bring about the
    // change to ChDeu.
    TBibDesc deutsch;
    deutsch.Kompname = QStringLiteral("XLgOvDeu");
    deutsch.Sprache = 1;
    deutsch.BibNr = 20000;
    lang->SetSprachkompDesc(&deutsch);

    // The Swiss component follows 8 entries in the first run and 16 in the second, and is missing
    // in the third. Name, code and relative texts must stay the same each time, although the list
    // they came from has been cleared.
    for (int lauf = 1; lauf <= 3; ++lauf) {
        SprachkomponenteErmitteln();
        ASSERT_NE(TLowLang::SprachDesc, nullptr) << lauf;
        EXPECT_EQ(TLowLang::SprachDesc->Kompname, QStringLiteral("XLgChDeu")) << lauf;
        EXPECT_EQ(TLowLang::Sprachkuerzel, QStringLiteral("ChDeu")) << lauf;
        EXPECT_EQ(TLang::HoleStringW(70000), QStringLiteral("Schweizerdeutsch")) << lauf;
    }
    // The choice from the list is empty after the last run, while SprachDesc still names the
    // removed component. The two pointers are kept separately.
    EXPECT_EQ(GlobalState.DeutscheXLgDesc, nullptr);
}

TEST_F(LanguageTest, LanguageFoldersAndComponentCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("exe"));
    const QString src = exe + QStringLiteral("/KompLang/XLgOvDeu");
    ASSERT_TRUE(QDir().mkpath(src));
    // The file is closed when the lambda returns, so its content is on disk before
    // SetzeSprachverzeichnisse looks for it.
    auto schreibe = [](const QString &n, const QByteArray &b) {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    // The .inf file names the files of the component under [Dateien]; here that is hilfe.txt
    // alone.
    schreibe(src + QStringLiteral("/XLgOvDeu.inf"), "[Dateien]\r\n1=hilfe.txt\r\n");
    schreibe(src + QStringLiteral("/hilfe.txt"), "Hilfe");
    GlobalState.SetKfg(&kfg);
    // A value that is not empty, so that its reset by the copying can be seen.
    kfg.SetString(ksOnlineHilfeStatus, QStringLiteral("fertig"));
    GlobalState.F->SetFolder(vt1Exe, exe);
    // The folder kd does not exist yet; it has to come into being with the copy.
    GlobalState.F->SetFolder(vt3MyKompData, dir.filePath(QStringLiteral("kd")));
    lang->SetSprachkuerzel(QStringLiteral("OvDeu"));
    SetzeSprachverzeichnisse();
    // The source folder is stored with a slash at the end, the work folder without one. Code that
    // appends file names has to mind the difference.
    EXPECT_EQ(GlobalState.F->Get_V(vt7XLangSrc), src + QLatin1Char('/'));
    EXPECT_EQ(GlobalState.F->Get_V(vt7XLangWork), dir.filePath(QStringLiteral("kd/XLgOvDeu")));
    EXPECT_EQ(GlobalState.F->Get_V(vt7Hilfe), GlobalState.F->Get_V(vt7XLangWork));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("kd/XLgOvDeu/hilfe.txt"))));
    EXPECT_EQ(kfg.GetString(ksOnlineHilfeStatus), QString());
    // Nothing new to copy: the help status stays.
    kfg.SetString(ksOnlineHilfeStatus, QStringLiteral("fertig"));
    SetzeSprachverzeichnisse();
    EXPECT_EQ(kfg.GetString(ksOnlineHilfeStatus), QStringLiteral("fertig"));
}

} // namespace
