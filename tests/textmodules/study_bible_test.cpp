// The study Bible group: the book maps of its two editions, the letters of
// its lexicon and register, the reading of introductions without a chapter,
// the links into the companion modules, the clean-up of the lexicon's
// references and the register's index numbering.

#include "tests/textmodules/edition_fixture.h"
#include "tests/textmodules/original_works_manager.h"
#include "textmodules/study_bible.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"
#include "textengine/wordindex/index_passes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A book number the edition lacks maps to 0 in either direction, so 0 can never stand for a book.
// The checks sit on the edges of each run of numbers, where a shifted map would show first.
TEST(StudyBible, BookMapsOfTheTwoEditions)
{
    // Own book 1 is standard 19; from own book 2 on, the standard number is the own number plus
    // 48, as in 2 + 48 = 50 and 29 + 48 = 77.
    TabellenWerk<TStudyNtPsalms> nt(kBibNrStudienNtPsalmen, 29);
    EXPECT_EQ(nt.werk.BuchnrSpez(19), 1);
    EXPECT_EQ(nt.werk.BuchnrStd(1), 19);
    EXPECT_EQ(nt.werk.BuchnrStd(29), 77);
    EXPECT_EQ(nt.werk.BuchnrSpez(77), 29);
    EXPECT_EQ(nt.werk.BuchnrStd(2), 50);
    EXPECT_EQ(nt.werk.BuchnrStd(28), 76);
    for (uint8_t s : {0, 1, 18, 20, 49, 78, 80})
        EXPECT_EQ(nt.werk.BuchnrSpez(s), 0) << int(s);
    for (uint8_t o : {0, 30, 81, 200})
        EXPECT_EQ(nt.werk.BuchnrStd(o), 0) << int(o);

    // Each introduction takes an own number and pushes the books behind it up by one: standard 17
    // is own 18, standard 22 is own 24 after a second introduction, standard 39 is own 42 after a
    // third. The introductions themselves carry standard numbers from 102 to 106.
    TabellenWerk<TStudyBible> voll(kBibNrStudienbibel, 72);
    struct Buch {
        uint8_t own, std;
    };
    for (const Buch &b : {Buch{1, 102}, Buch{2, 1}, Buch{18, 17}, Buch{19, 103}, Buch{24, 22},
                          Buch{25, 104}, Buch{42, 39}, Buch{43, 105}, Buch{48, 54}, Buch{49, 106},
                          Buch{50, 55}, Buch{71, 76}, Buch{72, 80}}) {
        EXPECT_EQ(voll.werk.BuchnrStd(b.own), b.std) << int(b.own);
        EXPECT_EQ(voll.werk.BuchnrSpez(b.std), b.own) << int(b.std);
    }
    // Going there and back over all 72 books proves that no two own books share a standard number;
    // otherwise one of them would come back as the other.
    for (uint8_t o = 1; o <= 72; ++o)
        EXPECT_EQ(voll.werk.BuchnrSpez(voll.werk.BuchnrStd(o)), o) << int(o);
    // These lie just outside the mapped runs: between 39 and 50, around 80, and on both sides of
    // 102 to 106.
    for (uint8_t s : {40, 45, 49, 77, 78, 79, 81, 101, 107})
        EXPECT_EQ(voll.werk.BuchnrSpez(s), 0) << int(s);
    EXPECT_EQ(voll.werk.BuchnrStd(73), 0);

    // The introductions have names of their own, the other books the standard ones.
    EXPECT_EQ(voll.werk.HoleBuchbezeichnung(43), QStringLiteral("EinlEvang"));
    EXPECT_EQ(voll.werk.HoleBuchbezeichnung(1), QStringLiteral("EinlGesch"));
    EXPECT_EQ(voll.werk.HoleBuchbezeichnung(19), QStringLiteral("EinlPoet"));
    EXPECT_EQ(voll.werk.HoleBuchbezeichnung(25), QStringLiteral("EinlProh"));
    EXPECT_EQ(voll.werk.HoleBuchbezeichnung(49), QStringLiteral("EinlBriefe"));
    EXPECT_EQ(voll.werk.HoleBuchbezeichnung(2), StandardBuchKurzname(1));
    // The verse and chapter labels are the bare numbers 17 and 3, without the book name.
    EXPECT_EQ(voll.werk.HoleVersbezeichnung(TStelle::Create(1, 2, 3, 17)), QStringLiteral("17"));
    EXPECT_EQ(voll.werk.HoleKapitelbezeichnung(TStelle::Create(1, 2, 3, 17)), QStringLiteral("3"));
}

