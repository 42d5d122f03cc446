/*
 * Checks the labels a work gives for passages, ranges, titles and testaments, and the standard
 * book names for the numbers 1 to 91. The fixture builds a small work with three books, opens it
 * with a descriptor and hands it to the tests, which call the label methods directly. Some answers
 * depend on AktKonvention and on flags in the descriptor, both of which the tests change on the
 * open work. Refusals show in the global error, which has to be cleared before the next check.
 */
#include "tests/support/fixture_passes.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/passage_labels.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class Labels : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        resetEngineHooks();
        ASSERT_TRUE(dir.isValid());
        // Book 53 with chapters 3 to 5, books 54 and 55 with one chapter.
        std::vector<FixtureVerse> verses;
        for (int v = 1; v <= 15; ++v)
            verses.push_back({53, 3, uint8_t(v), QStringLiteral("Vers %1").arg(v)});
        // The text between |E! and |N is a label written into the verse. Verse 16 has one and
        // verse 17 has two, "x" and "y", so that collecting several can be checked; the other
        // verses have none.
        verses.push_back({53, 3, 16, QStringLiteral("|E!3,16a|N Also hat Gott die Welt geliebt")});
        verses.push_back({53, 3, 17, QStringLiteral("|E!x|N Denn |E!y|Nzwei")});
        verses.push_back({53, 4, 1, QStringLiteral("Johannes vier eins")});
        verses.push_back({53, 4, 2, QStringLiteral("Johannes vier")});
        verses.push_back({53, 5, 1, QStringLiteral("Johannes fünf")});
        verses.push_back({54, 1, 1, QStringLiteral("Apostelgeschichte")});
        for (int v = 1; v <= 5; ++v)
            verses.push_back({55, 1, uint8_t(v), QStringLiteral("Römer %1").arg(v)});
        QString error;
        ASSERT_TRUE(
            buildFixtureWork(dir.path(), QStringLiteral("Lab"), QString(), verses, fixture, &error))
            << error.toStdString();
        desc = fixtureDescriptor(QStringLiteral("Lab"), 9200, 53, 55);
        werk = openFixturePassWork(dir.path(), &desc, false);
        ASSERT_NE(werk->MBax(), nullptr);
    }
    void TearDown() override { LoescheFehler(); }

    // The first part is fixed at 1. The numbers are narrowed to eight bits, so they have to lie
    // between 0 and 255.
    static TStelle st(int b, int k, int v)
    {
        return TStelle::Create(1, uint8_t(b), uint8_t(k), uint8_t(v));
    }

    QTemporaryDir dir;
    FixtureWork fixture;
    TBibDesc desc;
    std::unique_ptr<FixturePassWork> werk;
};

TEST(BookNamesStandard, ShortAndLongNames)
{
    EXPECT_EQ(StandardBuchKurzname(1), QStringLiteral("1.Mose"));
    EXPECT_EQ(StandardBuchKurzname(11), QStringLiteral("1.Kön"));
    EXPECT_EQ(StandardBuchKurzname(55), QStringLiteral("Röm"));
    EXPECT_EQ(StandardBuchKurzname(77), QStringLiteral("Worterkl"));
    EXPECT_EQ(StandardBuchKurzname(91), QStringLiteral("Ps151"));
    // Numbers outside 1 to 91 give an empty string and not a neighbouring name.
    EXPECT_EQ(StandardBuchKurzname(0), QString());
    EXPECT_EQ(StandardBuchKurzname(92), QString());
    EXPECT_EQ(StandardBuchLangname(6), QStringLiteral("Das Buch Josua"));
    EXPECT_EQ(StandardBuchLangname(41), QStringLiteral("Die Weisheit Salamos"));
    EXPECT_EQ(StandardBuchLangname(84), QStringLiteral("Das Gebet Asarjas im Feuerofen"));
    EXPECT_EQ(StandardBuchLangname(92), QString());
    for (int b = 1; b <= 91; ++b) {
        EXPECT_FALSE(StandardBuchKurzname(b).isEmpty()) << b;
        // Eight characters is the limit for a short name; "Worterkl" uses it up exactly.
        EXPECT_LE(StandardBuchKurzname(b).size(), 8) << b;
        EXPECT_FALSE(StandardBuchLangname(b).isEmpty()) << b;
    }
    // Counts the books that are quoted without a chapter: 11 of the 91, with 31 and 74 among them.
    int ohne = 0;
    for (int b = 1; b <= 91; ++b)
        ohne += StandardBuchOhneKapitel(b) ? 1 : 0;
    EXPECT_EQ(ohne, 11);
    EXPECT_TRUE(StandardBuchOhneKapitel(31));
    EXPECT_TRUE(StandardBuchOhneKapitel(74));
    EXPECT_FALSE(StandardBuchOhneKapitel(53));
}

