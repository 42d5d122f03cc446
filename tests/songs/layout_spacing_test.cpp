#include "tests/songs/layout_fixture.h"

#include <gtest/gtest.h>

using namespace layout_fixture;

namespace {

std::vector<int> lineStarts(HandSong &s)
{
    std::vector<int> r;
    for (int c = 0; c < s.SteuerStream()->Count(); ++c)
        if (s.st(c).NewLine.Now)
            r.push_back(c);
    return r;
}

} // namespace

// Eight columns of two-letter syllables, a bar line after column 4, on a
// picture 4000 wide; breaks at bar lines.
//
// Room of a column: the control stream gives at least xhalfnotedist 175 on
// each side; a syllable of two letters is XSpace + 2 x 194 = 582 wide, so at
// least 291 on each side. Column 1 shows the 4/4 signature: 2 x 175 x 2
// ("4" and its closing 0) = 700 more on the left, 175 + 700 = 875. The bar
// line after column 4 adds xnotedist 349 to its right (175 + 349 = 524), the
// bar line before column 5 the same to column 5's left.
//   column:  1    2    3    4    5    6    7    8
//   left:   875  291  291  291  524  291  291  291
//   right:  291  291  291  524  291  291  291  291
//
// Line breaking from x = 436: 1602, 2184, 2766, then column 4 (815) fits
// (2766 <= 4000 - 815) and gives 3581 with a bar-line candidate at 5;
// column 5 (815) does not fit (3581 > 3185): the line breaks at 5, and
// column 5 .. 8 end at 436 + 815 + 3 x 582 = 2997.
//
// Stretching of line 1 (natural end 3581, 419 to give to 4 columns, half a
// part to each side): S=1: 419/8 = 52.375 -> 52 left and right (a = 3685);
// S=2: 315/6 = 52.5 -> 52 (even) (a = 3789); S=3: 211/4 = 52.75 -> 53
// (a = 3895); S=4: 105/2 = 52.5 -> 52 (a = 3999), and the last 1 goes to
// column 4's right.
// The last line ends at 2997, more than half of 4000 ("auto"): S=5:
// 1003/8 -> 125 (a = 3247); S=6: 753/6 = 125.5 -> 126 (a = 3499); S=7:
// 501/4 -> 125 (a = 3749); S=8: 251/2 = 125.5 -> 126 on the left only (the
// last column has no right part), a = 3875, the rest 125 to its right.
TEST(SongLayoutSpacing, ColumnsBreaksAndStretching)
{
    HandSong song(8, {"Lo", "be", "den", "Herrn", "Lo", "be", "ihn", "nun"});
    for (int c : {3, 4, 7, 8}) // all syllables two letters wide
        song.syl(2, c).Str = "ab";
    song.st(4).Taktstrich.TsTyp = 1;
    TDimensions dims = narrowPage(4000);
    Layout l;
    l.run(song, dims);

    EXPECT_EQ(l.calc.XHalfNote, 174);
    EXPECT_EQ(l.calc.xnotedist, 349);
    EXPECT_EQ(l.calc.xhalfnotedist, 175);
    EXPECT_EQ(l.calc.ylinedist, 175);
    EXPECT_EQ(l.calc.ytonedist, 87);
    EXPECT_EQ(l.calc.TextDist, 466);
    EXPECT_EQ(lineStarts(song), (std::vector<int>{0, 5}));

    const int left[] = {0,         875 + 52,  291 + 52,  291 + 53, 291 + 52,
                        524 + 125, 291 + 126, 291 + 125, 291 + 126};
    const int right[] = {0,         291 + 52,  291 + 52,  291 + 53, 524 + 52 + 1,
                         291 + 125, 291 + 126, 291 + 125, 291 + 125};
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(song.st(c).xdistleft, left[c]) << c;
        EXPECT_EQ(song.st(c).xdistright, right[c]) << c;
    }
    EXPECT_EQ(song.st(0).NewLine.Xend, 4000);
    EXPECT_EQ(song.st(5).NewLine.Xend, 4000);
    // Every line fills the picture exactly.
    int32_t x = 436;
    for (int c = 1; c <= 4; ++c)
        x += song.st(c).xdistleft + song.st(c).xdistright;
    EXPECT_EQ(x, 4000);
    EXPECT_EQ(song.syl(2, 1).xdist, 388);
}

