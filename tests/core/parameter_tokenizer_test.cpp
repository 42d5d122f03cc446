/*
 * Pins down how TExtractParameter splits a parameter text into fields, at commas in the KA methods
 * and at tabs in the TA methods. Each read takes one field and moves on, so calls must follow the
 * order of the fields, and Ende() tells when none are left. Quotes protect the delimiter, and
 * unreadable numbers give 0 without an error.
 */
#include "core/parameter_tokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Reads until Ende(), so a delimiter at the very end adds no empty field: "a," gives just "a",
// while "," gives one empty field.
QStringList fieldsKA(const QString &text)
{
    TExtractParameter p(text);
    QStringList out;
    while (!p.Ende())
        out << p.ExtractNextParameterStringKA();
    return out;
}

struct SplitRow {
    const char *text;
    QStringList fields;
};

class TokenizerSplit : public ::testing::TestWithParam<SplitRow> {};

TEST_P(TokenizerSplit, Fields)
{
    const SplitRow &row = GetParam();
    EXPECT_EQ(fieldsKA(QString::fromUtf8(row.text)), row.fields) << row.text;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TokenizerSplit,
    ::testing::Values(SplitRow{"a,,b", {"a", "", "b"}}, SplitRow{"a,", {"a"}}, SplitRow{"", {}},
                      SplitRow{",", {""}}, SplitRow{"\"\"", {""}},
                      // Four quote characters give two: the algorithm decides.
                      SplitRow{"\"\"\"\"", {"\"\""}}, SplitRow{"\"a,b\",c", {"a,b", "c"}},
                      SplitRow{"a\"\"b", {"a\"b"}}, SplitRow{"\"", {""}}, SplitRow{"x\"", {"x"}},
                      SplitRow{"\"a\"\"b\",2", {"a\"b", "2"}}, SplitRow{" a , b", {" a ", " b"}},
                      SplitRow{"\"unclosed,x", {"unclosed,x"}}));

TEST(Tokenizer, EndAndFurtherReads)
{
    TExtractParameter p("a,");
    EXPECT_FALSE(p.Ende());
    EXPECT_EQ(p.ExtractNextParameterStringKA(), "a");
    EXPECT_TRUE(p.Ende());
    EXPECT_EQ(p.ExtractNextParameterStringKA(), "");
    EXPECT_TRUE(p.Ende());
}

TEST(Tokenizer, TabDelimiter)
{
    // For the tab methods a comma is ordinary text, and a tab inside quotes belongs to the field.
    TExtractParameter p("a,b\t\"c\td\"\t");
    EXPECT_EQ(p.ExtractNextParameterStringTA(), "a,b");
    EXPECT_EQ(p.ExtractNextParameterStringTA(), "c\td");
    EXPECT_TRUE(p.Ende());
}

TEST(Tokenizer, Integers)
{
    // Blanks and control characters around the number are ignored, and $ marks a hexadecimal
    // value, 1 * 16 + 15 = 31. The fourth field is too large for 32 bits and gives 0, like the x.
    TExtractParameter ka(" 12 ,x,\t-7\x01,99999999999,$1F");
    EXPECT_EQ(ka.ExtractNextParameterIntegerKA(), 12);
    EXPECT_EQ(ka.ExtractNextParameterIntegerKA(), 0);
    EXPECT_EQ(ka.ExtractNextParameterIntegerKA(), -7);
    EXPECT_EQ(ka.ExtractNextParameterIntegerKA(), 0);
    EXPECT_EQ(ka.ExtractNextParameterIntegerKA(), 31);

    // Unlike the comma method, this one gives 0 for a number followed by a blank; a leading blank
    // does no harm.
    TExtractParameter ta(" 12\t12 \t");
    EXPECT_EQ(ta.ExtractNextParameterIntegerTA(), 12);
    EXPECT_EQ(ta.ExtractNextParameterIntegerTA(), 0);
}

TEST(Tokenizer, Booleans)
{
    TExtractParameter p(",0,x,1, 2,-1");
    // The default counts only for an empty field. "0" and "x" give false although the default is
    // true.
    EXPECT_TRUE(p.ExtractNextParameterBooleanKADef(true));
    EXPECT_FALSE(p.ExtractNextParameterBooleanKADef(true));
    EXPECT_FALSE(p.ExtractNextParameterBooleanKADef(true));
    EXPECT_TRUE(p.ExtractNextParameterBooleanKADef(false));
    // Any number above zero is true, so " 2" is, while -1 is false.
    EXPECT_TRUE(p.ExtractNextParameterBooleanKA());
    EXPECT_FALSE(p.ExtractNextParameterBooleanKA());
    // Past the end the field is empty: the default.
    EXPECT_TRUE(p.ExtractNextParameterBooleanKADef(true));
}

TEST(Tokenizer, Hex)
{
    // Digits need no prefix and may be of either case; an empty or invalid field gives 0.
    TExtractParameter p("1F,,ff,zz");
    EXPECT_EQ(p.ExtractNextParameterHexKA(), 31);
    EXPECT_EQ(p.ExtractNextParameterHexKA(), 0);
    EXPECT_EQ(p.ExtractNextParameterHexKA(), 255);
    EXPECT_EQ(p.ExtractNextParameterHexKA(), 0);
}

TEST(Tokenizer, RestDoesNotMoveAndParametersResets)
{
    TExtractParameter p("a,b,c");
    p.ExtractNextParameterStringKA();
    EXPECT_EQ(p.Rest(), "b,c");
    EXPECT_EQ(p.Rest(), "b,c");
    EXPECT_EQ(p.ExtractNextParameterStringKA(), "b");
    // Starts again at the beginning of the new text; the unread "c" is dropped. Parameters()
    // returns the full text however much has been read.
    p.SetParameters("x,y");
    EXPECT_EQ(p.ExtractNextParameterStringKA(), "x");
    EXPECT_EQ(p.Parameters(), "x,y");
}

} // namespace
