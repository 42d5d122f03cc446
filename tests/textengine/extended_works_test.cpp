/*
 * Checks the extended work classes on small real files: reading, stepping, references, lemma
 * forms, numbering maps, contents, index generation, word marking and the 16-bit reader. Typically
 * a test writes a work with baue into its own temporary folder, opens it through oeffne, which
 * registers a test subclass in the global factory and hands back the typed object, and compares
 * results with literal values. The subclasses supply what the bases ask for, above all fixed book
 * names. Hooks and the last error are global state, so the fixture resets them around each test,
 * and tests clear the error before steps whose error they check.
 */
#include "tests/support/fixture_work.h"
#include "tests/support/stub_work_manager.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/works/extended_works.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/null_work.h"
#include "textengine/format/text_import.h"
#include "textengine/wordindex/word_index_generation_data.h"
#include "textengine/lists/word_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

// The words the first pass counted, sorted.
QStringList gezaehlteWoerter(const TBawGenData &g)
{
    QStringList woerter;
    // Held in a local so that both iterators come from the same hash. A QHash has no fixed order,
    // hence the sort before the tests compare lists.
    const QHash<QByteArray, uint32_t> gezaehlt = g.Pass1Woerter();
    for (auto it = gezaehlt.cbegin(); it != gezaehlt.cend(); ++it)
        woerter << QString::fromLatin1(it.key());
    woerter.sort();
    return woerter;
}

// The words a first pass counts in one verse of `text`, with a fresh
// generator state that `einrichten` sets up.
template<class Werk, class Einrichten>
QStringList ersterPassWoerter(Werk &w, const QByteArray &text, Einrichten einrichten)
{
    // A new state replaces the one from an earlier call, so no counted words or positions carry
    // over. It stays in the work after the return; the callers drop it with BawData.reset().
    w.BawData = std::make_unique<TBawGenData>();
    TBawGenData &g = *w.BawData;
    g.Pass = 1;
    g.MinWortLen = 1;
    // Runs after the defaults above, so the caller's setup has the last word, also over Pass and
    // MinWortLen.
    einrichten(g);
    auto t = std::make_unique<TTextAnsi>();
    t->AnsiStringAnhaengen(text);
    w.VersWoerterA(1, *t, TStelle::Create(1, 1, 1, 1), kStelleUndefiniert);
    return gezaehlteWoerter(g);
}

// Short names the reference helpers compare with.
const std::map<uint8_t, QString> kNamen = {{1, QStringLiteral("Ruth")},
                                           {2, QStringLiteral("2.Mose")}};

// Gives a work class the two names of kNamen. The reference tests depend on them: "2.mose" finds
// book 2, while book 3 has an empty name and "3.mose 1" is refused.
template<class Basis> class TestWerk : public Basis {
public:
    QString HoleBuchbezeichnung(uint8_t B) override
    {
        auto it = kNamen.find(B);
        return it == kNamen.end() ? QString() : it->second;
    }
};

using TestExt = TestWerk<TExtBibel>;
using TestExtV2 = TestWerk<TExtBibelV2>;
using TestEvt2V2 = TestWerk<TEvt2BibelV2>;
using TestBibMan = TestWerk<TBibManBibel>;

// Reads "K,V" or "V" (the chapter of the part before).
class TestListe : public TestWerk<TEvt2aBibel> {
public:
    // Reads "3,16" as chapter 3, verse 16 and keeps the 3, so a following "18" becomes 3,18. The
    // book is fixed to 1. split gives at least one part even for empty text, so back() is valid; a
    // part that is no number converts to 0 and is refused with St untouched.
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override
    {
        const QList<QByteArray> f = S.trimmed().split(',');
        // The chapter is kept before the verse is checked, so "3,x" is refused but still moves
        // letztesK to 3.
        if (f.size() == 2)
            letztesK = f[0].toInt();
        const int v = f.back().toInt();
        if (v <= 0)
            return false;
        St = TStelle::Create(Default.U, 1, uint8_t(letztesK), uint8_t(v));
        return true;
    }
    // Kept for the life of the object, across list entries and calls. Until a chapter has been
    // read, a bare verse falls into chapter 1.
    int letztesK = 1;
};

// Collects book and chapter texts as contents lines.
class TestInh : public TestWerk<TInhBibel> {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
    void MakeInhVers() override
    {
        QString si, sb, sk, sv, su1, su2, su3, su4, sw1, sw2;
        MakeInhHole(si, sb, sk, sv, su1, su2, su3, su4, sw1, sw2);
        // Verses without a book or chapter text pass empty strings, and these leave no line in the
        // contents. The chapter line asks for three blanks but gets at most one more than the line
        // before: one after a book line, two after that chapter line.
        MakeInhAdd(QString(), sb, si);
        MakeInhAdd(QStringLiteral("   "),
                   sk.isEmpty() ? QString() : QStringLiteral("Kapitel ") + sk, si);
    }
};

// Takes its pass 1 from the marks in the records.
class TestBaxV2 : public TestWerk<TBaxV2Bibel> {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
    void BaxP1() override { GenBaxV2(); }
};

template<class T> void registriere(const QString &name)
{
    // The factory is global, so a name is registered once and the first class registered under it
    // stays. "Lemma" is built by two tests, which works because both ask for TestExt.
    if (!GlobalWerkFabrik->GetClass(name))
        GlobalWerkFabrik->RegisterAct(werkKlasse<T>(name));
}

// Opens a work built by baue as class T. Returns null when creation fails or the factory made a
// different class; that work is then destroyed here, and the tests stop at their ASSERT_TRUE.
template<class T> std::unique_ptr<T> oeffne(const QString &folder, TBibDesc &desc, bool rw = false)
{
    // The class is registered with a leading T, while ErzeugeWerk gets the bare Kompname.
    registriere<T>(QStringLiteral("T") + desc.Kompname);
    LoescheFehler();
    std::unique_ptr<TBibel> w = ErzeugeWerk(desc.Kompname, nullptr, folder, rw, &desc);
    auto *t = dynamic_cast<T *>(w.get());
    if (!t)
        return nullptr;
    // Ownership moves to the T pointer only after the cast has succeeded; released earlier, a work
    // of another class would leak on the return above.
    w.release();
    t->BibNr = desc.BibNr;
    t->Uebers = 1;
    return std::unique_ptr<T>(t);
}