TEST(StudyBible, LettersOfTheLexiconAndTheRegister)
{
    // The lexicon has no X, so 24 is Y and 25 is Z. The register also lacks Q and Y, so from 17 on
    // the same number means different letters in the two works: 17 is Q in one and R in the other.
    TabellenWerk<TStudyLexicon> lex(kBibNrStudienLexikon, 25);
    TabellenWerk<TStudyTopicRegister> reg(kBibNrStudienRegister, 23);
    // An empty name is expected where the number lies past the last letter of that work, and for
    // 0.
    struct Fall {
        uint8_t b;
        const char *lexikon, *register_;
    };
    for (const Fall &f : {Fall{1, "A", "A"}, Fall{16, "P", "P"}, Fall{17, "Q", "R"},
                          Fall{22, "V", "W"}, Fall{23, "W", "Z"}, Fall{24, "Y", ""},
                          Fall{25, "Z", ""}, Fall{26, "", ""}, Fall{0, "", ""}}) {
        EXPECT_EQ(lex.werk.HoleBuchLangname(f.b), QString::fromLatin1(f.lexikon)) << int(f.b);
        EXPECT_EQ(reg.werk.HoleBuchLangname(f.b), QString::fromLatin1(f.register_)) << int(f.b);
        EXPECT_EQ(reg.werk.HoleBuchbezeichnung(f.b), QString::fromLatin1(f.register_));
    }
    EXPECT_EQ(reg.werk.Symbole(TStelle::Create(1, 1, 1, 1)), 4);
}

TEST(StudyBible, LinksIntoTheCompanionModules)
{
    TabellenWerk<TStudyBible> voll(kBibNrStudienbibel, 72);
    TVerweisInfo info;
    // Both links have the same type; only the book in St differs, and it decides the companion: 29
    // leads to the lexicon, 12 to the New Testament with Psalms.
    info.VTyp = QChar(0x00A5);
    info.St = TStelle::Create(1, 29, 3, 4);
    voll.werk.VerweisAuswerten(info);
    EXPECT_EQ(info.VTyp, QLatin1Char('Z'));
    EXPECT_EQ(info.BibNr, kBibNrStudienLexikon);
    // The first call turned the type into Z, so it has to be set again. BibNr still holds the
    // lexicon here, which shows that the second call really replaces it.
    info.VTyp = QChar(0x00A5);
    info.St = TStelle::Create(1, 12, 3, 4);
    voll.werk.VerweisAuswerten(info);
    EXPECT_EQ(info.BibNr, kBibNrStudienNtPsalmen);

    // Other references get the names the reference parser knows.
    TabellenWerk<TStudyNtPsalms> nt(kBibNrStudienNtPsalmen, 29);
    struct Fall {
        bool voll;
        const char *text, *nach;
    };
    // Both editions replace the book name, but only the full one shortens "Kapitel" to "Kap". In
    // the last case the code 0x1F goes together with the character after it, so "13" leaves "3".
    // That literal is split because a hex escape would otherwise swallow the digits.
    for (const Fall &f : {Fall{true, "weisheit salomos 3,1", "Weisheit 3,1"},
                          Fall{false, "Sprichwörter 1,7; Kapitel 2", "Sprüche 1,7; Kapitel 2"},
                          Fall{true, "Sprichwörter 1,7; Kapitel 2", "Sprüche 1,7; Kap 2"},
                          Fall{true,
                               "Mt 5,\x1f"
                               "13",
                               "Mt 5,3"}}) {
        TVerweisInfo v;
        v.FText = QString::fromUtf8(f.text);
        v.AufSt = TStelle::Create(1, 200, 1, 1);
        if (f.voll)
            voll.werk.VerweisAuswerten(v);
        else
            nt.werk.VerweisAuswerten(v);
        EXPECT_EQ(v.FText, QString::fromUtf8(f.nach)) << f.text;
    }
    // The error state outlives a test, so it is cleared here for the tests that follow.
    LoescheFehler();
}

TEST(StudyBible, LexiconReferencesAreCleanedForTheParser)
{
    TabellenWerk<TStudyLexicon> lex(kBibNrStudienLexikon, 25);
    TabellenWerk<TStudyTopicRegister> reg(kBibNrStudienRegister, 23);
    struct Fall {
        const char *text, *lexikon, *register_;
    };
    // Both works shorten or join the book names. Only the lexicon also cuts "brief" and turns
    // "und" into a semicolon and a blank, which with the blanks already there gives "1 ;  2". Only
    // the register drops the leading bullet.
    for (const Fall &f : {
             Fall{" 1Mose/Genesis 3,1 ", "1Mose 3,1", "1Mose 3,1"},
             Fall{"Jesus Sirach 4,2", "Sirach 4,2", "Sirach 4,2"},
             Fall{"Ester (griechisch) 1", "EstG 1", "EstG 1"},
             Fall{"Israël", "Israel", "Israel"},
             Fall{"Römerbrief 1 und 2", "Römer 1 ;  2", "Römerbrief 1 und 2"},
             Fall{"\xe2\x80\xa2 Gebet Manasses 1", "\xe2\x80\xa2 GebetManasses 1",
                  "GebetManasses 1"},
         }) {
        QString l = QString::fromUtf8(f.text);
        // The clean-up changes the string in place, so each work gets a fresh copy of the raw
        // text.
        lex.werk.VerweisSaeubern(l);
        EXPECT_EQ(l, QString::fromUtf8(f.lexikon)) << f.text;
        QString r = QString::fromUtf8(f.text);
        reg.werk.VerweisSaeubern(r);
        // The register's result is trimmed before the comparison, so blanks at its ends are left
        // open; the lexicon has to remove them itself.
        EXPECT_EQ(r.trimmed(), QString::fromUtf8(f.register_)) << f.text;
    }
    // Videos alone lie in the large archive.
    EXPECT_TRUE(lex.werk.IstTvzDateiBig(QStringLiteral("film.mpg"), false));
    // Upper case counts as well; the name "mpg" below, without a dot, does not.
    EXPECT_TRUE(lex.werk.IstTvzDateiBig(QStringLiteral("FILM.MPG"), true));
    EXPECT_FALSE(lex.werk.IstTvzDateiBig(QStringLiteral("bild.jpg"), false));
    EXPECT_FALSE(lex.werk.IstTvzDateiBig(QStringLiteral("mpg"), false));
}

