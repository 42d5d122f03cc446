// The editions on the second family base: their book numberings, the
// rearranged and split verses of one of them (labels and typed labels exact
// inverses) and the clean-up of their cross-references.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/second_family_editions.h"

#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the editions whose books or verses are counted differently from the standard numbering.
// Book numbers are converted in both directions, and for the rearranged edition a typed verse with
// its letter is moved to the place where the text is stored, whose label must lead back there. The
// helper builds passages in work 1. Most tests need only the tables of a class; the last one opens
// a work from a temporary folder to see complete labels and the step to the next verse.
TStelle zf(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

struct BuchPaar {
    uint8_t own, std;
};

// Pairs must hold in both directions, so a number that converts one way only cannot be listed here
// and is checked separately. The last two lists name standard and own numbers without a
// counterpart, for which 0 is the answer.
template<class W>
void pruefeBuecher(W &w, std::initializer_list<BuchPaar> paare, std::initializer_list<int> ohneStd,
                   std::initializer_list<int> ohneOwn)
{
    for (const BuchPaar &p : paare) {
        EXPECT_EQ(w.BuchnrStd(p.own), p.std) << "own " << int(p.own);
        EXPECT_EQ(w.BuchnrSpez(p.std), p.own) << "std " << int(p.std);
    }
    for (int s : ohneStd)
        EXPECT_EQ(w.BuchnrSpez(uint8_t(s)), 0) << "std " << s;
    for (int o : ohneOwn)
        EXPECT_EQ(w.BuchnrStd(uint8_t(o)), 0) << "own " << o;
}

TEST(SecondFamilyEditions, BookNumberings)
{
    TabellenWerk<TReorderedVerseBible> umg;
    // Own book 45 is standard 83, put in between, so the books after it lie one higher than the
    // standard: 46 is 45 and 78 is 77.
    pruefeBuecher(umg.werk, {{1, 1}, {44, 44}, {45, 83}, {46, 45}, {78, 77}}, {78, 80, 82, 84},
                  {0, 79});
    TabellenWerk<TIntroAppendixBible> einl;
    // The introduction takes own number 1 and pushes the rest up by one. Standard 40 to 49 are
    // left out, so own 40 is 39 but own 41 is already 50.
    pruefeBuecher(einl.werk, {{1, 82}, {2, 1}, {40, 39}, {41, 50}, {67, 76}, {68, 80}},
                  {40, 49, 77, 83}, {69});
    TabellenWerk<TNtIntroEdition> nt;
    // After the introduction own and standard differ by 48: 2 is 50, 28 is 76.
    pruefeBuecher(nt.werk, {{1, 82}, {2, 50}, {28, 76}, {29, 77}}, {1, 19, 80}, {30, 78});
    TabellenWerk<TNtPsalmsIntroEdition> ntps;
    // The Psalms, standard 19, stand behind the New Testament as own 29 and move standard 77 on to
    // 30.
    pruefeBuecher(ntps.werk, {{1, 82}, {2, 50}, {28, 76}, {29, 19}, {30, 77}}, {18, 20}, {31});
    TabellenWerk<TProtestantCanonBible> prot;
    pruefeBuecher(prot.werk, {{1, 1}, {39, 39}, {40, 50}, {66, 76}}, {40, 49, 77}, {67, 68});
    TabellenWerk<TProtestantCanonBible2> prot2;
    pruefeBuecher(prot2.werk, {{40, 50}}, {45}, {67});
    // Standard 68 and 69 come after 70 to 74 here, so own 58 is 70 while own 63 goes back to 68.
    TabellenWerk<TTraditionalOrderBible> trad;
    pruefeBuecher(
        trad.werk,
        {{1, 1}, {40, 50}, {57, 67}, {58, 70}, {62, 74}, {63, 68}, {64, 69}, {65, 75}, {66, 76}},
        {40, 49, 77, 80}, {75});
    // Own 67-74 go to standard 77-84, which lead nowhere back.
    EXPECT_EQ(trad.werk.BuchnrStd(67), 77);
    EXPECT_EQ(trad.werk.BuchnrStd(74), 84);
    TabellenWerk<TTraditionalOrderNt> tradNt;
    // The same order as above without the Old Testament: each own number is 39 lower, as 57
    // becomes 18 and 63 becomes 24.
    pruefeBuecher(tradNt.werk,
                  {{1, 50}, {18, 67}, {19, 70}, {23, 74}, {24, 68}, {25, 69}, {26, 75}, {27, 76}},
                  {1, 49, 79}, {28});
    // The table as given: standard 77 and 78 to own 28 and 29, 83 to own 1.
    EXPECT_EQ(tradNt.werk.BuchnrSpez(77), 28);
    EXPECT_EQ(tradNt.werk.BuchnrSpez(78), 29);
    EXPECT_EQ(tradNt.werk.BuchnrSpez(83), 1);
}

TEST(SecondFamilyEditions, RearrangedVersesAndTheirTypedLabels)
{
    TabellenWerk<TReorderedVerseBible> t;
    // A row holds the typed chapter, verse and letter, then the stored place, then the label
    // printed for that place. A blank stands for no letter.
    struct Fall {
        uint8_t b, k, typedV;
        const char *letter;
        uint8_t storedK, storedV;
        const char *label;
    };
    // Without a letter the edition's table decides which half is meant: Exodus 22,2 leads to the
    // first half, stored as verse 4, but Daniel 10,21 to the second. Daniel 10,21a is stored in
    // chapter 11, so its label carries the chapter. Where verses share a text, the label can
    // differ from the typed number: 24,7 in book 55 leads to verse 6, labelled "6".
    const Fall faelle[] = {
        {2, 22, 2, " ", 22, 4, "2a"},       {2, 22, 2, "b", 22, 2, "2b"},
        {27, 10, 21, "a", 11, 2, "10,21a"}, {27, 10, 21, " ", 10, 21, "21b"},
        {30, 5, 10, " ", 5, 8, "10"},       {30, 5, 8, " ", 5, 12, "8"},
        {55, 24, 7, " ", 24, 6, "6"},       {53, 17, 36, " ", 17, 35, "35"},
        {11, 7, 18, "b", 7, 20, "18b"},     {11, 7, 20, "b", 7, 19, "20b"},
        {2, 21, 22, " ", 21, 23, "22"},     {18, 31, 40, " ", 31, 37, "40"},
    };
    for (const Fall &f : faelle) {
        TStelle st = zf(f.b, f.k, f.typedV);
        t.werk.StelleKorrigieren(st, QString::fromLatin1(f.letter));
        EXPECT_EQ(st, zf(f.b, f.storedK, f.storedV))
            << int(f.b) << " " << int(f.k) << "," << int(f.typedV) << f.letter;
        EXPECT_EQ(t.werk.HoleVersbezeichnung(st), QString::fromLatin1(f.label));
    }
    // Outside the rows nothing changes.
    TStelle st = zf(2, 20, 5);
    t.werk.StelleKorrigieren(st, QStringLiteral("b"));
    EXPECT_EQ(st, zf(2, 20, 5));
    EXPECT_EQ(t.werk.HoleVersbezeichnung(zf(2, 20, 5)), QStringLiteral("5"));
    EXPECT_TRUE(t.werk.KannLemmatisierung());
}

TEST(SecondFamilyEditions, LabelsAndTypedLabelsAreExactInverses)
{
    TabellenWerk<TReorderedVerseBible2> t;
    // The last stored verse of the chapters whose label rows run further.
    const auto ab = rundreiseAbweichungen(t.werk, TReorderedVerseBible::Labels().Labels(),
                                          {{{2, 22}, 31}, {{53, 17}, 36}, {{55, 24}, 26}});
    // One failure for each deviation, so that a single run shows them all.
    for (const std::string &a : ab)
        ADD_FAILURE() << a;
}

TEST(SecondFamilyEditions, OtherEditionsKeepTypedLabelsAndPrintNumbers)
{
    TabellenWerk<TIntroAppendixBible> t;
    TStelle st = zf(3, 22, 2);
    // The letter is ignored, since this edition has no split verses.
    t.werk.StelleKorrigieren(st, QStringLiteral("b"));
    EXPECT_EQ(st, zf(3, 22, 2));
    EXPECT_EQ(t.werk.HoleVersbezeichnung(zf(3, 22, 2)), QStringLiteral("2"));
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(zf(3, 22, 2)), QStringLiteral("22"));
    TabellenWerk<TTraditionalOrderNt> nt;
    st = zf(2, 3, 4);
    nt.werk.StelleKorrigieren(st, QStringLiteral("a"));
    EXPECT_EQ(st, zf(2, 3, 4));
}