// Takes Laenge bytes instead of stopping at a zero, and copies them, so the result outlives the
// buffer.
QByteArray text(const TTextAnsi &t) { return QByteArray(t.Puffer.data(), t.Laenge); }

QByteArray vers(TBibel &w, uint8_t b, uint8_t k, uint8_t v)
{
    auto d = std::make_unique<TTextAnsi>();
    // Old errors go first. The text is returned without a look at the error, so a test that cares
    // about it has to ask HoleFehler() itself.
    LoescheFehler();
    w.HoleStelleInhaltEinzelA(*d, TStelle::Create(1, b, k, v));
    return text(*d);
}

// One fixture folder per class so that each has its own registration name.
class ExtendedWorks : public ::testing::Test {
protected:
    // Sets the default text. Many expected values hang on its shape: chapter 1 of book 1 has five
    // verses and chapter 2 has one, so "ruth 1" ends at verse 5 and "ruth" at 2,1. Verse 4 with
    // its "=" shares the text of verse 3, |s is read as code 20, a line break as code 29, and |E!
    // carries a passage label.
    void SetUp() override
    {
        resetEngineHooks();
        verses = {
            {1, 1, 1, QStringLiteral("|BErstes Buch|K1|NSie gingen ins Haus-Tor.|E!Ruth 1,1")},
            {1, 1, 2, QStringLiteral("|PBild der Karte|E>karte.png:12:34|NRest")},
            {1, 1, 3, QStringLiteral("|NGeteilt")},
            {1, 1, 4, QStringLiteral("=")},
            {1, 1, 5, QStringLiteral("|NFuenf|s und zwanzig")},
            {1, 2, 1, QStringLiteral("|K2|NKapitel zwei")},
            {2, 1, 1, QStringLiteral("|BZweites Buch|K1|NExodus\nZeile")},
            {2, 1, 2, QStringLiteral("|NLetzter")},
        };
    }
    // Hooks may hold references to locals of the finished test, so they must not reach the next
    // one. gtest runs this after a failed ASSERT as well.
    void TearDown() override
    {
        resetEngineHooks();
        GlobalVerwKvtVerfuegbar = nullptr;
        LoescheFehler();
    }

    // Writes the current verses as a work named kompname and returns its descriptor. The flags
    // given replace the default, so a test that wants a further flag has to name tisEvt2 again,
    // and an empty list gives a work without it.
    TBibDesc baue(const QString &kompname, std::initializer_list<int> flags = {tisEvt2})
    {
        TBibDesc d = fixtureDescriptor(kompname, 9001, 1, 2);
        for (int f : flags)
            d.Ist.Einschliessen(f);
        FixtureWork fw;
        QString error;
        // ASSERT needs a function returning void, so a failed build is only recorded here and the
        // test goes on to its own check of the opened work.
        EXPECT_TRUE(buildFixtureWork(dir.path(), kompname, QString(), verses, fw, &error))
            << error.toStdString();
        return d;
    }

    // Belongs to the fixture object, which gtest makes anew for each test, so works of different
    // tests do not meet. It is removed with the fixture, after the works in the test body are
    // gone.
    QTemporaryDir dir;
    // Read by baue at the moment of the call; a test that needs other text assigns it before
    // building.
    std::vector<FixtureVerse> verses;
};

TEST_F(ExtendedWorks, ReaderFollowsTheFlags)
{
    // The current coding keeps code 20 and line breaks.
    TBibDesc neu = baue(QStringLiteral("LeseNeu"));
    auto w = oeffne<TestExt>(dir.path(), neu);
    ASSERT_TRUE(w);
    EXPECT_TRUE(vers(*w, 1, 1, 5).contains(char(20)));
    EXPECT_TRUE(vers(*w, 2, 1, 1).contains(char(29)));

    // With paragraphs the line breaks go.
    TBibDesc absatz = baue(QStringLiteral("LeseAbs"), {tisEvt2, tis3HatAbsaetze});
    auto a = oeffne<TestExt>(dir.path(), absatz);
    ASSERT_TRUE(a);
    // Comparing with the whole verse of the first work shows that the flag takes out the line
    // breaks and nothing else.
    EXPECT_EQ(vers(*a, 2, 1, 1), vers(*w, 2, 1, 1).replace(char(29), ""));

    // Without tisEvt2 the older code set applies: 20 reads as 18.
    TBibDesc alt = baue(QStringLiteral("LeseAlt"), {});
    auto o = oeffne<TestExt>(dir.path(), alt);
    ASSERT_TRUE(o);
    const QByteArray v = vers(*o, 1, 1, 5);
    EXPECT_FALSE(v.contains(char(20)));
    EXPECT_TRUE(v.contains(char(18)));
}

TEST_F(ExtendedWorks, StepsOverSharedTexts)
{
    TBibDesc d = baue(QStringLiteral("Schritt"));
    auto v2 = oeffne<TestExtV2>(dir.path(), d);
    ASSERT_TRUE(v2);
    // Verses 3 and 4 share one text, so a step back from 4 leaves out 3 and lands on 2, and a step
    // forward from 3 leaves out 4 and lands on 5. From 5 the step back stops at 4, the nearer one
    // of the pair.
    struct Row {
        int von;
        bool vor;
        int nach;
    } rows[] = {{4, false, 2}, {5, false, 4}, {3, true, 5}, {1, true, 2}};
    for (const Row &r : rows) {
        TStelle st = TStelle::Create(1, 1, 1, uint8_t(r.von));
        LoescheFehler();
        if (r.vor)
            v2->NextVers(st);
        else
            v2->PrevVers(st);
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(st.V, r.nach) << r.von;
    }
    // The text work's own PrevVers goes from 4 to 3.
    TStelle st = TStelle::Create(1, 1, 1, 4);
    // The qualified name switches off virtual dispatch and so reaches the base method past the
    // override.
    v2->TTextObjekt::PrevVers(st);
    EXPECT_EQ(st.V, 3);

    TBibDesc d2 = baue(QStringLiteral("SchrittB"));
    auto e2 = oeffne<TestEvt2V2>(dir.path(), d2);
    ASSERT_TRUE(e2);
    // Called through the interface, the step still has to land in the class's own PrevVers, which
    // leaves out verse 3.
    IWerk &w = *e2;
    st = TStelle::Create(1, 1, 1, 4);
    w.PrevVers(st);
    EXPECT_EQ(st.V, 2);
    // At the end the error is set and the passage stays.
    st = TStelle::Create(1, 2, 1, 2);
    // Verse 2 of book 2 is the last one of the fixture, so there is nothing to step to.
    LoescheFehler();
    w.NextVers(st);
    EXPECT_NE(HoleFehler(), 0);
    EXPECT_EQ(st, TStelle::Create(1, 2, 1, 2));
    LoescheFehler();
}