TEST(StudyBible, TheRegisterCountsItsEntriesInChaptersOfNine)
{
    TStudyTopicRegister reg;
    TPassDatei f;
    TGenBaxData d;
    // The count starts from 255 in book, chapter and verse, and the first heading must turn that
    // into 1 1,1.
    TStelle st = TStelle::Create(0, 255, 255, 255);
    // Each call refills the same buffer with one entry and moves st on in place, so the result
    // depends on all entries before it.
    auto eintrag = [&](const QByteArray &text) {
        d.Puffer.LaengeNull();
        d.Puffer.AnsiStringAnhaengen(text);
        d.Puffer.Abschliessen();
        reg.BAXp1Stelle(f, st, d);
    };
    // The code 7 opens a new letter. The literal is split because "Abe" would be read as further
    // hex digits.
    eintrag("\x07"
            "Abendmahl");
    EXPECT_EQ(st, TStelle::Create(0, 1, 1, 1));
    // Eight more entries after the heading fill verses 2 to 9; the next one has to open chapter 2.
    for (int i = 2; i <= 9; ++i)
        eintrag("\x01Text");
    EXPECT_EQ(st, TStelle::Create(0, 1, 1, 9));
    eintrag("\x01Text");
    EXPECT_EQ(st, TStelle::Create(0, 1, 2, 1));
    // A new letter restarts chapter and verse at 1, although chapter 2 has only one entry so far.
    eintrag("\x07"
            "Bund");
    EXPECT_EQ(st, TStelle::Create(0, 2, 1, 1));
}

class StudyBibleFixture : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without a directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The works are locals of the test bodies, so they are destroyed before this directory is
    // removed.
    QTemporaryDir dir;
    TBibDesc desc;
};

TEST_F(StudyBibleFixture, AnIntroductionNamedWithoutAChapterMeansItsFirstChapter)
{
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("StudBibel"),
                                              ausgabenVerse(1, 72, {{43, 1, 3}, {44, 1, 4}}), desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    // The label of an introduction leaves out chapter 1, and the first case below reads this very
    // text back.
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 43, 1, 2)),
              QStringLiteral("EinlEvang 2"));
    struct Fall {
        const char *text;
        TStelle von;
    };
    // A single number after an introduction is a verse of chapter 1; with a comma, chapter and
    // verse are read as usual, as for the ordinary book Mt.
    for (const Fall &f : {Fall{"EinlEvang 2", TStelle::Create(1, 43, 1, 2)},
                          Fall{"EinlEvang 1,3", TStelle::Create(1, 43, 1, 3)},
                          Fall{"Mt 1,4", TStelle::Create(1, 44, 1, 4)}}) {
        // Cleared for each case, so that the error checked below can only come from this text.
        LoescheFehler();
        QByteArray s(f.text);
        TStelle def = TStelle::Create(1, 255, 255, 255);
        TOperatorenStellenListe sl;
        w->AnsiStAngabe2Liste(s, def, 0, sl);
        EXPECT_EQ(HoleFehler(), 0) << f.text;
        // The list must hold an entry before its first range may be read.
        ASSERT_EQ(sl.Count(), 1) << f.text;
        EXPECT_EQ(sl.GetAlsBereich(0).Von, f.von) << f.text;
    }
    LoescheFehler();
}

TEST_F(StudyBibleFixture, TheLexiconOpensAndLabelsItsEntries)
{
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("StudLexikon"),
                                              ausgabenVerse(1, 25, {{1, 1, 9}, {1, 2, 3}}), desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    LoescheFehler();
    // The label joins chapter and verse into one running number: chapter 2, verse 3 is 13, which
    // fits ten entries to a chapter, unlike the register's nine.
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 1, 2, 3)), QStringLiteral("A13"));
    EXPECT_EQ(w->HoleStelleBezeichnung(TStelle::Create(1, 24, 1, 1)), QStringLiteral("Y1"));
    // Typing the label must lead back to the same chapter and verse.
    QByteArray s("A13");
    TStelle def = TStelle::Create(1, 255, 255, 255);
    TOperatorenStellenListe sl;
    w->AnsiStAngabe2Liste(s, def, 0, sl);
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(sl.Count(), 1);
    EXPECT_EQ(sl.GetAlsBereich(0).Von, TStelle::Create(1, 1, 2, 3));
    LoescheFehler();
}

} // namespace