TEST(SecondFamilyEditions, VerseOnlyReferencesOfTheNtIntroduction)
{
    TabellenWerk<TNtIntroEdition> t;
    // In books of a single chapter a lone number means the verse. The argument is the own book
    // number: 19 is standard 67.
    EXPECT_TRUE(t.werk.NurVersAngabe(29)); // the word explanations
    EXPECT_TRUE(t.werk.NurVersAngabe(19)); // Philemon
    EXPECT_FALSE(t.werk.NurVersAngabe(2)); // Matthew
    EXPECT_FALSE(t.werk.NurVersAngabe(1));
}

TEST(SecondFamilyEditions, CrossReferenceCleanUp)
{
    struct Fall {
        const char16_t *vorher, *nachher;
    };
    // A comma followed by a blank separates verses and becomes a full stop, while the one in "5,3"
    // parts chapter from verse and stays. Of several brackets just the first pair is removed, as
    // "(a) (b)" shows.
    const Fall nt[] = {
        {u"Versen 3 und 5", u"Verse 3 + 5"},
        {u"Vers 3, 5 bis 7", u"Vers 3. 5 - 7"},
        {u"(Mt 5,3 und 6,1)", u"Mt 5,3 + 6,1"},
        {u"Mt\u00A05,3", u"Mt 5,3"},
        {u"(a) (b)", u"a (b)"},
    };
    for (const Fall &f : nt) {
        QString s = QString::fromUtf16(f.vorher);
        NtEinleitungVerweisSaeubern(s);
        EXPECT_EQ(s, QString::fromUtf16(f.nachher)) << QString::fromUtf16(f.vorher).toStdString();
    }
    // Only the first "vgl." is removed, and the blanks around removed words stay, which explains
    // the doubled ones.
    const Fall umg[] = {
        {u"vgl. Mt 5,3 u. 6", u" Mt 5,3 . 6"},
        {u"vgl. auch Lk 2,1", u"  Lk 2,1"},
        {u"Mt 5,3 vgl. 4 vgl. 5", u"Mt 5,3  4 vgl. 5"},
    };
    for (const Fall &f : umg) {
        QString s = QString::fromUtf16(f.vorher);
        UmgestellteVerseVerweisSaeubern(s);
        EXPECT_EQ(s, QString::fromUtf16(f.nachher)) << QString::fromUtf16(f.vorher).toStdString();
    }
}

