// The modern German translation: its book order and Testament parts, the
// printed reading order of the first revision, the typed and printed labels
// of the later ones and the clean-up of their cross-references.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/modern_german_edition.h"

#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives a passage in slot 1, the slot used by the tests below for both input and expected
// passages.
TStelle me(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(ModernGermanEdition, BookOrderOfTheLateBooks)
{
    TabellenWerk<TModernEdition> t;
    struct Paar {
        uint8_t own, std;
    };
    // Each pair is checked in both directions, so the two tables must be inverse to each other.
    // Own book 48 holds standard book 83, and the books after it are therefore shifted by one: 49
    // is standard book 48 and 78 is standard book 77.
    for (const Paar &p :
         {Paar{1, 1}, Paar{39, 39}, Paar{40, 42}, Paar{41, 40}, Paar{42, 47}, Paar{43, 45},
          Paar{44, 46}, Paar{45, 41}, Paar{46, 43}, Paar{47, 44}, Paar{48, 83}, Paar{49, 48},
          Paar{50, 49}, Paar{51, 50}, Paar{77, 76}, Paar{78, 77}}) {
        EXPECT_EQ(t.werk.BuchnrStd(p.own), p.std) << int(p.own);
        EXPECT_EQ(t.werk.BuchnrSpez(p.std), p.own) << int(p.std);
    }
    // Zero means that there is no counterpart: standard books 80 and 85 are not in this edition,
    // and its own numbering ends at 78.
    EXPECT_EQ(t.werk.BuchnrSpez(80), 0);
    EXPECT_EQ(t.werk.BuchnrSpez(85), 0);
    EXPECT_EQ(t.werk.BuchnrStd(79), 0);
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(48), QStringLiteral("BrJer"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(18), QStringLiteral("Ijob"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(78), QStringLiteral("Worterkl"));
    // The limit is lowered after the work was built and still takes effect, so names are checked
    // against the descriptor at the time of the call. The check of book 78 above has to come
    // before this line.
    t.desc.BMax = 77;
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(78), QString());
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAp, true), QStringLiteral("Spätschriften"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAp, false), QStringLiteral("Spätschr"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtWo, true), QStringLiteral("Worterklärungen"));
    // The error is cleared so that the 12 belongs to the unknown Testament value and not to an
    // earlier lookup.
    LoescheFehler();
    EXPECT_EQ(t.werk.HoleTestamentBez(TTestament(5), true), QString());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
}

TEST(ModernGermanEdition, TypedLabelsOfTheFirstRevision)
{
    TabellenWerk<TModernEdition> t;
    struct Fall {
        uint8_t b, k, v, nachK, nachV;
    };
    // Verse 6 of 15 in book 11 falls back to verse 5, the same verse that the reading order
    // further down leaves out. In book 42 the verse number stays and the chapter changes,
    // sometimes depending on the verse: 3,13 becomes 4,13 but 3,14 becomes 6,14. Chapter 11 is a
    // case that stays as typed.
    const Fall faelle[] = {
        {11, 15, 6, 15, 5}, {11, 15, 7, 15, 7},  {42, 1, 3, 2, 3},    {42, 3, 13, 4, 13},
        {42, 3, 14, 6, 14}, {42, 8, 12, 13, 12}, {42, 8, 13, 16, 13}, {42, 10, 1, 17, 1},
        {42, 11, 1, 11, 1}, {42, 5, 1, 10, 1},
    };
    for (const Fall &f : faelle) {
        TStelle st = me(f.b, f.k, f.v);
        // The passage is corrected in place. The blank stands for a label typed without a verse
        // letter.
        t.werk.StelleKorrigieren(st, QStringLiteral(" "));
        EXPECT_EQ(st, me(f.b, f.nachK, f.nachV)) << int(f.b) << " " << int(f.k) << "," << int(f.v);
    }
}