// The same song with "nein": the last line keeps its natural length.
TEST(SongLayoutSpacing, LastLineKeepsItsLengthOrIsStretched)
{
    struct Case {
        TLetzteZeile rule;
        int32_t width;
        int32_t lastEnd;
    };
    // One line of eight columns: 436 + 1166 + 7 x 582 = 5676.
    for (const Case c :
         {Case{TLetzteZeile::nein, 12000, 5676}, Case{TLetzteZeile::ja, 12000, 12000},
          Case{TLetzteZeile::auto_, 12000, 5676}, Case{TLetzteZeile::auto_, 11000, 11000}}) {
        HandSong song(8, std::vector<std::string>(8, "ab"));
        TDimensions dims = narrowPage(c.width);
        dims.Umbruch.LetzteZeile = c.rule;
        Layout l;
        l.run(song, dims);
        EXPECT_EQ(lineStarts(song), (std::vector<int>{0})) << c.width;
        EXPECT_EQ(song.st(0).NewLine.Xend, c.lastEnd) << int(c.rule) << " " << c.width;
    }
}

// A slur over columns 2..6 across the overflow point moves the break back to
// the last column after which a line may end; with no such column in the
// first line, the line breaks at the overflowing column and bit 256 is set.
TEST(SongLayoutSpacing, SlursMoveTheBreakBack)
{
    // Eight columns of 582 without bar lines: from 436, 1602 (column 1 is
    // 1166), 2184, 2766, 3348; column 5 does not fit in 3800 (3348 > 3218).
    struct Case {
        int from, to; // the slur
        TKriterium rule;
        std::vector<int> starts;
        bool noBreak; // diagnostic bit 256
    };
    const Case cases[] = {
        // After column 2 a line may end (column 3 starts the slur). The
        // second line from 436 holds columns 3..7 (3346); column 8 does not
        // fit and may follow column 7.
        {3, 6, TKriterium::note, {0, 3, 8}, false},
        // No column of the first line may end it: break at the overflow.
        {1, 8, TKriterium::takt, {0, 5}, true},
    };
    for (const Case &c : cases) {
        HandSong song(8, std::vector<std::string>(8, "ab"));
        song.note(c.from).BBow.Kind = tpStart;
        song.note(c.to).BBow.Kind = tpStop;
        TDimensions dims = narrowPage(3800);
        dims.Umbruch.Kriterium = c.rule;
        LiedDiagnose = 0;
        Layout l;
        l.run(song, dims);
        EXPECT_EQ(lineStarts(song), c.starts) << c.from;
        EXPECT_EQ((LiedDiagnose & LiedDiagnoseKeinUmbruch) != 0, c.noBreak) << c.from;
    }
}

// A phrase end ("/") followed within nine columns by a double bar line
// waits for that bar line.
TEST(SongLayoutSpacing, PhraseEndWaitsForTheDoubleBarLine)
{
    HandSong song(10, std::vector<std::string>(10, "ab"));
    song.syl(2, 2).Str = "ab/";
    song.st(3).Taktstrich.TsTyp = 2;
    song.st(6).Taktstrich.TsTyp = 1;
    TDimensions dims = narrowPage(5000);
    dims.Umbruch.Kriterium = TKriterium::abschnitt;
    Layout l;
    l.run(song, dims);
    // The bar line after column 3 gives column 3 524 on the right and
    // column 4 524 on the left (both 815 wide), the one after column 6 the
    // same for 6 and 7; "ab/" measures as "ab" (582).
    // From 436: 1602, 2184 (phrase end at 2, but a double bar line follows
    // at 3: wait), 2999 (bar line: T = 4; the double one: P = 4), 3814,
    // 4396; column 6 does not fit (4396 > 5000 - 815): break at P = 4.
    // From 436 again: 1251, 1833, 2648 (T = 7), 3463, 4045, 4627; column 10
    // does not fit (4627 > 4418): break at T = 7.
    EXPECT_EQ(lineStarts(song), (std::vector<int>{0, 4, 7}));
}