TEST_F(Labels, PassageAndRangeLabels)
{
    struct Row {
        int konvention;
        TStelle von, bis;
        const char *label;
    };
    // The convention sets the sign between chapter and verse: "," for 1, "." for 2 and ":" for 3.
    // Equal ends give a single label. Otherwise the end names only what changes: 3,16 to 3,17
    // gives "3,16-17", 3,16 to 4,2 gives "3,16-4,2", and another book is named again. Book 40 is
    // not in the work, so its label is empty.
    const Row rows[] = {
        {1, st(53, 3, 16), st(53, 3, 16), "Joh 3,16"},
        {2, st(53, 3, 16), st(53, 3, 16), "Joh 3.16"},
        {3, st(53, 3, 16), st(53, 3, 16), "Joh 3:16"},
        {1, st(55, 1, 5), st(55, 1, 5), "R\u00f6m 5"}, // one chapter: no chapter in the label
        {1, st(53, 3, 16), st(53, 3, 17), "Joh 3,16-17"},
        {1, st(53, 3, 16), st(53, 4, 2), "Joh 3,16-4,2"},
        {3, st(53, 3, 16), st(53, 4, 2), "Joh 3:16-4,2"}, // the literal "," stays
        {1, st(53, 3, 16), st(55, 1, 1), "Joh 3,16-R\u00f6m 1"},
        {1, st(55, 1, 2), st(55, 1, 4), "R\u00f6m 2-4"},
        {1, st(40, 1, 1), st(40, 1, 1), ""},
    };
    for (const Row &r : rows) {
        werk->AktKonvention = uint8_t(r.konvention);
        // Keeps an error from one row out of the next.
        LoescheFehler();
        EXPECT_EQ(werk->HoleBereichbezeichnung(r.von, r.bis), QString::fromUtf8(r.label))
            << r.label;
    }
    LoescheFehler();
    werk->AktKonvention = 1;
    EXPECT_EQ(werk->HoleStelleBezeichnung(st(53, 5, 1)), QStringLiteral("Joh 5,1"));
    EXPECT_EQ(werk->HoleStelleBezeichnungKurz(st(53, 5, 1)), QStringLiteral("Joh 5,1"));
    EXPECT_EQ(werk->HoleBuchLangname(53), QStringLiteral("Das Evangelium nach Johannes"));
    EXPECT_EQ(werk->HoleBuchbezeichnung(200), QString());
}

