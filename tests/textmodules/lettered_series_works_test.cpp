// The lettered series, the coded booklets and the New Testament study
// series: their labels and typed references, and the clean-up of the
// references in their texts.

#include "tests/textmodules/edition_fixture.h"
#include "textmodules/lettered_series_works.h"

#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests three groups of works from two sides: what they print for a passage and what they make of
// a typed reference. The lettered series is opened from an edition written to a temporary folder,
// because its ranges depend on the verses that exist; the booklets and the study series are built
// directly as TabellenWerk. Typed input goes through `gelesen`, whose strings show either a range
// such as "3 12,4-3 12,4" or "error" with its number. The reference clean-ups are free functions
// that are compared as plain text, and the expected passages for labels come from this helper,
// which fixes the work number at 1.
TStelle ls(uint8_t b, uint8_t k, uint8_t v) { return TStelle::Create(1, b, k, v); }

TEST(LetteredSeries, TypedLettersChaptersAndVerses)
{
    QTemporaryDir dir;
    TBibDesc desc;
    QString fehler;
    std::unique_ptr<TBibel> w = oeffneAusgabe(dir.path(), QStringLiteral("ReiheB4"),
                                              ausgabenVerse(1, 26, {{3, 11, 2}, {3, 12, 5}}), desc,
                                              fehler);
    ASSERT_TRUE(w) << fehler.toStdString();
    ASSERT_TRUE(dynamic_cast<TLetterSeriesB4 *>(w.get()));
    // Range ends come from the verses of the edition: "c12" runs to verse 5, and "c" alone starts
    // at chapter 11, not 1. 300 does not fit a chapter held in a uint8_t and is an error, while
    // input without a letter gives an empty list instead of an error text.
    const std::pair<const char *, QStringList> faelle[] = {
        {"c12,4", {QStringLiteral("3 12,4-3 12,4")}},
        {"C 12, 4", {QStringLiteral("3 12,4-3 12,4")}},
        {"c12", {QStringLiteral("3 12,1-3 12,5")}},
        {"c", {QStringLiteral("3 11,1-3 12,5")}},
        {"ab12", {QStringLiteral("error 64")}},
        {"c300,1", {QStringLiteral("error 64")}},
        {"12,4", {}},
    };
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(gelesen(*w, text), erwartet) << text;
    EXPECT_EQ(w->HoleStelleBezeichnung(ls(3, 12, 4)), QStringLiteral("C12,4"));
    EXPECT_EQ(w->HoleBuchLangname(26), QStringLiteral("Z"));
    TStellenBereich b{};
    // Clearing first ensures that the error read below was raised by HoleTestament and not by the
    // typed references above.
    LoescheFehler();
    w->HoleTestament(tmtNT, b);
    EXPECT_EQ(HoleFehler(), feNichtDefiniert);
    LoescheFehler();
    EXPECT_EQ(w->Symbole(ls(3, 12, 4)), 4);
}

TEST(LetteredSeries, ReferenceCleanUpLevels)
{
    // Level 1 drops the brackets and turns both "/" and "und" into ";". The blanks around "und"
    // stay, hence the " ; " in the result.
    QString eins = QStringLiteral("(Mt 5/Lk 6 und Joh 1)");
    BuchstabenreiheVerweisStufe1(eins);
    EXPECT_EQ(eins, QStringLiteral("Mt 5;Lk 6 ; Joh 1"));
    // Level 3 treats "und" differently: it becomes "+", not ";". The en dash becomes a hyphen, and
    // removing "par" leaves two blanks behind.
    QString drei = QStringLiteral("Mt 5\u20136 par Lk 6/Joh 1 und 2");
    BuchstabenreiheVerweisStufe3(drei);
    EXPECT_EQ(drei, QStringLiteral("Mt 5-6  Lk 6;Joh 1 + 2"));
}

