// The pocket books: their chapter names, labels and references, and the
// typed book names of the lexicon-type pocket book.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/pocket_books.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the labels of the pocket-book works in both directions: what a stored passage is called,
// and which passage a typed name leads to. Most tests question works held in a TabellenWerk; the
// last one opens a work from a temporary folder and takes a chapter name there and back. Errors
// arrive through a state that outlives the call, so it is cleared before a call whose error is
// read and again after an expected one.
TEST(PocketBooks, ChapterNamesOfEveryPocketBook)
{
    TabellenWerk<TTaschenbuch> basis;
    TabellenWerk<TPocketBookA> a;
    TabellenWerk<TPocketBookB> b;
    TabellenWerk<TPocketBookC> c;
    TabellenWerk<TPocketBookD> d;
    TabellenWerk<TPocketBookE> e;
    TabellenWerk<TPocketBookF> f;
    TabellenWerk<TPocketBibleStories> g;
    TabellenWerk<TPocketBibleTopics> t;
    struct Fall {
        LabelledTextWork *w;
        uint8_t b;
        const char *name;
    };
    // A book number without a name gets a fallback that depends on the work: some give the number
    // and a dash, as 12 gives "12-", others a single space.
    for (const Fall &x : {
             Fall{&basis.werk, 1, "A"},      Fall{&basis.werk, 77, "A"},
             Fall{&a.werk, 2, "Einführung"}, Fall{&a.werk, 8, "Anhang"},
             Fall{&a.werk, 12, "12-"},       Fall{&b.werk, 5, "Untersuchung"},
             Fall{&b.werk, 8, "8-"},         Fall{&c.werk, 1, "V"},
             Fall{&c.werk, 7, "D"},          Fall{&c.werk, 0, " "},
             Fall{&c.werk, 8, " "},          Fall{&d.werk, 5, "IV"},
             Fall{&d.werk, 10, "Anhang"},    Fall{&d.werk, 11, "11-"},
             Fall{&e.werk, 4, "Rhetorik"},   Fall{&e.werk, 0, "0-"},
             Fall{&f.werk, 13, "Ü"},         Fall{&f.werk, 14, " "},
             Fall{&f.werk, 2, "J"},          Fall{&g.werk, 8, "Zachäus"},
             Fall{&g.werk, 11, "11-"},       Fall{&t.werk, 1, "Vorwort"},
             Fall{&t.werk, 2, "A"},          Fall{&t.werk, 4, "C"},
         }) {
        EXPECT_EQ(x.w->HoleBuchbezeichnung(x.b), QString::fromUtf8(x.name)) << x.name;
        EXPECT_EQ(x.w->HoleBuchLangname(x.b), QString::fromUtf8(x.name)) << x.name;
    }
    // Name and chapter are joined without a space: book 3 is "Mensch", so chapter 4, verse 5 reads
    // "Mensch4,5".
    EXPECT_EQ(a.werk.HoleStelleBezeichnungKurz(TStelle::Create(1, 3, 4, 5)),
              QStringLiteral("Mensch4,5"));
    EXPECT_EQ(a.werk.Symbole(TStelle::Create(1, 3, 4, 5)), 4);
    TStellenBereich sb;
    LoescheFehler();
    a.werk.HoleTestament(tmtNT, sb);
    EXPECT_EQ(HoleFehler(), 22);
    EXPECT_EQ(sb.Von.B, 255);
    LoescheFehler();
}

TEST(PocketBooks, ReferencesAreCutToTheirPassage)
{
    struct Fall {
        char ta;
        const char *text, *nach;
    };
    // With 12 as second argument the text ends before the middle dot or the slash, and the blank
    // before the dot goes too; with 4 it stays whole.
    for (const Fall &f : {Fall{12, "Mt 5,3 \xc2\xb7 Bergpredigt", "Mt 5,3"},
                          Fall{12, "Joh 3,16/Nikodemus", "Joh 3,16"},
                          Fall{4, "Mt 5,3 \xc2\xb7 Bergpredigt", "Mt 5,3 \xc2\xb7 Bergpredigt"}}) {
        TVerweisInfo info;
        info.FText = QString::fromUtf8(f.text);
        // The first marker is removed and the second stays, whichever argument is passed. The hex
        // escape ends at "i", which is no hex digit.
        info.Beschreibung = QStringLiteral("Die \x1fiBergpredigt \x1fi");
        TTaschenbuch::VerweisAuswerten(info, f.ta);
        EXPECT_EQ(info.FText, QString::fromUtf8(f.nach)) << f.text;
        EXPECT_EQ(info.Beschreibung, QStringLiteral("Die Bergpredigt \x1fi"));
    }
}

TEST(PocketBooks, TypedBookNamesOfThePocketLexicon)
{
    TabellenWerk<TPocketBookLexicon> lex(568, 29);
    struct Fall {
        const char *getippt, *nach;
    };
    // A typed name becomes one character, counted from "A" for book 2, the preface. Letter
    // chapters therefore move up by one, and the appendix, book 29, gets character 65 + 27 = 92,
    // the backslash.
    for (const Fall &f : {Fall{"VORWORT", "A"}, Fall{"C", "D"}, Fall{"ANHANG", "\\"},
                          Fall{"A", "B"}, Fall{"", ""}}) {
        QByteArray s(f.getippt);
        lex.werk.KorrigiereBuchangabe(s);
        EXPECT_EQ(s, QByteArray(f.nach)) << f.getippt;
    }
    EXPECT_EQ(lex.werk.HoleBuchLangname(2), QStringLiteral("Vorwort"));
    EXPECT_EQ(lex.werk.HoleBuchLangname(5), QStringLiteral("C"));
    EXPECT_EQ(lex.werk.HoleBuchLangname(28), QStringLiteral("Z"));
    EXPECT_EQ(lex.werk.HoleBuchLangname(29), QStringLiteral("Anhang"));
    EXPECT_EQ(lex.werk.HoleBuchLangname(1), QString());
    EXPECT_EQ(lex.werk.HoleBuchLangname(30), QString());
}

class PocketBookFixture : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    TBibDesc desc;
};

TEST_F(PocketBookFixture, APocketBookOpensWithTheLabelsOfItsText)
{
    QString fehler;
    std::vector<FixtureVerse> verse = ausgabenVerse(1, 10, {{8, 1, 2}});
    // The second verse of book 8 gets a heading between the |E! and |N marks, which its label must
    // then show after a middle dot.
    for (FixtureVerse &v : verse)
        if (v.B == 8 && v.V == 2)
            v.text = QStringLiteral("|E!Zachäus auf dem Baum|NText");
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("TaschenGesch"), verse,
                                              desc, fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    LoescheFehler();
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 8, 1, 2)),
              QStringLiteral("Zachäus1,2 \u00B7 Zachäus auf dem Baum"));
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 2, 1, 1)), QStringLiteral("Abraham1,1"));
    QByteArray s("Zachäus 1,2");
    // The parser takes bytes in the ANSI code page, where the umlaut is one byte instead of the
    // two of UTF-8.
    s = unicodeToAnsi(QString::fromUtf8(s));
    TStelle def = TStelle::Create(1, 255, 255, 255);
    TOperatorenStellenListe sl;
    w->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(sl.Count(), 1);
    EXPECT_EQ(sl.GetAlsBereich(0).Von, TStelle::Create(1, 8, 1, 2));
    LoescheFehler();
}

} // namespace