TEST(ModernGermanEdition, PrintedLabelsOfTheSecondRevision)
{
    TabellenWerk<TModernEditionRevised> t;
    struct Fall {
        uint8_t b, k, v;
        const char *label;
    };
    // Labels are text because a stored verse can print as a letter form, a span or a verse of
    // another chapter. In book 24 the stored verses 43,4 and 43,7 print as "42,19" and "42,22", so
    // the count of chapter 43 resumes later and 43,8 prints as "4". The last case lies outside the
    // special rows and prints its own number.
    const Fall faelle[] = {
        {1, 13, 2, "3"},      {1, 13, 4, "2"},      {18, 31, 37, "40a"},  {18, 31, 41, "40b"},
        {18, 31, 38, "35"},   {24, 43, 4, "42,19"}, {24, 43, 7, "42,22"}, {24, 43, 8, "4"},
        {30, 5, 12, "11-12"}, {38, 4, 6, "6a"},     {38, 4, 15, "9-10a"}, {38, 4, 11, "14"},
        {38, 3, 6, "6"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(t.werk.HoleVersbezeichnung(me(f.b, f.k, f.v)), QString::fromLatin1(f.label))
            << int(f.b) << " " << int(f.k) << "," << int(f.v);
    // Lettered chapters of the additions.
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(me(49, 2, 1)), QStringLiteral("B"));
    // Chapter 4 of book 49 has no letter and gives an empty label, not its number. Book 42 takes
    // its label from the shared chapter marks, and an ordinary book such as 5 shows the plain
    // number.
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(me(49, 4, 1)), QString());
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(me(42, 1, 1)),
              QString::fromLatin1(HoleKapitelKennung(me(42, 1, 1))));
    EXPECT_EQ(t.werk.HoleKapitelbezeichnung(me(5, 7, 1)), QStringLiteral("7"));
}

TEST(ModernGermanEdition, TypedLabelsOfTheSecondRevision)
{
    TabellenWerk<TModernEditionMarked> t;
    struct Fall {
        uint8_t b, k, v;
        const char *letter;
        uint8_t nachK, nachV;
    };
    // These cases run against the printed labels of the test above: "40a" is stored at 31,37 and
    // "40b" at 31,41, so the typed letter picks the verse. Without a letter, 31,40 goes the way of
    // "a", while 4,10 in book 38 goes the way of "b". In book 49 the chapter 202 becomes 2,
    // chapter 7 becomes 254, and the undefined passage 255,255 is left as it is.
    const Fall faelle[] = {
        {18, 31, 40, "b", 31, 41},     {18, 31, 40, " ", 31, 37}, {18, 31, 40, "a", 31, 37},
        {38, 4, 10, "a", 4, 15},       {38, 4, 10, " ", 4, 7},    {38, 4, 10, "b", 4, 7},
        {38, 4, 6, "b", 4, 12},        {24, 42, 19, " ", 43, 4},  {24, 43, 4, " ", 43, 8},
        {30, 5, 13, " ", 5, 11},       {49, 202, 3, " ", 2, 3},   {49, 7, 3, " ", 254, 3},
        {49, 255, 255, " ", 255, 255},
    };
    for (const Fall &f : faelle) {
        TStelle st = me(f.b, f.k, f.v);
        t.werk.StelleKorrigieren(st, QString::fromLatin1(f.letter));
        EXPECT_EQ(st, me(f.b, f.nachK, f.nachV))
            << int(f.b) << " " << int(f.k) << "," << int(f.v) << f.letter;
    }
    // Every printed label leads back to its verse, except the joined labels
    // that name two stored verses ("11-12" in Am 5 and Sach 4) and the last
    // verse of Jer 43, whose typed row ends at 13 while its labels go on.
    const auto ab = rundreiseAbweichungen(
        t.werk, TModernEditionRevised::Labels().Labels(),
        {{{1, 13}, 6}, {{18, 31}, 41}, {{24, 43}, 18}, {{30, 5}, 14}, {{38, 4}, 15}});
    // Each entry reads: stored passage, printed label, then the passage the label led to. For "24
    // 43,18 14 -> 43,14" the label 14 stands at stored verse 18, but typing 14 stays at 14 because
    // the typed row has ended.
    const std::vector<std::string> erwartet = {"24 43,18 14 -> 43,14", "30 5,13 11-12 -> 5,12",
                                               "38 4,9 11-12 -> 4,8"};
    // The whole list is compared, so a new deviation fails the test, and so does an expected one
    // that disappears.
    EXPECT_EQ(ab, erwartet);
}

TEST(ModernGermanEdition, CrossReferenceCleanUp)
{
    TabellenWerk<TModernEditionRevised> t;
    struct Fall {
        const char16_t *vorher, *nachher;
    };
    // Joining words such as "und" and "nach" become semicolons, and leading marks such as "*" and
    // "b)" are dropped. The en dash becomes a hyphen, with the blank after it kept. In the last
    // case the bare "5,4" behind the removed note gets the book name "Ijob", which comes from the
    // passage in book 18 handed to the call.
    const Fall faelle[] = {
        {u"(vgl. Mt 5,3 und Mk 2,1)", u"Mt 5,3 ; Mk 2,1"},
        {u"*Lk 2,1", u"Lk 2,1"},
        {u"b)Mt 5,3", u"Mt 5,3"},
        {u"Mt 5,3 nach Lk 2,1", u"Mt 5,3 ; Lk 2,1"},
        {u"Mt 5,3\u2013 6", u"Mt 5,3- 6"},
        {u"Mt 5,3 (Anm. 1) 5,4", u"Mt 5,3  Ijob 5,4"},
    };
    for (const Fall &f : faelle) {
        QString s = QString::fromUtf16(f.vorher);
        EXPECT_TRUE(t.werk.VerweisSaeubernFuer(me(18, 1, 1), s));
        EXPECT_EQ(s, QString::fromUtf16(f.nachher)) << QString::fromUtf16(f.vorher).toStdString();
    }
    // Nothing is left of this text once the mark is removed, and the result false reports that
    // there is no reference to follow.
    QString leer = QStringLiteral("*");
    EXPECT_FALSE(t.werk.VerweisSaeubernFuer(me(18, 1, 1), leer));
}

