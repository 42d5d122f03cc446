#include "tests/songs/layout_fixture.h"

#include <gtest/gtest.h>

using namespace layout_fixture;

namespace {

std::unique_ptr<HandSong> twoLineSong()
{
    auto song = std::make_unique<HandSong>(8, std::vector<std::string>(8, "ab"));
    song->st(4).Taktstrich.TsTyp = 1;
    return song;
}

} // namespace

// The song of two lines (columns 1..4 and 5..8) with one verse. A quarter
// note on the middle line (position -1, step 4) needs no room above the
// staff: RaumOben is -(step of position 0 = 3) x 87 < 0, so 0, and the staff
// takes its least 4 steps, 348. Below: its stem goes down (head not below
// the middle line), so the lowest extent is position -1 - 8 = -9, step 12,
// 12 x 87 = 1044, which is also the least room under a staff.
//   system 1: staff top 0 + 348 = 348; verse line 348 + 1044 = 1392
//             (TextabstandOben 100 adds nothing); then TextabstandUnten
//             100 % of 466 and Zwischensystem 466: 1392 + 466 + 466 = 2324.
//   system 2: staff top 2324 + 348 = 2672; verse 3716; end 3716 + 932 = 4648.
// With HoeheFix off the picture is 4648 high (no border).
TEST(SongLayoutSystems, StavesAndVersesStackedByHand)
{
    auto owned = twoLineSong();
    HandSong &song = *owned;
    TDimensions dims = narrowPage(4000);
    Layout l;
    l.run(song, dims);
    ASSERT_TRUE(song.st(5).NewLine.Now);
    EXPECT_TRUE(song.note(0).NewLine.Now);
    EXPECT_EQ(song.note(0).NewLine.Ynow, 348);
    EXPECT_EQ(song.note(0).NewLine.Xnow, 0);
    EXPECT_EQ(song.syl(2, 0).NewLine.Ynow, 1392);
    EXPECT_TRUE(song.note(5).NewLine.Now);
    EXPECT_EQ(song.note(5).NewLine.Ynow, 2672);
    EXPECT_EQ(song.syl(2, 5).NewLine.Ynow, 3716);
    EXPECT_EQ(song.note(5).NewLine.YStaveDist, 0);
    EXPECT_EQ(dims.YSize, 4648);
    EXPECT_EQ(dims.XWidthNetto, 4000);
}

// Spacings in percent of the verse line step: two verses, 50 % between
// them, 150 % below the last, 200 % between systems, 60 % above the first.
TEST(SongLayoutSystems, VerseSpacingsInPercent)
{
    auto owned = twoLineSong();
    HandSong &song = *owned;
    song.addVerse(std::vector<std::string>(8, "cd"));
    TDimensions dims = narrowPage(4000);
    dims.Zwischenstrophen = 50;
    dims.TextabstandUnten = 150;
    dims.Zwischensystem = 200;
    dims.TextabstandOben = 60;
    Layout l;
    l.run(song, dims);
    // Staff top 348, below it 1044: 1392; (60 - 100) % of 466 = -186.4 -> -186.
    EXPECT_EQ(song.syl(2, 0).NewLine.Ynow, 1392 - 186);
    // 50 % of 466 = 233.
    EXPECT_EQ(song.syl(3, 0).NewLine.Ynow, 1206 + 233);
    // 150 % = 699, 200 % = 932: 1439 + 699 + 932 = 3070; staff top + 348.
    EXPECT_EQ(song.note(5).NewLine.Ynow, 3070 + 348);
}

