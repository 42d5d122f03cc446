/*
 * Checks the rules that turn internal chapter numbers into printed labels and back, and those that
 * tidy the lines of a table of contents. The label tests run tables in both directions, because a
 * label can belong to two internal chapters and then needs the verse to decide. The contents tests
 * feed short texts to functions that return a new value or change their argument in place.
 */
#include "textengine/references/label_rules.h"
#include "core/vocabulary/last_error.h"

#include <gtest/gtest.h>

namespace {

// Slot 3 and book 7 are fixed, so comparing whole passages also proves that a correction leaves
// them alone.
TStelle st(int k, int v) { return TStelle::Create(3, 7, uint8_t(k), uint8_t(v)); }

TEST(ChapterLabels, PartsBothWays)
{
    // Internal chapters 1, 2 and 3 carry the labels 3, 13 and 14; others have none.
    const char *labels[] = {"", "3", "13", "14", "", ""};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(HoleTeilKapitelNr(st(k, 1)), QByteArray(labels[k])) << k;
    // The way back accepts the label or 201 to 203, so 13 and 202 both give 2. 255 stays as it is,
    // and numbers without a chapter become 254.
    struct Row {
        int in, out;
    } rows[] = {{3, 1},   {201, 1},   {13, 2},  {202, 2}, {14, 3},
                {203, 3}, {255, 255}, {1, 254}, {0, 254}, {204, 254}};
    for (const Row &r : rows) {
        TStelle s = st(r.in, 5);
        TeilKapitelKorrigieren(s);
        EXPECT_EQ(s, st(r.out, 5)) << r.in;
    }
}

TEST(ChapterLabels, LetterAndNumberLabels)
{
    // Indexed by internal chapter, 0 to 18. The labels 3 and 8 occur twice, at 4 and 6 and at 13
    // and 15.
    const char *labels[] = {"0", "A", "1", "2", "3", "B", "3", "4",  "C", "D",
                            "5", "6", "7", "8", "E", "8", "9", "10", "F"};
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ(HoleKapitelKennung(st(k, 1)), QByteArray(labels[k])) << k;
    EXPECT_EQ(HoleKapitelKennung(st(19, 1)), QByteArray());
    EXPECT_EQ(HoleKapitelKennung(st(255, 1)), QByteArray());
    EXPECT_EQ(HoleKapitelKennung(st(4, 1)), HoleKapitelKennung(st(6, 1)));

    // For the split chapters the verse decides: 3,13 stays in the first part as 4,13, while 3,14
    // becomes 6,1. Chapter 8 splits after verse 12, so 8,13 becomes 15,1. Verse 255 goes to the
    // first part unchanged, and verse 0 gives chapter 254.
    struct Row {
        int k, v, k2, v2;
    } rows[] = {
        {0, 4, 0, 4},      {1, 4, 2, 4},     {2, 4, 3, 4},     {3, 1, 4, 1},    {3, 13, 4, 13},
        {3, 14, 6, 1},     {3, 254, 6, 241}, {3, 255, 4, 255}, {3, 0, 254, 0},  {4, 2, 7, 2},
        {5, 2, 10, 2},     {6, 2, 11, 2},    {7, 2, 12, 2},    {8, 12, 13, 12}, {8, 13, 15, 1},
        {8, 255, 13, 255}, {8, 0, 254, 0},   {9, 1, 16, 1},    {10, 1, 17, 1},  {201, 1, 1, 1},
        {202, 1, 5, 1},    {203, 1, 8, 1},   {204, 1, 9, 1},   {205, 1, 14, 1}, {206, 1, 18, 1},
        {255, 9, 255, 9},  {11, 1, 254, 1},  {207, 1, 254, 1},
    };
    for (const Row &r : rows) {
        TStelle s = st(r.k, r.v);
        KapitelKennungKorrigieren(s);
        EXPECT_EQ(s, st(r.k2, r.v2)) << r.k << "," << r.v;
    }
    // A label maps back to the internal chapter that gave it.
    for (int k = 0; k < 19; ++k) {
        const QByteArray l = HoleKapitelKennung(st(k, 1));
        if (l == "3" || l == "8")
            continue; // split chapters: checked above
        int nr = 0;
        // Lettered chapters are entered as 201 upwards, so "C" becomes 203 and leads back to
        // internal chapter 8.
        if (l.size() == 1 && l[0] >= 'A' && l[0] <= 'F')
            nr = 201 + (l[0] - 'A');
        else
            nr = l.toInt();
        TStelle s = st(nr, 1);
        KapitelKennungKorrigieren(s);
        EXPECT_EQ(s.K, k) << l.constData();
    }
}

TEST(ChapterLabels, TestamentKurz)
{
    LoescheFehler();
    EXPECT_EQ(HoleTestamentKurz(0, false), QByteArray("NT"));
    for (uint8_t n : {1, 2, 3})
        EXPECT_EQ(HoleTestamentKurz(n, true), QByteArray("-"));
    // Checked before the next call, since 4 is out of range and sets error 12.
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(HoleTestamentKurz(4, false), QByteArray());
    EXPECT_EQ(HoleFehler(), 12);
    LoescheFehler();
}

// Only a closing bracket at the end triggers a change. If the text also begins with a bracket,
// just the two outer characters go, without matching pairs: "(a) b (c)" becomes "a) b (c".
// Otherwise the last bracketed part is cut and the blank before it stays.
TEST(ContentsRules, KlammernEntfernen)
{
    struct Row {
        const char *in, *out;
    } rows[] = {
        {"(Kapitel 3)", "Kapitel 3"},
        {"Psalm 3 (Bußpsalm)", "Psalm 3 "},
        {"  (a)  ", "a"},
        {"()", ""},
        {"(", "("},
        {"(a) b (c)", "a) b (c"},
        {"a (b) c", "a (b) c"},
        {"Text", "Text"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(KlammernEntfernen(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

// A sign makes the number relative to n, so "+2" turns 5 into 7; without one it replaces n. Text
// that is no number counts as 0.
TEST(ContentsRules, RelativWert)
{
    struct Row {
        const char *s;
        int n, out;
    } rows[] = {{"+2", 5, 7}, {"-1", 5, 4}, {"9", 5, 9}, {"x", 5, 0}, {"+", 5, 5}, {" +3", 1, 4}};
    for (const Row &r : rows) {
        int32_t n = r.n;
        RelativWert(QString::fromLatin1(r.s), n);
        EXPECT_EQ(n, r.out) << r.s;
    }
}

// A line may be at most one level deeper than the line before it: depths 0, 3, 1 become 0, 1, 1.
// Backspace characters count as indent too, and four of them after depth 2 shrink to three.
TEST(ContentsRules, IndentsNormalised)
{
    QStringList z = {QStringLiteral("A|1"), QStringLiteral("   B|2"), QStringLiteral(" C|3")};
    inhEinrueckungenNormieren(z);
    EXPECT_EQ(z,
              (QStringList{QStringLiteral("A|1"), QStringLiteral(" B|2"), QStringLiteral(" C|3")}));

    z = {QStringLiteral("A"), QStringLiteral(" B"), QStringLiteral("  C"),
         QStringLiteral("\b\b\b\bD"), QStringLiteral("E")};
    inhEinrueckungenNormieren(z);
    EXPECT_EQ(z, (QStringList{QStringLiteral("A"), QStringLiteral(" B"), QStringLiteral("  C"),
                              QStringLiteral("\b\b\bD"), QStringLiteral("E")}));
}

} // namespace