// --- with a fixture work -------------------------------------------------------------------

TEST(SecondFamilyWork, ALabelThatNamesItsChapterStandsAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    // Each row gives book, chapter and last verse, so that the chapters asked for below exist.
    std::unique_ptr<TBibel> w = oeffneAusgabe(
        dir.path(), QStringLiteral("UmgestVers"),
        ausgabenVerse(1, 78, {{27, 10, 21}, {27, 11, 4}, {2, 21, 1}, {2, 22, 5}}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    EXPECT_NE(dynamic_cast<TReorderedVerseBible *>(w.get()), nullptr);
    // The label already says "10,21a", so the stored chapter 11 must not be put before it. In
    // contrast "2a" below names no chapter and gets its 22.
    EXPECT_EQ(w->HoleStelleBezeichnung(zf(27, 11, 2)), QStringLiteral("Dan 10,21a"));
    EXPECT_EQ(w->HoleStelleBezeichnung(zf(27, 10, 21)), QStringLiteral("Dan 10,21b"));
    EXPECT_EQ(w->HoleStelleBezeichnung(zf(2, 22, 4)), QStringLiteral("2.Mose 22,2a"));
    // Shared texts are stepped over in stored order.
    TStelle st = zf(27, 10, 21);
    // Verse 21 is the last of its chapter, so the step goes to 11,1, although the other half of
    // 10,21 lies at 11,2.
    w->NextVers(st);
    EXPECT_EQ(st, zf(27, 11, 1));
    EXPECT_EQ(HoleFehler(), 0);
    LoescheFehler();
}

} // namespace