// The title, in font 4 (16 pt: 564 high, 282 per character), wraps at its
// last blank before the overflow: "Ein neues Lied" (14 characters, 3948)
// fits in 4000, the blank after it overflows and becomes the break mark.
// Each line steps 1.2 x 564 = 676.8 -> 677.
TEST(SongLayoutSystems, TitleWrapsAtTheLastBlank)
{
    struct Case {
        const char *title;
        int mark; // index of the break mark, -1 none
    };
    for (const Case c :
         {Case{"Ein neues Lied wir heben an", 14}, Case{"Abcdefghijklmnopqrstuvwxyz", -1}}) {
        auto owned = twoLineSong();
        HandSong &song = *owned;
        song.Titel = c.title;
        TDimensions dims = narrowPage(4000);
        dims.LiedSchrift[4].IstEin = true;
        Layout l;
        l.run(song, dims);
        EXPECT_EQ(dims.yVor[4], 0);
        EXPECT_EQ(dims.yHoehe[4], 677);
        // Two line steps either way: one per overflow, one for the end.
        EXPECT_EQ(dims.yNach[4], 1354) << c.title;
        EXPECT_EQ(l.calc.yNachTitel, 1354);
        for (std::size_t i = 0; i < song.Titel.size(); ++i)
            EXPECT_EQ(song.Titel[i] == char(182), int(i) == c.mark) << c.title << " " << i;
        // The staves begin below the title.
        EXPECT_EQ(song.note(0).NewLine.Ynow, 1354 + 348);
    }
}

TEST(SongLayoutSystems, TitleOfAFontNotShownTakesNoRoom)
{
    auto owned = twoLineSong();
    HandSong &song = *owned;
    song.Titel = "Titel";
    TDimensions dims = narrowPage(4000);
    dims.LiedSchrift[4].IstEin = false;
    Layout l;
    l.run(song, dims);
    EXPECT_EQ(song.note(0).NewLine.Ynow, 348);
}

// Without verses: the staff, its room below and Zwischensystem only.
TEST(SongLayoutSystems, SongWithoutVerses)
{
    HandSong song(8);
    song.st(4).Taktstrich.TsTyp = 1;
    TDimensions dims = narrowPage(4000);
    Layout l;
    l.run(song, dims);
    EXPECT_EQ(song.note(0).NewLine.Ynow, 348);
    const int second = [&] {
        for (int c = 1; c <= 8; ++c)
            if (song.st(c).NewLine.Now)
                return c;
        return 0;
    }();
    ASSERT_GT(second, 0);
    EXPECT_EQ(song.note(second).NewLine.Ynow, 348 + 1044 + 466 + 348);
}

// Room above for a slur and a high note: a note at position 6 (step -3)
// with its stem up reaches position 14; with the slur mark 18: step -15,
// 15 x 87 = 1305 above the staff.
TEST(SongLayoutSystems, RoomAboveHighNotes)
{
    HandSong song(4, std::vector<std::string>(4, "ab"));
    song.note(2).Note[0].TonHoehe = 6;
    song.note(2).ExplHals = 1;
    song.note(2).BBow.Kind = tpSingle;
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    EXPECT_EQ(song.note(0).NewLine.Ynow, 1305);
}

// A verse after a "~" verse without a syllable of its own at a column is
// printed midway between the two verse lines.
TEST(SongLayoutSystems, SharedSyllableMidway)
{
    HandSong song(4, std::vector<std::string>(4, "ab"));
    song.addVerse({"cd", "~", "cd", "cd"});
    song.syl(2, 2).Str = "~";
    song.syl(3, 2).Str = "ef";
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    const int32_t y1 = song.syl(2, 0).NewLine.Ynow;
    const int32_t y2 = song.syl(3, 0).NewLine.Ynow;
    EXPECT_EQ(y2 - y1, 466);
    EXPECT_EQ(song.syl(3, 2).ypos, y1 + 233);
    EXPECT_EQ(song.syl(2, 1).ypos, y1);
    EXPECT_EQ(song.syl(3, 1).ypos, y2);
}

// Verses after the music: words placed line by line; "<nl>" starts a new
// line with the following word.
TEST(SongLayoutSystems, VersesAfterTheMusic)
{
    auto owned = twoLineSong();
    HandSong &song = *owned;
    song.addVerse({"2.", "Er<nl>", "hat", "uns"}, true);
    TDimensions dims = narrowPage(4000);
    Layout l;
    l.run(song, dims);
    TTextstream *after = song.TextStreamIn(3);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Item(2)->xdist, 6 * 194); // "<nl>" is no measuring tag
    EXPECT_TRUE(after->Item(0)->NewLine.Now);
    EXPECT_TRUE(after->Item(3)->NewLine.Now);
    EXPECT_FALSE(after->Item(4)->NewLine.Now);
}