TEST_F(ExtendedWorks, LabelsFromTheVerseText)
{
    TBibDesc d = baue(QStringLiteral("Label"));
    auto w = oeffne<TestBibMan>(dir.path(), d);
    ASSERT_TRUE(w);
    // Verse 1 has an |E! mark, whose text is the label. Verse 3 has none and gives an empty
    // string; no label is put together from the passage instead.
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 1, 1, 1)), QStringLiteral("Ruth 1,1"));
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 1, 1, 3)), QString());
}

TEST_F(ExtendedWorks, ServiceReferenceForms)
{
    TBibDesc d = baue(QStringLiteral("Dienst"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    // The 4 passed along comes back as the first value of both ends. A lone book runs to its last
    // verse, a lone chapter to the chapter's last verse; "Ruth 2" has equal ends because that
    // chapter has a single verse. Case and the blank after the comma do not matter. Empty text and
    // a bare number are refused without setting an error, and the range is then undefined.
    struct Row {
        const char *angabe;
        bool ok;
        TStellenBereich sb;
    } rows[] = {
        {"Ruth 2", true, {TStelle::Create(4, 1, 2, 1), TStelle::Create(4, 1, 2, 1)}},
        {"ruth", true, {TStelle::Create(4, 1, 1, 1), TStelle::Create(4, 1, 2, 1)}},
        {"RUTH 1, 4", true, {TStelle::Create(4, 1, 1, 4), TStelle::Create(4, 1, 1, 4)}},
        {"ruth 1", true, {TStelle::Create(4, 1, 1, 1), TStelle::Create(4, 1, 1, 5)}},
        {"", false, kStellenBereichUndefiniert},
        {"12", false, kStellenBereichUndefiniert},
    };
    for (const Row &r : rows) {
        QByteArray s(r.angabe);
        TStellenBereich sb;
        LoescheFehler();
        EXPECT_EQ(w->EinzelAngabe2Bereich(s, 4, sb), r.ok) << r.angabe;
        EXPECT_EQ(sb, r.sb) << r.angabe;
        EXPECT_EQ(HoleFehler(), 0) << r.angabe;
        EXPECT_EQ(s, QByteArray(r.angabe));
    }
    // A name that fits no book is a different case from the silent rows above: it sets error 53
    // and leaves the reference in GlobalFehlerText.
    QByteArray fremd("hiob 3");
    TStellenBereich sb;
    EXPECT_FALSE(w->EinzelAngabe2Bereich(fremd, 4, sb));
    EXPECT_EQ(HoleFehler(), 53);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("hiob 3"));

    LoescheFehler();
    QByteArray nummer("2.mose 1403");
    // The number is split by the last argument: 1403 by 100 gives 14 and rest 3, and with chapters
    // counted from 1 that is chapter 15, verse 3. The fixture has no such verse, yet the reference
    // is accepted.
    ASSERT_TRUE(w->NummerAngabe2Bereich(nummer, 4, sb, 100));
    EXPECT_EQ(sb.Von, TStelle::Create(4, 2, 15, 3));
    EXPECT_EQ(sb.Bis, sb.Von);
    nummer = "2.mose";
    // Without a number the range covers the whole book, here verses 1 and 2 of its only chapter.
    ASSERT_TRUE(w->NummerAngabe2Bereich(nummer, 4, sb, 100));
    EXPECT_EQ(sb.Von, TStelle::Create(4, 2, 1, 1));
    EXPECT_EQ(sb.Bis, TStelle::Create(4, 2, 1, 2));
    nummer = "3.mose 1";
    EXPECT_FALSE(w->NummerAngabe2Bereich(nummer, 4, sb, 100));
    EXPECT_EQ(HoleFehler(), 53);

    LoescheFehler();
    TOperatorenStellenListe liste;
    // This form is given no divisor but splits the same way: 205 gives 2 and rest 5, thus chapter
    // 3, verse 5.
    QByteArray titel("Ruth abs. 205");
    ASSERT_TRUE(w->StellenangabeAusTitel(titel, 4, liste));
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.GetAlsBereich(0).Von, TStelle::Create(4, 1, 3, 5));
    titel = "ruth";
    TOperatorenStellenListe ganz;
    ASSERT_TRUE(w->StellenangabeAusTitel(titel, 4, ganz));
    EXPECT_EQ(ganz.GetAlsBereich(0).Bis, TStelle::Create(4, 1, 2, 1));
    // A known book followed by a word without a number is refused, and so is an unknown book.
    titel = "ruth kapitel";
    EXPECT_FALSE(w->StellenangabeAusTitel(titel, 4, ganz));
    titel = "esther";
    EXPECT_FALSE(w->StellenangabeAusTitel(titel, 4, ganz));

    // A work without a concordance finds no term.
    LoescheFehler();
    EXPECT_TRUE(w->ErsteStelleZuBegriff("haus", 1).IstUndefiniert());
    EXPECT_EQ(HoleFehler(), 82);
    LoescheFehler();
}