TEST(ModernGermanEdition, LemmaSearchFollowsTheProgramWideAvailability)
{
    TabellenWerk<TModernEditionSync> t;
    EXPECT_FALSE(t.werk.KannLemmatisierung());
    // The hook is replaced while the work exists and the answer changes at once, so the work asks
    // the hook on each call and keeps no copy of the answer.
    GlobalLemmaSucheVerfuegbar = [] { return true; };
    EXPECT_TRUE(t.werk.KannLemmatisierung());
    // The hook is program-wide and is put back to false, the state in which the first check of
    // this test expects to find it.
    GlobalLemmaSucheVerfuegbar = [] { return false; };
}

// --- the reading order, with a fixture work -----------------------------------------------

class ModernEditionWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LoescheFehler();
        QString fehler;
        // Each triple gives book, chapter and last verse. Chapters 18,32, 24,44 and 38,5 are there
        // so that a step out of a rearranged chapter has a place to land. No range is limited to
        // the rearranged verses, so plain steps can be tested beside them.
        werk = oeffneAusgabe(dir.path(), QStringLiteral("ModernA"),
                             ausgabenVerse(1, 78,
                                           {{1, 13, 6},
                                            {11, 15, 8},
                                            {18, 31, 40},
                                            {18, 32, 2},
                                            {24, 42, 22},
                                            {24, 43, 13},
                                            {24, 44, 2},
                                            {30, 5, 15},
                                            {38, 4, 14},
                                            {38, 5, 2}}),
                             desc, fehler);
        ASSERT_TRUE(werk) << fehler.toStdString();
    }
    void TearDown() override
    {
        // The work is closed before the error is cleared, so an error set while closing does not
        // reach the next test either.
        werk.reset();
        LoescheFehler();
    }
    // Takes n steps forward and records the passage reached after each one. The starting passage
    // itself is not in the list.
    std::vector<TStelle> vor(TStelle st, int n)
    {
        std::vector<TStelle> r;
        for (int i = 0; i < n; ++i) {
            werk->NextVers(st);
            r.push_back(st);
        }
        return r;
    }
    // The counterpart of vor for steps backwards; comparing both shows that the order can be
    // walked in either direction.
    std::vector<TStelle> zurueck(TStelle st, int n)
    {
        std::vector<TStelle> r;
        for (int i = 0; i < n; ++i) {
            werk->PrevVers(st);
            r.push_back(st);
        }
        return r;
    }
    // Members are destroyed in reverse order, so the work goes before the descriptor and the
    // folder it was opened with. Keep werk last.
    QTemporaryDir dir;
    TBibDesc desc;
    std::unique_ptr<TBibel> werk;
};