TEST(CodedBooklets, NamesAndTypedCounters)
{
    TabellenWerk<TCodedBookletWork> t(737, 24);
    // The three digits count with 2 values for HB, 6 for R and 2 for D, so the book is (D-1)*12 +
    // (R-1)*2 + HB. D2R6HB2 gives 12 + 10 + 2 = 24, the last book.
    const std::pair<uint8_t, const char *> namen[] = {
        {1, "D1R1HB1"}, {2, "D1R1HB2"}, {3, "D1R2HB1"}, {13, "D2R1HB1"}, {24, "D2R6HB2"}};
    for (const auto &[b, name] : namen)
        EXPECT_EQ(t.werk.HoleBuchbezeichnung(b), QString::fromLatin1(name)) << int(b);
    EXPECT_EQ(t.werk.HoleBuchLangname(24), QStringLiteral("X"));
    EXPECT_EQ(t.werk.HoleBuchbezeichnung(25), QString());
    EXPECT_EQ(t.werk.HoleStelleBezeichnung(ls(24, 3, 4)), QStringLiteral("D2R6HB2 3,4"));
    EXPECT_EQ(gelesen(t.werk, "d2r6hb2 3,4"), QStringList{QStringLiteral("24 3,4-24 3,4")});
    EXPECT_EQ(gelesen(t.werk, "D1R2HB1 7:2"), QStringList{QStringLiteral("3 7,2-3 7,2")});
    // Each entry breaks one thing: D above 2, R above 6, HB above 2, a wrong first letter, or a
    // code that ends early.
    for (const char *falsch : {"d3r1hb1", "d1r7hb1", "d1r1hb3", "x1r1hb1", "d1r1h"})
        EXPECT_EQ(gelesen(t.werk, falsch), QStringList{QStringLiteral("error 53")}) << falsch;
}

TEST(CodedBooklets, ReferenceTexts)
{
    // What follows "und" decides its replacement: "." before a bare number, ";" before a new book.
    // In the last case the verse is lost, since the target keeps just the number 12.
    const std::pair<const char16_t *, const char16_t *> faelle[] = {
        {u"vgl. Mt 5,3 und 7,1", u"Mt5,3.7,1"},
        {u"Mt 5,3 und Lk 6,20", u"Mt5,3;Lk6,20"},
        {u"Röm 8(28)", u"Röm8.28"},
        {u"Joh 3,16 bis 18", u"Joh3,16-18"},
        {u"WL 12, 3", u"//WTL/Wl12"},
    };
    for (const auto &[vor, nach] : faelle)
        EXPECT_EQ(HeftVerweisSaeubern(QString::fromUtf16(vor)), QString::fromUtf16(nach))
            << QString::fromUtf16(vor).toStdString();
}

TEST(NtStudySeries, NumberingNotesAndVerseBytes)
{
    TabellenWerk<TNtStudySeriesWork> t(738, 29);
    EXPECT_EQ(t.werk.BuchnrStd(1), 82);
    EXPECT_EQ(t.werk.BuchnrStd(2), 50);
    EXPECT_EQ(t.werk.BuchnrStd(28), 76);
    EXPECT_EQ(t.werk.BuchnrStd(29), 80);
    EXPECT_EQ(t.werk.BuchnrStd(30), 0);
    // BuchnrSpez goes the opposite way to BuchnrStd, so book 2 maps to 50 and 50 back to 2. Both
    // return 0 for a number they do not know.
    EXPECT_EQ(t.werk.BuchnrSpez(50), 2);
    EXPECT_EQ(t.werk.BuchnrSpez(80), 29);
    EXPECT_EQ(t.werk.BuchnrSpez(82), 1);
    EXPECT_EQ(t.werk.BuchnrSpez(1), 0);
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtNT, true), QStringLiteral("NT"));
    EXPECT_EQ(t.werk.HoleTestamentBez(tmtAT, false), QStringLiteral("-"));

    // A rising range is written out with the letter of its start, and then its end follows once
    // more as typed, so "A12-14" ends in "A14;14;". A falling range is left as it is.
    EXPECT_EQ(StudienreiheNotizen(QStringLiteral("A12-14")), QStringLiteral("A12;A13;A14;14;"));
    EXPECT_EQ(StudienreiheNotizen(QStringLiteral("V3-V4;A7")), QStringLiteral("V3;V4;V4;A7;"));
    EXPECT_EQ(StudienreiheNotizen(QStringLiteral("A14-12")), QStringLiteral("A14-12;"));

    // The literals are split because a hex escape takes in every hex digit that follows: "\xFFb"
    // or "\x1e0" in one piece would be a different, too large value.
    EXPECT_EQ(StudienreiheVersText("a\xFF"
                                   "b\xAB"
                                   "c\xAD"),
              QByteArray("a\x16\x16"
                         "b\x01\x1eG\x1b"
                         "c\x1e"
                         "0"));

    // The bare 7 after the slash takes over the letter A, and the "f" is dropped.
    QString notiz = QStringLiteral("A5f/7");
    StudienreiheNotizVerweis(notiz);
    EXPECT_EQ(notiz, QStringLiteral("A5;A7"));
    // The part after the comma is dropped and the number after "Anm." is joined on with an
    // underscore.
    QString anm = QStringLiteral("A291,2 Anm. 1");
    StudienreiheNotizVerweis(anm);
    EXPECT_EQ(anm, QStringLiteral("A291_1"));
}

} // namespace
