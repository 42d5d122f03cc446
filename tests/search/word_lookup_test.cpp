// The lookup text and the hand-over of chosen words of the word lookup.
#include "search/word_lookup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the text functions behind the word lookup on words and rows built by hand, with no window
// and no loaded work. HoleSuchtext wraps an input in search operators, UebernahmeText turns the
// marked rows into text for the search, and WortZeilenText and WortZeilenHinweis give what a row
// and its hint show. Lowering is passed in as a function, here klein, while KleinschreibungNoetig
// tells whether a word needs it.
QString klein(const QString &s) { return s.toLower(); }

TEST(WordLookup, LookupTextWrapsTheInputByTheOptions)
{
    const QString l = QStringLiteral("Liebe");
    EXPECT_EQ(HoleSuchtext(l, false, false, false, false), l);
    EXPECT_EQ(HoleSuchtext(l, true, false, false, false), QStringLiteral("§(Liebe)"));
    EXPECT_EQ(HoleSuchtext(l, false, true, false, false), QStringLiteral("µ(Liebe)"));
    EXPECT_EQ(HoleSuchtext(l, false, true, true, false), QStringLiteral("µµ(Liebe)"));
    EXPECT_EQ(HoleSuchtext(l, false, false, false, true), QStringLiteral("%(Liebe)"));
    // The thematic search wins over the lemma search.
    EXPECT_EQ(HoleSuchtext(l, true, true, false, true), QStringLiteral("µ(§(Liebe))"));
}

// The rows hold plain pointers to words that woerter owns. The words sit behind unique_ptr, so
// their addresses stay valid when the vector grows.
struct Zeilen {
    std::vector<std::unique_ptr<TWort>> woerter;
    std::vector<TUebernahmeZeile> zeilen;
    void add(const QString &w, TWortTyp t, int anz, bool markiert)
    {
        woerter.push_back(std::make_unique<TWort>(w, t, anz));
        zeilen.push_back({woerter.back().get(), markiert});
    }
};

TEST(WordLookup, LemmaWithoutLemmatisationGroupsTheWords)
{
    // Without lemmatisation the two words share one pair of brackets; with it each word gets its
    // own % and the brackets go. The leading blank belongs to the result in both forms.
    Zeilen z;
    z.add(QStringLiteral("liebe"), wfX3, 3, true);
    z.add(QStringLiteral("gnade"), wfX3, 2, true);
    TUebernahmeOptionen o;
    o.LemmaBox = true;
    EXPECT_EQ(UebernahmeText(z.zeilen, o, klein), QStringLiteral(" (liebe;gnade)"));
    o.KannLemmatisierung = true;
    EXPECT_EQ(UebernahmeText(z.zeilen, o, klein), QStringLiteral(" %liebe;%gnade"));
}

TEST(WordLookup, SubjectGroupHandsOverAllItsWords)
{
    // Marking the group row "Liebe" takes the words below it up to the next group row, so "hassen"
    // stays out. The separator row is skipped, and of a word row only the text after the last tab
    // is handed over.
    Zeilen z;
    z.add(QStringLiteral("Liebe"), wfThemStwSachgruppe, 0, true);
    z.add(QStringLiteral("-"), wfThemStwWortgruppe, 0, false);
    z.add(QStringLiteral("a\tb\tlieben"), wfThemStwWort, 4, false);
    z.add(QStringLiteral("a\tb\tgern"), wfThemStwWort, 1, false);
    z.add(QStringLiteral("Hass"), wfThemStwSachgruppe, 0, false);
    z.add(QStringLiteral("a\tb\thassen"), wfThemStwWort, 1, false);
    TUebernahmeOptionen o;
    EXPECT_EQ(UebernahmeText(z.zeilen, o, klein), QStringLiteral(" lieben;gern"));
    // The separator row alone hands over nothing.
    for (auto &r : z.zeilen)
        r.Markiert = false;
    z.zeilen[1].Markiert = true;
    EXPECT_EQ(UebernahmeText(z.zeilen, o, klein), QString());
}

TEST(WordLookup, HyphenatedWordWithoutHitsIsQuotedAndCapitalsLowered)
{
    Zeilen z;
    z.add(QStringLiteral("heilig-geist"), wfLemmGrundform, 0, true);
    z.add(QStringLiteral("HERR"), wfX3, 7, true);
    z.add(QStringLiteral("Gott"), wfX3, 7, true);
    // This inflected form is marked too, yet it adds nothing to the text.
    z.add(QStringLiteral("wie\tformen"), wfLemmFlekform, 1, true);
    EXPECT_EQ(UebernahmeText(z.zeilen, TUebernahmeOptionen(), klein),
              QStringLiteral(" \"heilig-geist\";herr;Gott"));
}

TEST(WordLookup, HebrewWordsAreReversed)
{
    Zeilen z;
    z.add(QStringLiteral("abc"), wfX3, 1, true);
    TUebernahmeOptionen o;
    o.Hebraeisch = true;
    EXPECT_EQ(UebernahmeText(z.zeilen, o, klein), QStringLiteral(" cba"));
}

TEST(WordLookup, RowTexts)
{
    const TWort flek(QStringLiteral("gehen\tging"), wfLemmFlekform, 0);
    const TWortZeilenText f = WortZeilenText(flek, klein);
    EXPECT_EQ(f.Wort, QStringLiteral("- ging"));
    EXPECT_TRUE(f.Grau);
    EXPECT_TRUE(f.Marke.isEmpty());
    // The word has 33 characters; the row keeps the first 28 and puts an ellipsis after them.
    const TWort lang(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456"), wfX3, 2);
    EXPECT_EQ(WortZeilenText(lang, klein).Wort, QStringLiteral("abcdefghijklmnopqrstuvwxyz01…"));
    const TWort grund(QStringLiteral("heil-los"), wfLemmGrundform, 0);
    EXPECT_EQ(WortZeilenText(grund, klein).Anzahl, QStringLiteral("?"));
    EXPECT_TRUE(
        WortZeilenText(TWort(QStringLiteral("-"), wfThemStwWortgruppe, 0), klein).NurTrenner);
    EXPECT_EQ(WortZeilenHinweis(flek), QStringLiteral("ging Grundform: gehen"));
    // Only the first seven characters are compared: the lowered word, its count and the blanks
    // after them.
    EXPECT_EQ(WortZeilenHinweis(TWort(QStringLiteral("Gott"), wfX3, 5)).left(7),
              QStringLiteral("gott 5 "));
}

TEST(WordLookup, CaseRule)
{
    EXPECT_TRUE(KleinschreibungNoetig(QStringLiteral("HERR")));
    EXPECT_FALSE(KleinschreibungNoetig(QStringLiteral("Herr")));
    // A second character of U+00C4 or code 142 counts as a capital as well, while a single capital
    // is not enough.
    EXPECT_TRUE(KleinschreibungNoetig(QString(QChar(u'A')) + QChar(0xC4)));
    EXPECT_TRUE(KleinschreibungNoetig(QString(QChar(u'A')) + QChar(142)));
    EXPECT_FALSE(KleinschreibungNoetig(QStringLiteral("A")));
}

} // namespace