TEST_F(ModernEditionWork, VersesComeInThePrintedOrder)
{
    // The chapter reads 1, 3, 4, 2, 5. The way back from 5 has to give exactly the reverse, 2, 4,
    // 3, 1.
    EXPECT_EQ(vor(me(1, 13, 1), 4),
              (std::vector<TStelle>{me(1, 13, 3), me(1, 13, 4), me(1, 13, 2), me(1, 13, 5)}));
    EXPECT_EQ(zurueck(me(1, 13, 5), 4),
              (std::vector<TStelle>{me(1, 13, 2), me(1, 13, 4), me(1, 13, 3), me(1, 13, 1)}));
    // Verse 6 is stored but skipped, since the chapter is set up with eight verses and the step
    // from 5 reaches 7.
    EXPECT_EQ(vor(me(11, 15, 5), 1), (std::vector<TStelle>{me(11, 15, 7)}));
    // Verses 38 to 40 are read before 35 to 37. The chapter is therefore left from verse 37 and
    // not from its highest number, 40.
    EXPECT_EQ(vor(me(18, 31, 34), 7),
              (std::vector<TStelle>{me(18, 31, 38), me(18, 31, 39), me(18, 31, 40), me(18, 31, 35),
                                    me(18, 31, 36), me(18, 31, 37), me(18, 32, 1)}));
    // Here the order crosses a chapter boundary twice: 42,18 leads to 43,1, 43,3 leads back to
    // 42,19, and 42,22 leads on to 43,4. Chapter 44 follows only after 43,13.
    EXPECT_EQ(vor(me(24, 42, 18), 1), (std::vector<TStelle>{me(24, 43, 1)}));
    EXPECT_EQ(vor(me(24, 43, 3), 1), (std::vector<TStelle>{me(24, 42, 19)}));
    EXPECT_EQ(vor(me(24, 42, 22), 1), (std::vector<TStelle>{me(24, 43, 4)}));
    EXPECT_EQ(vor(me(24, 43, 13), 1), (std::vector<TStelle>{me(24, 44, 1)}));
    // Verse 12 does not occur in the walk 10, 13, 11, 14, and the way back leaves it out too.
    EXPECT_EQ(vor(me(30, 5, 10), 3),
              (std::vector<TStelle>{me(30, 5, 13), me(30, 5, 11), me(30, 5, 14)}));
    EXPECT_EQ(zurueck(me(30, 5, 14), 3),
              (std::vector<TStelle>{me(30, 5, 11), me(30, 5, 13), me(30, 5, 10)}));
    // After verse 5 come 11 to 14, then the order returns to 6, and the chapter ends at 9.
    // Stepping back from 5,1 must therefore arrive at 4,9 and not at the last stored verse.
    EXPECT_EQ(vor(me(38, 4, 5), 1), (std::vector<TStelle>{me(38, 4, 11)}));
    EXPECT_EQ(vor(me(38, 4, 14), 1), (std::vector<TStelle>{me(38, 4, 6)}));
    EXPECT_EQ(vor(me(38, 4, 9), 1), (std::vector<TStelle>{me(38, 5, 1)}));
    EXPECT_EQ(zurueck(me(38, 5, 1), 1), (std::vector<TStelle>{me(38, 4, 9)}));
    // Outside the rows the stored order.
    EXPECT_EQ(vor(me(1, 13, 5), 1), (std::vector<TStelle>{me(1, 13, 6)}));
    // SetUp cleared the error, so this covers all the steps above: neither the jumps nor the
    // chapter changes may leave one behind.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(ModernEditionWork, TestamentPartsFromTheirBooks)
{
    TStellenBereich b;
    werk->HoleTestament(tmtAp, b);
    EXPECT_EQ(HoleFehler(), 0);
    // The bounds carry slot 0 although the work is read in slot 1. They run over the edition's own
    // book numbers, 40 to 50, and not over the standard ones.
    EXPECT_EQ(b.Von, TStelle::Create(0, 40, 1, 1));
    EXPECT_EQ(b.Bis, TStelle::Create(0, 50, 1, 1));
    werk->HoleTestament(tmtWo, b);
    EXPECT_EQ(b.Von, TStelle::Create(0, 78, 1, 1));
    werk->HoleTestament(TTestament(6), b);
    EXPECT_NE(HoleFehler(), 0);
    LoescheFehler();
}

} // namespace

namespace {

TEST(ModernEditionRevisedWork, LongNamesFromTheContentsFile)
{
    // The folder is declared before the work, so it is removed only after the work is gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoescheFehler();
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("ModernRev"),
                                              ausgabenVerse(1, 78, {}), desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    QFile inh(dir.path() + QStringLiteral("/ModernRev.inh"));
    ASSERT_TRUE(inh.open(QIODevice::WriteOnly));
    // Entry n is named "Buch n", so a result shows directly which entry was read. There are 80
    // entries for 78 books, since the late books read one entry further on: book 40 takes entry 41
    // and book 78 takes entry 79.
    for (int i = 1; i <= 80; ++i)
        inh.write(QStringLiteral("Buch %1|%1\r\n").arg(i).toLatin1());
    // Closing writes the buffered text to disk, which has to happen before the first name is
    // looked up.
    inh.close();
    // The contents file has an entry of its own before the late books.
    EXPECT_EQ(w->HoleBuchLangname(1), QStringLiteral("Buch 1"));
    EXPECT_EQ(w->HoleBuchLangname(39), QStringLiteral("Buch 39"));
    EXPECT_EQ(w->HoleBuchLangname(40), QStringLiteral("Buch 41"));
    EXPECT_EQ(w->HoleBuchLangname(78), QStringLiteral("Buch 79"));
    LoescheFehler();
}

} // namespace
