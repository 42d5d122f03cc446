// The book groups, the stored choice and the range text of the book choice.
#include "search/book_choice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Real names exist for books 1 to 6 only. Others become B plus the number, so an expected text
// such as B41 shows which book was meant.
QString name(int b)
{
    static const std::map<int, QString> namen = {
        {1, QStringLiteral("1. Mose")}, {2, QStringLiteral("2. Mose")},
        {3, QStringLiteral("3. Mose")}, {4, QStringLiteral("4. Mose")},
        {5, QStringLiteral("5. Mose")}, {6, QStringLiteral("Jos")}};
    const auto it = namen.find(b);
    return it != namen.end() ? it->second : QStringLiteral("B%1").arg(b);
}

TEST(BookChoice, GroupTableRows)
{
    // Books that share exactly the same set of group flags.
    struct Zeile {
        std::vector<int> Buecher;
        uint16_t Gruppen;
    };
    // The comparison is for equality, so a flag too many fails as well as one missing: book 5
    // differs from books 1 to 4 just by bgDTRG. The last row holds numbers that belong to no
    // group.
    const Zeile zeilen[] = {
        {{1, 2, 3, 4}, bgAT | bgTora | bgGeschi},
        {{5}, bgAT | bgTora | bgGeschi | bgDTRG},
        {{6, 7, 9, 10, 11, 12}, bgAT | bgVordere | bgGeschi | bgDTRG},
        {{8, 13, 14, 15, 16, 17}, bgAT | bgSchrift | bgGeschi},
        {{18, 19, 20, 21, 22}, bgAT | bgSchrift | bgPs},
        {{23, 24, 26, 28, 30, 39}, bgAT | bgHintere | bgProph},
        {{25, 27}, bgAT | bgSchrift | bgProph},
        {{40, 42, 45, 46}, bgApo | bgGeschi},
        {{41, 43}, bgApo | bgPs},
        {{44}, bgApo | bgProph},
        {{47, 48, 49, 83, 90, 94}, bgApo},
        {{50, 51, 52, 53}, bgNT | bgEV},
        {{54, 76, 78}, bgNT},
        {{55, 56, 57, 58, 60, 62, 67}, bgNT | bgBrief | bgPaul},
        {{59, 61, 63, 64, 65, 66}, bgNT | bgBrief | bgDeuter},
        {{68, 70, 75}, bgNT | bgBrief | bgKath},
        {{79}, bgAT},
        {{0, 77, 80, 81, 82, 95, 96}, 0},
    };
    for (const Zeile &z : zeilen)
        for (int b : z.Buecher)
            EXPECT_EQ(kBuchGruppen[size_t(b)], z.Gruppen) << b;
}

TEST(BookChoice, StoredChoiceIsPaddedAndReadByPosition)
{
    // Positions count from 1: in "101" the first and third are set and the second is not. The rest
    // is padded up to the fixed length and reads as not set.
    QString c = BuchCheckAusEinstellung(QStringLiteral("101"));
    EXPECT_EQ(c.size(), kBuchCheckLaenge);
    EXPECT_TRUE(BuchCheckGesetzt(c, 1));
    EXPECT_FALSE(BuchCheckGesetzt(c, 2));
    EXPECT_TRUE(BuchCheckGesetzt(c, 3));
    EXPECT_FALSE(BuchCheckGesetzt(c, 215));
    BuchCheckSetzen(c, 215, true);
    EXPECT_TRUE(BuchCheckGesetzt(c, 215));
    // Nothing past the string.
    BuchCheckSetzen(c, 216, true);
    // A position past the end is ignored instead of making the string longer.
    EXPECT_EQ(c.size(), kBuchCheckLaenge);
    // Position 0 lies before the first character and reads as not set.
    EXPECT_FALSE(BuchCheckGesetzt(c, 0));
}

// Table index plus 201 gives the stored position: 7 to 10 belong to 208 to 211, and 11 to 15 to
// 212 to 216. The two blocks are swapped in the values, and the first and last entry of each is
// checked.
TEST(BookChoice, GroupPositionsFollowTheStoredOrder)
{
    // 208..211 are the special groups, 212..216 the Christian Bible's.
    EXPECT_EQ(kGruppenPositionen[7], 12);
    EXPECT_EQ(kGruppenPositionen[10], 15);
    EXPECT_EQ(kGruppenPositionen[11], 7);
    EXPECT_EQ(kGruppenPositionen[15], 11);
}