TEST(SongLayoutSpacing, RepeatSignsSplitAtALineEnd)
{
    HandSong song(8, std::vector<std::string>(8, "ab"));
    song.st(4).Taktstrich.TsTyp = 6; // end and start of a repeat
    song.note(4).Taktstrich.TsTyp = 6;
    TDimensions dims = narrowPage(4000);
    Layout l;
    l.run(song, dims);
    EXPECT_EQ(lineStarts(song), (std::vector<int>{0, 5}));
    EXPECT_EQ(song.st(4).Taktstrich.TsTyp, 4);
    EXPECT_EQ(song.st(5).TaktstrichDavor.TsTyp, 5);
    EXPECT_EQ(song.note(4).Taktstrich.TsTyp, 4);
    EXPECT_EQ(song.note(5).TaktstrichDavor.TsTyp, 5);
}

TEST(SongLayoutSpacing, JoinedItemsTakeHalfAHeadAndNoStretching)
{
    HandSong song(4, std::vector<std::string>(4, "ab"));
    song.note(3).ZusammenRuecken = true;
    TDimensions dims = narrowPage(12000);
    dims.Umbruch.LetzteZeile = TLetzteZeile::ja;
    Layout l;
    l.run(song, dims);
    // Column 2's right and column 3's left become XHalfNote 174; stretching
    // gives column 3 nothing on the left and column 2 nothing on the right.
    EXPECT_EQ(song.st(3).xdistleft, 174);
    EXPECT_EQ(song.st(2).xdistright, 174);
}

TEST(SongLayoutSpacing, KeyRoomOnlyWhenTheKeyChanges)
{
    HandSong song(4, std::vector<std::string>(4, "ab"));
    for (int c = 0; c <= 4; ++c)
        song.st(c).Tonart = 8; // G major
    song.st(3).NeueTonart = true;
    song.st(4).Tonart = 9;
    song.st(4).NeueTonart = true;
    TDimensions dims = narrowPage(12000);
    dims.Umbruch.LetzteZeile = TLetzteZeile::nein;
    Layout l;
    l.run(song, dims);
    EXPECT_EQ(song.st(3).xdistleft, 291);
    // One sharp more: (1 + 2) x 175 on top of the control stream's 175.
    EXPECT_EQ(song.st(4).xdistleft, 175 + 3 * 175);
}

// Songs with nothing to lay out still come through: no columns, no staff,
// an empty verse.
TEST(SongLayoutSpacing, EmptySongs)
{
    {
        HandSong song(0);
        TDimensions dims = narrowPage(4000);
        Layout l;
        l.run(song, dims);
        EXPECT_TRUE(song.st(0).NewLine.Now);
        EXPECT_EQ(l.calc.GDI->ObjektZaehler, 0);
    }
    {
        HandSong song(3);
        song.Streams[1].reset(); // no note stream at all
        song.SetzeSpezialstreams();
        TDimensions dims = narrowPage(4000);
        Layout l;
        l.run(song, dims);
        EXPECT_EQ(lineStarts(song), (std::vector<int>{0}));
    }
    {
        HandSong song(3);
        song.Streams[2] = std::make_unique<TTextstream>(); // not even item 0
        static_cast<TTextstream *>(song.Streams[2].get())->NachNoten = true;
        song.SetzeSpezialstreams();
        TDimensions dims = narrowPage(4000);
        Layout l;
        l.run(song, dims);
        EXPECT_EQ(l.calc.GDI->ObjektZaehler, 0);
    }
}
