// What each operator command writes into a term field.
#include "search/operators.h"

#include <gtest/gtest.h>

namespace {

// One command with the field text before it and the text expected after it for left-to-right and
// for Hebrew input.
struct OperatorFall {
    int Code;
    const char16_t *Vorher;
    const char16_t *Ltr;
    const char16_t *Hebr;
};

// Separators follow the term in left-to-right input and precede it in Hebrew input, where 101
// writes a blank instead of "&". Quotes stay the same on both sides, but brackets are mirrored.
// Codes 105 and 107 are absent because they need a value in the last argument; they have tests of
// their own.
const OperatorFall kFaelle[] = {
    {100, u"Gott", u"Gott;", u";Gott"},
    {101, u"Gott", u"Gott&", u" Gott"},
    {102, u"Gott", u"Gott^", u"!Gott"},
    {103, u"Gott Liebe", u"\"Gott Liebe\"", u"\"Gott Liebe\""},
    {106, u"Gott Liebe", u"'Gott Liebe'", u"'Gott Liebe'"},
    {104, u"Gott", u"(Gott)", u")Gott("},
    {108, u"Gott", u"%Gott", u"Gott%"},
    {109, u"Mose", u"§Mose", u"Mose§"},
    {110, u"Gott", u"~Gott", u"Gott~"},
};

TEST(Operators, EveryCommandWritesItsFormForBothInputDirections)
{
    for (const OperatorFall &f : kFaelle) {
        QString ltr = QString::fromUtf16(f.Vorher);
        ASSERT_TRUE(OperatorText(ltr, f.Code, false, false, QString())) << f.Code;
        EXPECT_EQ(ltr, QString::fromUtf16(f.Ltr)) << f.Code;
        // Starts again from the text before, as OperatorText changes its argument in place.
        QString hebr = QString::fromUtf16(f.Vorher);
        ASSERT_TRUE(OperatorText(hebr, f.Code, true, false, QString())) << f.Code;
        EXPECT_EQ(hebr, QString::fromUtf16(f.Hebr)) << f.Code;
    }
}

TEST(Operators, EveryButtonOfTheFrameHasAForm)
{
    // Runs over the frame's own table, so a button added there without a form fails here.
    for (const TOperatorKommando &k : kOperatorKommandos) {
        QString t = QStringLiteral("x");
        // Every code gets a file name, because 105 refuses an empty one.
        EXPECT_TRUE(OperatorText(t, k.Code, false, false, QStringLiteral("f.txt"))) << k.Code;
        EXPECT_NE(t, QStringLiteral("x")) << k.Code;
    }
}

TEST(Operators, LeftToRightInputIsTrimmedHebrewIsNot)
{
    QString ltr = QStringLiteral("  Gott ");
    OperatorText(ltr, 100, false, false, QString());
    // Only the leading blanks are dropped; the one behind "Gott" stays in front of the separator.
    EXPECT_EQ(ltr, QStringLiteral("Gott ;"));
    QString hebr = QStringLiteral(" Gott ");
    OperatorText(hebr, 101, true, false, QString());
    // The blank written by 101 is added to the one already there, which makes two.
    EXPECT_EQ(hebr, QStringLiteral("  Gott "));
}

TEST(Operators, FileFormNeedsAFileAndFollowsWithoutSeparator)
{
    QString t = QStringLiteral("Liebe");
    // An empty file name makes the command fail, and the field must then stay untouched.
    EXPECT_FALSE(OperatorText(t, 105, false, false, QString()));
    EXPECT_EQ(t, QStringLiteral("Liebe"));
    EXPECT_TRUE(OperatorText(t, 105, false, false, QStringLiteral("/home/a/liste.stl")));
    EXPECT_EQ(t, QStringLiteral("Liebe#Datei(\"/home/a/liste.stl\")"));
}

TEST(Operators, WordListValueIsAddedOrReplaces)
{
    QString t;
    OperatorText(t, 107, false, false, QStringLiteral("Liebe"));
    // The first word gets no ";", since the field was empty.
    EXPECT_EQ(t, QStringLiteral("Liebe"));
    OperatorText(t, 107, false, false, QStringLiteral("Gnade"));
    EXPECT_EQ(t, QStringLiteral("Liebe;Gnade"));
    // For Hebrew input the new word goes in front, with the separator behind it.
    OperatorText(t, 107, true, false, QStringLiteral("x"));
    EXPECT_EQ(t, QStringLiteral("x;Liebe;Gnade"));
    // The fourth argument makes the value replace the whole field instead of joining it.
    OperatorText(t, 107, false, true, QStringLiteral("neu"));
    EXPECT_EQ(t, QStringLiteral("neu"));
}

TEST(Operators, UnknownCodeChangesNothing)
{
    QString t = QStringLiteral("Gott");
    // 99 and 111 lie directly below and above the codes in use, 100 to 110.
    EXPECT_FALSE(OperatorText(t, 99, false, false, QString()));
    EXPECT_FALSE(OperatorText(t, 111, false, false, QString()));
    EXPECT_EQ(t, QStringLiteral("Gott"));
}

} // namespace