TEST_F(ExtendedWorks, BookNamesFromTheContentsFile)
{
    TBibDesc d = baue(QStringLiteral("Namen"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    // Asked before the file exists: if the empty answer were remembered, the calls below could not
    // find the names.
    EXPECT_EQ(w->HoleBuchLangnameAusInh(1), QByteArray()); // no file yet: not kept
    QFile f(dir.filePath(QStringLiteral("Namen.inh")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only lines that are neither indented nor empty count as books, and a name ends at the bar.
    // So Einleitung is passed over, Exodus without a bar is book 2, and the empty line before
    // Levitikus takes no number. Books 0 and 4 lie outside and give empty names.
    f.write("\r\n Einleitung|x\r\nGenesis|1Mo\r\nExodus\r\n\r\nLevitikus|3Mo\r\n");
    f.close();
    EXPECT_EQ(w->HoleBuchLangnameAusInh(1), QByteArray("Genesis"));
    EXPECT_EQ(w->HoleBuchLangnameAusInh(2), QByteArray("Exodus"));
    EXPECT_EQ(w->HoleBuchLangnameAusInh(3), QByteArray("Levitikus"));
    EXPECT_EQ(w->HoleBuchLangnameAusInh(4), QByteArray());
    EXPECT_EQ(w->HoleBuchLangnameAusInh(0), QByteArray());
}

TEST_F(ExtendedWorks, ReferenceListsOfTheOwnNotation)
{
    TBibDesc d = baue(QStringLiteral("Liste"));
    auto w = oeffne<TestListe>(dir.path(), d);
    ASSERT_TRUE(w);
    TOperatorenStellenListe liste;
    // The chapter of the first entry holds for 18 and 20 as well, through letztesK in TestListe,
    // which gives the range 3,16 to 3,18 and the single verse 3,20.
    QByteArray s("3,16-18;20");
    w->AngabenListe2Liste(s, 6, liste);
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.GetAlsBereich(0),
              TStellenBereich::Create(TStelle::Create(6, 1, 3, 16), TStelle::Create(6, 1, 3, 18)));
    EXPECT_EQ(liste.GetAlsBereich(1),
              TStellenBereich::Create(TStelle::Create(6, 1, 3, 20), TStelle::Create(6, 1, 3, 20)));

    // Without an own notation the list stays empty.
    TBibDesc d2 = baue(QStringLiteral("ListeB"));
    auto b = oeffne<TestExt>(dir.path(), d2);
    ASSERT_TRUE(b);
    s = "3,16-18;20";
    // liste still holds the two entries from above, so the count of 0 also shows that the call
    // empties it.
    b->AngabenListe2Liste(s, 6, liste);
    EXPECT_EQ(liste.Count(), 0);
}

TEST_F(ExtendedWorks, LemmaForms)
{
    // Takes the place of the lemma files: lm2 maps a form to its base, lm3 a base to its forms.
    // For other names it reports success and leaves the list as it is.
    GlobalLadeModulDateiInListe = [](const QString &name, IWerk *, QStringList &list) {
        if (name == QStringLiteral("Lemma.lm2"))
            list = {QStringLiteral("ging\tgehen"), QStringLiteral("gingen\tgehen"),
                    QStringLiteral("sah\tsehen")};
        else if (name == QStringLiteral("Lemma.lm3"))
            list = {QStringLiteral("gehen\tgehe ging gingen")};
        return true;
    };
    TBibDesc d = baue(QStringLiteral("Lemma"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    // Only an exact match counts: gin is just the start of an entry, gingenx goes beyond one,
    // Gingen differs in case, and zzz sorts after the last entry. These and the empty form give an
    // empty result.
    struct Row {
        const char *form, *grund;
    } rows[] = {{"gingen", "gehen"}, {"ging", "gehen"}, {"gin", ""}, {"Gingen", ""},
                {"gingenx", ""},     {"zzz", ""},       {"", ""}};
    for (const Row &r : rows)
        EXPECT_EQ(w->Grundformen(r.form), QByteArray(r.grund)) << r.form;
    EXPECT_EQ(w->Flektierteformen("gehen"), QByteArray("gehe ging gingen"));
    // sehen is a base form in lm2 but has no line in lm3; the forms are not worked out backwards
    // from lm2.
    EXPECT_EQ(w->Flektierteformen("sehen"), QByteArray());
    // IWerk reaches the override.
    IWerk &iw = *w;
    EXPECT_EQ(iw.Grundformen("sah"), QByteArray("sehen"));

    // No lemma files: empty results, no error.
    GlobalLadeModulDateiInListe = nullptr;
    TBibDesc d2 = baue(QStringLiteral("LemmaB"));
    auto b = oeffne<TestExt>(dir.path(), d2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Grundformen("gingen"), QByteArray());
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(ExtendedWorks, SynchronisedNumbering)
{
    TSyncListe std2spz, spz2std;
    // One map for each direction; the first triple of a pair is looked up and the second is the
    // answer. Here 1,3,17 in the work's own numbering is 1,3,16 in the standard one.
    spz2std.Feld = {{{1, 3, 17}, {1, 3, 16}}};
    std2spz.Feld = {{{1, 3, 16}, {1, 3, 17}}};
    // The hook captures these by reference, so they have to live as long as a work may still load
    // its maps.
    const QByteArray a = spz2std.AlsBytes(), b = std2spz.AlsBytes();
    QStringList angefragt;
    GlobalLadeModulDateiInStream = [&](const QString &name, IWerk *, QByteArray &stream) {
        angefragt << name;
        if (name == QStringLiteral("Sync-Spz2Std.scn"))
            stream = a;
        else if (name == QStringLiteral("Sync-Std2Spz.scn"))
            stream = b;
        else
            return false;
        return true;
    };
    TBibDesc d = baue(QStringLiteral("Sync"), {tisEvt2, tis3SyncPlus});
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->StelleStandard(TStelle::Create(5, 1, 3, 17)), TStelle::Create(5, 1, 3, 16));
    EXPECT_EQ(w->StelleSpeziell(TStelle::Create(5, 1, 3, 16)), TStelle::Create(5, 1, 3, 17));
    // Book 2 has no pair, so its passage comes back unchanged. The leading 5 plays no part in the
    // lookup and is carried through.
    EXPECT_EQ(w->StelleStandard(TStelle::Create(5, 2, 3, 17)), TStelle::Create(5, 2, 3, 17));
    // Two requests, one for each direction, although three passages have been converted by now.
    EXPECT_EQ(angefragt.size(), 2);
    w->StelleStandard(TStelle::Create(5, 1, 1, 1));
    EXPECT_EQ(angefragt.size(), 2); // loaded once

    // Without tis3SyncPlus the tables are not used.
    TBibDesc d2 = baue(QStringLiteral("SyncB"));
    auto o = oeffne<TestExt>(dir.path(), d2);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->StelleStandard(TStelle::Create(5, 1, 3, 17)), TStelle::Create(5, 1, 3, 17));
    // Without the flag the table is not even created. With the flag but no file, as in the last
    // part, it exists and is empty.
    EXPECT_FALSE(o->TabelleSpeziell2Standard);

    // A missing map falls back to the book mapping.
    GlobalLadeModulDateiInStream = nullptr;
    TBibDesc d3 = baue(QStringLiteral("SyncC"), {tisEvt2, tis3SyncPlus});
    auto m = oeffne<TestExt>(dir.path(), d3);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->StelleStandard(TStelle::Create(5, 1, 3, 17)), TStelle::Create(5, 1, 3, 17));
    ASSERT_TRUE(m->TabelleSpeziell2Standard);
    EXPECT_EQ(m->TabelleSpeziell2Standard->Count(), 0);
}

// Additional information is filed under standard passages: a work with its
// own numbering asks for the standard passage of the verse it reads.
TEST_F(ExtendedWorks, AdditionalInformationOfAnOwnNumberingComesFromTheStandardPassage)
{
    TSyncListe spz2std;
    // Maps the verse to be read, 1,2,1, to the standard passage 1,1,1, so the two can be told
    // apart in what the manager is asked.
    spz2std.Feld = {{{1, 2, 1}, {1, 1, 1}}};
    const QByteArray karte = spz2std.AlsBytes();
    GlobalLadeModulDateiInStream = [&](const QString &name, IWerk *, QByteArray &stream) {
        if (name != QStringLiteral("SyncZ-Spz2Std.scn"))
            return false;
        stream = karte;
        return true;
    };
    // Records each passage it is asked for and has an answer only for 1,1,1. It is declared before
    // the work that gets its address, so it is destroyed after it.
    class Mgr : public StubWerkMgr {
    public:
        std::vector<TStelle> gefragt;
        QByteArray HoleZusatzinfos(const TStelle &St) override
        {
            gefragt.push_back(St);
            return St.B == 1 && St.K == 1 && St.V == 1 ? QByteArray("X") : QByteArray();
        }
    } mgr;
    TBibDesc d = baue(QStringLiteral("SyncZ"), {tisEvt2, tis3SyncPlus});
    // oeffne passes no manager, so its steps are repeated here with &mgr: register, clear the
    // error, create, set Uebers.
    registriere<TestExt>(QStringLiteral("TSyncZ"));
    LoescheFehler();
    std::unique_ptr<TBibel> w = ErzeugeWerk(d.Kompname, &mgr, dir.path(), false, &d);
    ASSERT_TRUE(w);
    w->Uebers = 1;
    auto t = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelZA(*t, TStelle::Create(1, 1, 2, 1), true);
    ASSERT_EQ(HoleFehler(), 0);
    ASSERT_EQ(mgr.gefragt.size(), 1u);
    EXPECT_EQ(mgr.gefragt[0], TStelle::Create(1, 1, 1, 1));
    // The information follows the verse text after a code 29. X is no hex digit, so the escape
    // ends at 1D.
    EXPECT_TRUE(text(*t).endsWith("zwei\x1DX")) << text(*t).toStdString();
    // A passage the map does not hold keeps its chapter and verse.
    w->HoleStelleInhaltEinzelZA(*t, TStelle::Create(1, 1, 1, 2), true);
    ASSERT_EQ(mgr.gefragt.size(), 2u);
    EXPECT_EQ(mgr.gefragt[1], TStelle::Create(1, 1, 1, 2));
    // The manager has nothing for 1,1,2. The buffer still held the X of the first call, so it must
    // have been written anew.
    EXPECT_FALSE(text(*t).endsWith("X"));
}

TEST_F(ExtendedWorks, FilesAndInfoReferences)
{
    TBibDesc d = baue(QStringLiteral("Datei"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    TVerweisInfo info;
    // The last argument picks the reference within the verse, counted from 0. The mark
    // |E>karte.png:12:34 gives the file name and both positions, the |P text before it the
    // description. Asking for number 1 finds nothing and leaves the name empty.
    w->HoleDateiVerweis(TStelle::Create(1, 1, 1, 2), info, 0);
    EXPECT_EQ(info.FText, QStringLiteral("karte.png"));
    EXPECT_EQ(info.Beschreibung, QStringLiteral("Bild der Karte"));
    EXPECT_EQ(info.VTyp, QLatin1Char('D'));
    EXPECT_EQ(info.tc, azInfo);
    EXPECT_EQ(info.PosX, 12);
    EXPECT_EQ(info.PosY, 34);
    TVerweisInfo karte;
    w->HoleDateiVerweis(TStelle::Create(1, 1, 1, 2), karte, 1);
    EXPECT_TRUE(karte.FText.isEmpty());

    // The mask 1 lets the |N text through and drops the |B heading of the same verse.
    const QByteArray normal = w->HoleStelleTextart(TStelle::Create(1, 1, 1, 1), 1u);
    EXPECT_TRUE(normal.contains("Sie gingen"));
    EXPECT_FALSE(normal.contains("Erstes Buch"));

    TVerweisInfo bv;
    w->SetzeInfoVerweis(QStringLiteral("Joh 3,16"), bv);
    EXPECT_EQ(bv.VTyp, QLatin1Char('B'));
    EXPECT_EQ(bv.FText, QStringLiteral("Joh 3,16"));
    TVerweisInfo leer;
    w->SetzeInfoVerweis(QString(), leer);
    EXPECT_TRUE(leer.FText.isEmpty());

    auto t = std::make_unique<TTextAnsi>();
    // The number at the end becomes the file name, 42 to b42.png, and the text before code 4 the
    // description. The word Jerusalem goes into neither.
    t->AnsiStringAnhaengen(QByteArray("Karte") + char(4) + "Jerusalem 42");
    TVerweisInfo bild;
    w->HoleBildVerweisAusNummer(*t, bild, 0, 0, t->Laenge, 4);
    EXPECT_EQ(bild.FText, QStringLiteral("b42.png"));
    EXPECT_EQ(bild.Beschreibung, QStringLiteral("Karte"));

    // Span markings of a read verse follow the availability.
    GlobalVerwKvtVerfuegbar = [] { return true; };
    // The order matters: the index is set to the verse first, because VPos has to be that verse's
    // place before Bf is moved there. The reading call gets no passage and takes what stands at
    // the position of Bf.
    w->MBax()->SetStelle(TStelle::Create(1, 1, 1, 2));
    w->StelleOK(TStelle::Create(1, 1, 1, 2));
    w->Bf.Positioniere(w->FBax->VPos);
    w->LiesVersMitMarkierung2(*t);
    EXPECT_TRUE(text(*t).contains(QByteArray(1, char(31)) + "1Bild der Karte"));
}

TEST_F(ExtendedWorks, ContentsFromTheVerses)
{
    TBibDesc d = baue(QStringLiteral("Inhalt"));
    {
        // The writing work lives only in this block, so it is closed before the same files are
        // opened again for reading.
        auto w = oeffne<TestInh>(dir.path(), d, true);
        ASSERT_TRUE(w);
        QStringList log;
        GlobalLog = [&](const QString &l) { log << l; };
        w->MakeInh();
        EXPECT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Generierung des Inhaltsverzeichnisses (Datei:")
                                 + w->SchreibDateiExtName(QStringLiteral("inh"))
                                 + QLatin1Char(')')));
    }
    auto r = oeffne<TestInh>(dir.path(), d);
    ASSERT_TRUE(r);
    auto label = [&](uint8_t b, uint8_t k) {
        return r->HoleStelleBezeichnung(TStelle::Create(1, b, k, 1)).toLatin1();
    };
    QFile f(dir.filePath(QStringLiteral("Inhalt.inh")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inh = f.readAll();
    // Left of the bar stands the display text with its indent, right of it the label of the
    // passage; InhaltAnzeige and InhaltZiel return these two halves by line.
    EXPECT_EQ(inh, "Erstes Buch|" + label(1, 1) + "\r\n Kapitel 1|" + label(1, 1)
                       + "\r\n  Kapitel 2|" + label(1, 2) + "\r\nZweites Buch|" + label(2, 1)
                       + "\r\n Kapitel 1|" + label(2, 1) + "\r\n");
    EXPECT_EQ(label(1, 2), QByteArray("Ruth 2,1"));
    // Each indent is at most one deeper than the line before.
    EXPECT_EQ(r->InhaltAnzeige().value(2), QStringLiteral("  Kapitel 2"));
    EXPECT_EQ(r->InhaltZiel().value(2), QStringLiteral("Ruth 2,1"));
}

TEST_F(ExtendedWorks, SelfLabelledIndexFromCode15Marks)
{
    // Five records make six verses: |EV+1 moves on from verse 1 to 2, |V3-4 covers two verses with
    // one text, and |EK2 and |EB2 lead into the next chapter and book.
    verses = {
        {1, 1, 1, QStringLiteral("|BErstes|EB1|EK1|EV1|NA")},
        {1, 1, 2, QStringLiteral("|EV+1|NB")},
        {1, 1, 3, QStringLiteral("|V3-4|NC und D")},
        {1, 2, 1, QStringLiteral("|EK2|V1|NE")},
        {2, 1, 1, QStringLiteral("|EB2|EK1|EV1|NF")},
    };
    TBibDesc d = fixtureDescriptor(QStringLiteral("Selbst"), 9002, 1, 2);
    d.Ist.Einschliessen(tisEvt2);
    FixtureWork fw;
    QString error;
    ASSERT_TRUE(
        buildFixtureWork(dir.path(), QStringLiteral("Selbst"), QString(), verses, fw, &error));
    // The fixture comes with a finished index. It is removed so that the one read at the end can
    // come only from the marks.
    QFile::remove(fw.bax);
    {
        auto w = oeffne<TestBaxV2>(dir.path(), d, true);
        ASSERT_TRUE(w);
        LoescheFehler();
        // The first pass runs alone so that its list of verses can be read before passes 2 and 3
        // follow in a second call.
        w->MakeBax(QStringLiteral("1"), true);
        EXPECT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
        QFile ps1(w->SchreibDateiExtName(QStringLiteral("ps1")));
        ASSERT_TRUE(ps1.open(QIODevice::ReadOnly));
        const QList<QByteArray> zeilen = ps1.readAll().split('\n');
        QByteArray bkv;
        for (const QByteArray &z : zeilen) {
            const QList<QByteArray> f = z.trimmed().split(' ');
            // The first three fields are book, chapter and verse. Shorter lines are left out, for
            // instance the empty piece that split gives after a final line end.
            if (f.size() >= 3)
                bkv += f[0] + ' ' + f[1] + ' ' + f[2] + ';';
        }
        EXPECT_EQ(bkv, QByteArray("1 1 1;1 1 2;1 1 3;1 1 4;1 2 1;2 1 1;"));
        EXPECT_TRUE(QFile::exists(w->SchreibDateiExtName(QStringLiteral("lst"))));
        LoescheFehler();
        w->MakeBax(QStringLiteral("23"), false);
        EXPECT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    }
    auto r = oeffne<TestBaxV2>(dir.path(), d);
    ASSERT_TRUE(r);
    EXPECT_TRUE(vers(*r, 1, 1, 2).endsWith("B"));
    // Both verses come from the one record with |V3-4, so they read the same.
    EXPECT_EQ(vers(*r, 1, 1, 3), vers(*r, 1, 1, 4));
    EXPECT_TRUE(vers(*r, 2, 1, 1).endsWith("F"));
}

// How one record's marks move the book, chapter and verse counters.
TEST(SelfLabelledRecords, MarksSetOrMoveTheCounters)
{
    // No file is opened here; the three steps work on the data passed to them.
    TestBaxV2 w;
    struct Fall {
        const char *name;
        // sb, sk and sv hold the texts of a record, the names with an added s its keys. An empty
        // string means that the record has no such mark, and its step then leaves the counters
        // alone.
        QString sb, sbs, sk, sks, sv, svs;
        // Expected afterwards. A text counts on by one (book 3 to 4, chapter 4 to 5), a key sets
        // the counter or, with a sign, moves it. A book text puts the chapter to -1, a chapter
        // mark the verse to 0. The verse key +2 gives 5 + 2 = 7, held as range 7 to 7 with the
        // counter at 6. A slash joins only neighbours: 3/4 is 3 to 4, but 3/5 is just 3. An end
        // below the start, as in 7-0, is dropped.
        int32_t buch, kapitel, vers, vv, vb;
    };
    // Before each record: book 3, chapter 4, verse 5, range 0..0.
    const Fall faelle[] = {
        {"book key sets", {}, QStringLiteral("9"), {}, {}, {}, {}, 9, 4, 5, 0, 0},
        {"book key moves", {}, QStringLiteral("+2"), {}, {}, {}, {}, 5, 4, 5, 0, 0},
        {"book text counts on", QStringLiteral("Exodus"), {}, {}, {}, {}, {}, 4, -1, 0, 0, 0},
        {"chapter key moves", {}, {}, {}, QStringLiteral("-1"), {}, {}, 3, 3, 0, 0, 0},
        {"chapter text counts on", {}, {}, QStringLiteral("Kapitel"), {}, {}, {}, 3, 5, 0, 0, 0},
        {"chapter text after a book text", QStringLiteral("B"), {}, QStringLiteral("7"), {}, {},
         {}, 4, 7, 0, 0, 0},
        {"chapter text not a number after a book text", QStringLiteral("B"), {},
         QStringLiteral("Vorwort"), {}, {}, {}, 4, 1, 0, 0, 0},
        {"verse key", {}, {}, {}, {}, {}, QStringLiteral("+2"), 3, 4, 6, 7, 7},
        {"verse range", {}, {}, {}, {}, QStringLiteral("3-5"), {}, 3, 4, 5, 3, 5},
        {"range with slash far apart", {}, {}, {}, {}, QStringLiteral("3/5"), {}, 3, 4, 5, 3, 3},
        {"range with slash next", {}, {}, {}, {}, QStringLiteral("3/4"), {}, 3, 4, 5, 3, 4},
        {"range to 0", {}, {}, {}, {}, QStringLiteral("7-0"), {}, 3, 4, 5, 7, 7},
        {"verse 0", {}, {}, {}, {}, QStringLiteral("0"), {}, 3, 4, -1, 0, 0},
        {"single verse", {}, {}, {}, {}, QStringLiteral("12"), {}, 3, 4, 5, 12, 12},
    };
    for (const Fall &f : faelle) {
        TGenBaxVersData d;
        d.Buch = 3;
        d.Kapitel = 4;
        d.Vers = 5;
        d.SB = f.sb;
        d.SBS = f.sbs;
        d.SK = f.sk;
        d.SKS = f.sks;
        d.SV = f.sv;
        d.SVS = f.svs;
        // Book, then chapter, then verse: after a book text the chapter starts over, so "Vorwort"
        // gives 1 and not 4 + 1 = 5, and the verse step needs the counter as the first two have
        // left it.
        w.NeuesBuch(d);
        w.NeuesKapitel(d);
        w.NeuerVers(d);
        // Compared as one array, so a failure shows the five counters together.
        EXPECT_EQ((std::array<int32_t, 5>{d.Buch, d.Kapitel, d.Vers, d.vv, d.vb}),
                  (std::array<int32_t, 5>{f.buch, f.kapitel, f.vers, f.vv, f.vb}))
            << f.name;
    }
}

TEST_F(ExtendedWorks, MarksTheResultsWords)
{
    GlobalLadeModulDateiInListe = [](const QString &name, IWerk *, QStringList &list) {
        if (name.endsWith(QStringLiteral(".lm2")))
            list = {QStringLiteral("gingen\tgehen")};
        return true;
    };
    TBibDesc d = baue(QStringLiteral("Marke"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    auto erg = NeuesErgebnisStd();
    auto woerter = std::make_unique<TWortListe>();
    // The result's words are in capitals and the verse is in mixed case, so the hits below have to
    // ignore case.
    for (const char *wort : {"GEHEN", "HAUS", "TOR"})
        woerter->Insert(std::make_unique<TWort>(QString::fromLatin1(wort), wfUndefinied, 1));
    erg->SetWoerter(std::move(woerter));

    auto daten = std::make_unique<TTextAnsi>();
    auto aus = std::make_unique<TTextAnsi>();
    // Codes 1 and 7 each open a text kind, so Haus occurs once in both. Hausen must stay unmarked
    // in all calls, as only whole words count.
    daten->AnsiStringAnhaengen(QByteArray(1, char(1)) + "Sie gingen ins Haus-Tor, Hausen." + char(7)
                               + "Haus");
    // Without lemmas "gingen" is no hit; "Haus-Tor" is marked part by part.
    MarkiereErgebnisWoerter(erg, w.get(), *aus, *daten, QStringLiteral("#"), false);
    EXPECT_EQ(text(*aus),
              QByteArray(1, char(1)) + "Sie gingen ins #Haus#-#Tor#, Hausen." + char(7) + "#Haus#");
    // Only the result's text kinds.
    erg->SetTextarten(1);
    // The last argument true applies the limit set by SetTextarten, so the Haus after code 7 gets
    // no mark. The next call passes false and marks it again although the limit is still set.
    MarkiereErgebnisWoerter(erg, w.get(), *aus, *daten, QStringLiteral("#"), true);
    EXPECT_EQ(text(*aus),
              QByteArray(1, char(1)) + "Sie gingen ins #Haus#-#Tor#, Hausen." + char(7) + "Haus");
    // With lemmas the base form finds the word form.
    erg->SetAnyLemmatisierung(true);
    // gingen has the base form gehen in the lm2 list, and that matches GEHEN among the result's
    // words.
    MarkiereErgebnisWoerter(erg, w.get(), *aus, *daten, QStringLiteral("#"), false);
    EXPECT_EQ(text(*aus), QByteArray(1, char(1)) + "Sie #gingen# ins #Haus#-#Tor#, Hausen."
                              + char(7) + "#Haus#");
    // A whole hyphenated word is one hit.
    auto ganz = NeuesErgebnisStd();
    auto w2 = std::make_unique<TWortListe>();
    w2->Insert(std::make_unique<TWort>(QStringLiteral("HAUS-TOR"), wfUndefinied, 1));
    ganz->SetWoerter(std::move(w2));
    // This result has HAUS-TOR but not HAUS, so the lone Haus after code 7 is no hit. Lemmas are
    // not switched on for it either, which leaves gingen unmarked.
    MarkiereErgebnisWoerter(ganz, w.get(), *aus, *daten, QStringLiteral("*"), false);
    EXPECT_EQ(text(*aus),
              QByteArray(1, char(1)) + "Sie gingen ins *Haus-Tor*, Hausen." + char(7) + "Haus");

    // 16-bit verses; a work that is no TBibel copies the verse.
    auto du = std::make_unique<TTextUni>();
    auto au = std::make_unique<TTextUni>();
    // U+2666 lies beyond Latin-1, so it shows that the 16-bit path keeps its characters whole
    // beside the marks.
    du->SetzeString(QStringLiteral("Das Haus\u2666"));
    MarkiereErgebnisWoerterU(erg, w.get(), *au, *du, QStringLiteral("#"), false);
    EXPECT_EQ(au->AlsString(), QStringLiteral("Das #Haus#\u2666"));
    TNullBibel leer;
    MarkiereErgebnisWoerterU(erg, &leer, *au, *du, QStringLiteral("#"), false);
    EXPECT_EQ(au->AlsString(), du->AlsString());
    // No words: the verse as it is.
    MarkiereErgebnisWoerter(NeuesErgebnisStd(), w.get(), *aus, *daten, QStringLiteral("#"), false);
    EXPECT_EQ(text(*aus), text(*daten));
}

TEST_F(ExtendedWorks, IndexWordsOfMarkupConcordances)
{
    TBibDesc d = baue(QStringLiteral("Konk"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    const QByteArray z = QByteArray(1, char(15)) + 'Z';
    const QByteArray q = QByteArray(1, char(15)) + 'Q';
    const QByteArray n = QByteArray(1, char(1));
    struct Row {
        uint8_t ttyp;
        char kennung;
        // With TTyp 10, Flags 1 keeps the parts between commas as written, trimmed and without
        // empty ones. Flags 0 cuts the text into single words in capitals, also at a slash or
        // hyphen.
        uint32_t flags;
        QByteArray text;
        // Expected words, sorted. TTyp 14 writes numbers with four digits: 7-9 becomes 0007, 0008
        // and 0009, a part that is no number 0000, and an open range such as 7- ends the reading,
        // so the 9 after it is not counted. TTyp 16 takes the text up to the next code 1 as one
        // word. TTyp 8 collects the texts after ! in small letters, from both marks of the verse.
        QStringList woerter;
    } rows[] = {
        {14,
         'Z',
         0,
         n + "Text" + z + "7-9, 12",
         {QStringLiteral("0007"), QStringLiteral("0008"), QStringLiteral("0009"),
          QStringLiteral("0012")}},
        {14, 'Z', 0, n + "Text" + z + "x, 3", {QStringLiteral("0000"), QStringLiteral("0003")}},
        {14, 'Z', 0, n + "Text" + z + "2, 7-, 9", {QStringLiteral("0002")}},
        {16, 'Q', 0, n + "Text" + q + "ganze Zeile" + n + "x", {QStringLiteral("ganze Zeile")}},
        {10,
         'Q',
         1,
         n + "Text" + q + "Haus, Hof ,,Tor",
         {QStringLiteral("Haus"), QStringLiteral("Hof"), QStringLiteral("Tor")}},
        {10,
         'Q',
         0,
         n + "Text" + q + "Haus/Hof-Tor",
         {QStringLiteral("HAUS"), QStringLiteral("HOF"), QStringLiteral("TOR")}},
        {8,
         'Q',
         0,
         n + "Text" + char(15) + "!Joh 3,16" + n + "y" + char(15) + "!Mk 1",
         {QStringLiteral("joh 3,16"), QStringLiteral("mk 1")}},
    };
    for (const Row &r : rows) {
        const QStringList woerter = ersterPassWoerter(*w, r.text, [&](TBawGenData &g) {
            g.Kon.TTyp = r.ttyp;
            g.Kon.Flags = r.flags;
            g.Kon.Auszeichnung = {'&', r.kennung};
        });
        EXPECT_EQ(woerter, r.woerter) << int(r.ttyp) << " " << r.text.toStdString();
    }
    w->BawData.reset();
}

// A lemma index takes one line of the lemma list a verse, from the first
// line in every run of the generator.
TEST_F(ExtendedWorks, EveryRunOfALemmaIndexStartsAtTheFirstLine)
{
    TBibDesc d = baue(QStringLiteral("Lemma"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    // The words come from the first lemma line, after its reference, and not from the verse, so
    // gingen is absent. Were the line position kept between runs, the second would take the next
    // line and count x.
    for (int lauf = 0; lauf < 2; ++lauf) {
        const QStringList woerter = ersterPassWoerter(*w, "Sie gingen", [](TBawGenData &g) {
            g.Kon.TTyp = 17;
            g.Lemmaliste = {QStringLiteral("001/001/001 sie gehen"),
                            QStringLiteral("001/001/002 x")};
        });
        EXPECT_EQ(woerter, (QStringList{QStringLiteral("gehen"), QStringLiteral("sie")}))
            << "run " << lauf;
    }
    w->BawData.reset();
}

TEST_F(ExtendedWorks, ScrambledSixteenBitReader)
{
    TBibDesc d = baue(QStringLiteral("Uni"));
    auto w = oeffne<TestExt>(dir.path(), d);
    ASSERT_TRUE(w);
    // A 16-bit file: byte-order mark, two verses, the second with a line break.
    QString text = QStringLiteral("Erster \u00e4") + QChar(0) + QStringLiteral("Zwei") + QChar(29)
                   + QStringLiteral("te\u2666") + QChar(0);
    // FF FE announces the low byte first, and the loop writes each character in that order: U+2666
    // becomes 66 26.
    QByteArray roh("\xff\xfe", 2);
    for (QChar c : text) {
        roh.append(char(c.unicode() & 0xFF));
        roh.append(char(c.unicode() >> 8));
    }
    const QString name = dir.filePath(QStringLiteral("uni.evu"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are scrambled as a whole, mark included. The reader has to undo this and step over
    // the mark, since the first verse read from position 0 must start with the E of Erster.
    f.write(verwuerfeln(roh, true));
    f.close();
    ASSERT_TRUE(w->Bf.Init(name));
    w->Bf.Positioniere(0);
    auto u = std::make_unique<TTextUni>();
    w->LiesVersKodiertU(*u);
    EXPECT_EQ(u->AlsString(), QStringLiteral("Erster \u00e4"));
    // Each call reads up to the next zero character and goes on behind it. Code 29 is dropped
    // here, so Zwei and te join into one word.
    w->LiesVersKodiertU(*u);
    EXPECT_EQ(u->AlsString(), QStringLiteral("Zweite\u2666"));
    // After the last verse the reader gives the single end code, which tells the end of the file
    // from an empty verse.
    w->LiesVersKodiertU(*u);
    EXPECT_EQ(u->AlsString(), QString(QChar(kCodeDateiende)));
    w->Bf.Done();
}

} // namespace