TEST(BookChoice, RangeTextJoinsRunsAndSingleBooks)
{
    // Consecutive numbers collapse into first and last name joined by a hyphen, and separate runs
    // are joined by a semicolon. In the next case 1 and 2 form a run, while 4 stands alone.
    EXPECT_EQ(BereichsangabeAusBuechern({1, 2, 3, 4, 5}, name), QStringLiteral("1. Mose-5. Mose"));
    EXPECT_EQ(BereichsangabeAusBuechern({1, 2, 4}, name),
              QStringLiteral("1. Mose-2. Mose;4. Mose"));
    EXPECT_EQ(BereichsangabeAusBuechern({6}, name), QStringLiteral("Jos"));
    EXPECT_EQ(BereichsangabeAusBuechern({}, name), QString());
}

TEST(BookChoice, MoreThanFortyBooksLoseTheirFirstPoint)
{
    std::vector<int> b;
    for (int i = 1; i <= 41; ++i)
        b.push_back(i);
    // With 41 books the first full stop of the text is removed, turning "1. Mose" into "1 Mose".
    EXPECT_EQ(BereichsangabeAusBuechern(b, name), QStringLiteral("1 Mose-B41"));
    // Exactly 40 books remain, which is still within the limit, so the full stop stays.
    b.pop_back();
    EXPECT_EQ(BereichsangabeAusBuechern(b, name), QStringLiteral("1. Mose-B40"));
}

TEST(BookChoice, AlphabeticalNamesSortUnderTheirFirstLetter)
{
    int n = 0;
    // The leading count "1. " moves behind the name, and its length, 3, is reported through the
    // pointer. The label function needs that length to move the same three characters back to the
    // front.
    EXPECT_EQ(AlphabetischerName(QStringLiteral("1. Mose"), &n), QStringLiteral("Mose1. "));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(AlphabetischeBeschriftung(QStringLiteral("Mose1. "), n), QStringLiteral("1. Mose"));
    // A name without a count stays as it is, and the length may be left out.
    EXPECT_EQ(AlphabetischerName(QStringLiteral("Joh")), QStringLiteral("Joh"));
    // Two names that differ only in the count stand together.
    EXPECT_LT(AlphabetischerName(QStringLiteral("1. Kor")),
              AlphabetischerName(QStringLiteral("Mal")));
    EXPECT_LT(AlphabetischerName(QStringLiteral("2. Kor")),
              AlphabetischerName(QStringLiteral("Mal")));
}

TEST(BookChoice, BoxAreasOfAnEditionOrder)
{
    const TBuchBoxBereiche b = BuchBoxBereiche(39, 0, false);
    // The divisions drop the remainder: 12 * (0 + 3 + 2) gives 60, so each area starts on a
    // multiple of 12.
    EXPECT_EQ(b.NtStart, 12 * (0 / 12 + 39 / 12 + 2));
    EXPECT_EQ(b.NtLabelLeft, 5 * 78 + 10);
    // Without apocryphal books there is no such area, which is shown by -1.
    EXPECT_EQ(b.ApoStart, -1);
    const TBuchBoxBereiche a = BuchBoxBereiche(39, 15, true);
    EXPECT_EQ(a.ApoStart, 12 * (39 / 12 + 1));
    EXPECT_EQ(a.ApoLabelLeft, 3 * 78 + 88);
    // The 15 additional books push this start from 60 to 72, since 15 / 12 adds one more block of
    // 12.
    EXPECT_EQ(a.NtStart, 12 * 6);
    // With 12 boxes to a column, index 13 is the second box of the second column: 10 + 78 gives 88
    // from the left, and 35 + 18 gives 53 from the top.
    const TBoxRect r = BuchBoxRect(13);
    EXPECT_EQ(r.Left, 88);
    EXPECT_EQ(r.Top, 18 + 35);
}

} // namespace