TEST_F(Labels, TitlesTestamentsAndSmallForms)
{
    QString titel, stelle;
    werk->HoleTitelBezeichnungDef(titel, 255, true, st(53, 3, 16), 255, stelle);
    EXPECT_EQ(stelle, QStringLiteral("Joh 3,16"));
    EXPECT_EQ(titel, QStringLiteral("Testausgabe Lab - "));
    // Book 40 is missing from the work, so the passage reads "NV", yet no error is left behind.
    werk->HoleTitelBezeichnung(titel, 4, false, st(40, 1, 1), 255, stelle);
    EXPECT_EQ(stelle, QStringLiteral("NV"));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(titel, QStringLiteral("Lab "));

    EXPECT_EQ(werk->HoleTestamentBez(tmtNT, true), QStringLiteral("Neues Testament"));
    EXPECT_EQ(werk->HoleTestamentBez(tmtAp, false), QStringLiteral("Apo"));
    EXPECT_EQ(werk->HoleTestamentBez(tmtWo, true), QStringLiteral("Worterklärungen"));
    // The undefined testament gives an empty name and error 12.
    EXPECT_EQ(werk->HoleTestamentBez(tmtUndef, true), QString());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();

    // Starts with a recognisable value, so the check of Von shows that a refused call leaves the
    // range alone.
    TStellenBereich sb{st(1, 1, 1), st(1, 1, 1)};
    werk->HoleTestament(tmtNT, sb);
    EXPECT_EQ(HoleFehler(), 3); // book 50 is not in the work
    EXPECT_EQ(sb.Von, st(1, 1, 1));
    LoescheFehler();
    werk->HoleTestament(tmtAT, sb);
    EXPECT_EQ(HoleFehler(), 3); // book 1 is not in the work
    LoescheFehler();
    // The work was opened with the address of desc, so a flag set afterwards takes effect at once.
    // With it the answer is 22 and not 3, although the book is still missing. The flag is taken
    // out again for the checks that follow.
    desc.Ist.Einschliessen(tis2StelleNDef);
    werk->HoleTestament(tmtNT, sb);
    EXPECT_EQ(HoleFehler(), 22);
    desc.Ist.Ausschliessen(tis2StelleNDef);
    LoescheFehler();

    EXPECT_TRUE(werk->NurVersAngabe(31));
    EXPECT_TRUE(werk->NurVersAngabe(74));
    EXPECT_FALSE(werk->NurVersAngabe(53));
    // The text is changed in place: the blanks at the front go, and so does everything from the
    // middle dot on.
    QString v = QStringLiteral("  Joh 3,16 \u00b7 Anm / x ");
    werk->KorrigiereVerweiseFuerHoleVerweis(v);
    EXPECT_EQ(v, QStringLiteral("Joh 3,16"));

    EXPECT_EQ(werk->HoleStellebezeichnung_BuchIntToStrKV(st(53, 3, 16)), QStringLiteral("Joh3,16"));
    EXPECT_EQ(werk->HoleStellebezeichnung_BuchZIntToStrKV(st(53, 3, 16), QStringLiteral("-")),
              QStringLiteral("Joh-3,16"));
    // The number passed in is shown, not the verse, and a book number without a name gives an
    // empty label.
    EXPECT_EQ(werk->HoleStellebezeichnung_BuchNr(st(53, 3, 16), 7), QStringLiteral("Joh Abs.7"));
    EXPECT_EQ(werk->HoleStellebezeichnung_BuchNr(st(200, 3, 16), 7), QString());
    // Chapter and verse become one running number. With 10 verses to a chapter, 3,2 gives (3 - 1)
    // * 10 + 2 = 22.
    EXPECT_EQ(werk->HoleStellebezeichnung_VerseProKapitel(st(53, 3, 2), 10),
              QStringLiteral("Joh22"));
    // This form counts from zero, so the same passage gives 21. Chapter 1, verse 1 comes to 0, and
    // then the book name stands alone.
    EXPECT_EQ(werk->HoleStellebezeichnung_W(st(53, 3, 2), 10), QStringLiteral("Joh21"));
    EXPECT_EQ(werk->HoleStellebezeichnung_W(st(53, 1, 1), 10), QStringLiteral("Joh"));
}

TEST_F(Labels, LabelsWrittenInTheVerseText)
{
    // The separator is put in front of each label found, the first one included: " · 3,16a" for
    // one label and "|x|y" for two.
    EXPECT_EQ(werk->HoleStellebezeichnungImText(QStringLiteral(" \u00b7 "), st(53, 3, 16)),
              QStringLiteral(" \u00b7 3,16a"));
    EXPECT_EQ(werk->HoleStellebezeichnungImText(QStringLiteral("|"), st(53, 3, 17)),
              QStringLiteral("|x|y"));
    // The label built from the numbers comes first, followed by the one from the verse text.
    EXPECT_EQ(werk->HoleStellebezeichnung_MitBezImText(st(53, 3, 16)),
              QStringLiteral("Joh3,16 \u00b7 3,16a"));
    // A label in the verse text wins, and the 4 is then not used. Verse 4,2 has none, so the label
    // is made from the book name and that number.
    EXPECT_EQ(werk->HoleStellebezeichnung_StelleInhalt(st(53, 3, 16), 4), QStringLiteral("3,16a"));
    EXPECT_EQ(werk->HoleStellebezeichnung_StelleInhalt(st(53, 4, 2), 4),
              QStringLiteral("Joh Abs.4"));
    EXPECT_EQ(HoleFehler(), 0);
}

} // namespace
