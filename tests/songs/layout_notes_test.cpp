#include "tests/songs/layout_fixture.h"

#include <gtest/gtest.h>

using namespace layout_fixture;

namespace {

// Two beamed notes, the first of the given value, the second an eighth one
// step lower.
std::unique_ptr<HandSong> beamedPair(uint8_t firstValue)
{
    auto song = std::make_unique<HandSong>(4);
    song->note(1).NotenLaenge = firstValue;
    song->note(2).NotenLaenge = 3;
    song->note(2).Note[0].TonHoehe = -2;
    song->note(1).Bars.Kind = tpStart;
    song->note(2).Bars.Kind = tpStop;
    return song;
}

// Three beamed eighths at the given positions.
std::unique_ptr<HandSong> beamedTriple(int32_t first, int32_t middle, int32_t last)
{
    auto song = std::make_unique<HandSong>(4);
    const int32_t heads[] = {first, middle, last};
    for (int c = 1; c <= 3; ++c) {
        song->note(c).NotenLaenge = 3;
        song->note(c).Note[0].TonHoehe = heads[c - 1];
    }
    song->note(1).Bars.Kind = tpStart;
    song->note(2).Bars.Kind = tpMiddle;
    song->note(3).Bars.Kind = tpStop;
    return song;
}

// What drawing the beam of column `col` at x on a staff at 2000 draws.
std::vector<RecordingSurface::Call> beamCalls(Layout &l, HandSong &song, int col, int32_t x)
{
    l.surface.calls.clear();
    TLiededitDrawCalc &c = l.calc;
    c.GDI->DrawBegin(c.penwidth);
    c.xnow = x;
    c.ynow = 2000;
    c.ZustandSpalte(1, col);
    c.BalkenZeichnen(song.note(col), &song.note(col - 1), &song.note(col + 1));
    c.GDI->DrawEnd();
    return l.surface.calls;
}

} // namespace

// The songs below have no verse and fit one line of 12000 without being
// stretched (436 + 1050 + 3 x 350 = 2536 is below half the width): columns
// are 175 + 175 apart, so the distance from one column to the next is 350.

// Two eighths on the middle line (position -1) and one step below: no head
// above the middle, one below, so the stems go up. Stem x offset g =
// XHalfNote - Round(1.5 x pen 17) = 174 - 26 = 148. Stem tips 7 steps up:
// position 6 (step -3, y -261) and position 5 (step -2, y -174); the slope
// is 87 / 350, and no stem is short, so the beam runs from tip to tip.
TEST(SongLayoutNotes, BeamOverTwoEighths)
{
    auto owned = beamedPair(3);
    HandSong &song = *owned;
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    const TBar &a = song.note(1).Bars, &b = song.note(2).Bars;
    EXPECT_EQ(song.note(1).ExplHals, 1);
    EXPECT_EQ(song.note(2).ExplHals, 1);
    EXPECT_EQ(a.XPos, 148);
    EXPECT_EQ(a.YPos, -261);
    EXPECT_EQ(a.X2Pos, 498);
    EXPECT_EQ(a.Y2Pos, -174);
    EXPECT_EQ(b.XPos, 148);
    EXPECT_EQ(b.YPos, -174);
}

// A high note in the middle of a beamed group would get a short stem: the
// whole beam moves up to its tip (position 4 + 7 = 11, step -8, y -696).
TEST(SongLayoutNotes, BeamShiftedForTheShortestStem)
{
    auto owned = beamedTriple(-2, 4, -2);
    HandSong &song = *owned;
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(song.note(c).ExplHals, 1) << c;
        EXPECT_EQ(song.note(c).Bars.YPos, -696) << c;
        EXPECT_EQ(song.note(c).Bars.Y2Pos, -696) << c;
    }
}

// A tuplet over low notes in voice 1: the highest extent is position
// -6 + 8 = 2, but a bracket lies at least at position 6 (step -3).
TEST(SongLayoutNotes, TupletBracketAboveLowNotes)
{
    HandSong song(4);
    song.NotenStreamIn(1)->Stimme = 1;
    for (int c = 1; c <= 3; ++c) {
        song.note(c).Note[0].TonHoehe = -6;
        song.note(c).NIole.Klammer = true;
    }
    song.note(1).NIole.Kind = tpStart;
    song.note(2).NIole.Kind = tpMiddle;
    song.note(3).NIole.Kind = tpStop;
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    const TNIole &n = song.note(1).NIole;
    EXPECT_EQ(n.dir, 1);
    EXPECT_EQ(n.YPos, -261);
    EXPECT_EQ(n.Y2Pos, -261);
    EXPECT_EQ(n.XPos, -174);
    EXPECT_EQ(n.X2Pos, 2 * 174 + 700);
}

// A tie from a note on the middle line: over the head (position 0, step 3,
// 261, less a quarter step 21), to the next note 350 further.
TEST(SongLayoutNotes, TieEnds)
{
    HandSong song(4);
    song.note(1).HBow.Kind = 1;
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    const THBowData &h = song.note(1).HBow;
    EXPECT_EQ(h.HXYPosStart.Dir, 1);
    EXPECT_EQ(h.HXYPosStart.YHPos, 240);
    EXPECT_EQ(h.HXYPosStart.XHPos, 0);
    EXPECT_EQ(h.HXYPosStop.XHPos, 350);
    EXPECT_EQ(h.HXYPosStop.Dir, 1);
}

// A slur between two notes below the middle line goes above them.
TEST(SongLayoutNotes, SlurSide)
{
    HandSong song(4);
    for (int c = 1; c <= 3; ++c)
        song.note(c).Note[0].TonHoehe = -4;
    song.note(1).BBow.Kind = tpStart;
    song.note(3).BBow.Kind = tpStop;
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    EXPECT_EQ(song.note(1).BBow.YCPosCalc, 1); // above
    EXPECT_EQ(song.note(3).BBow.XPosCalc, 700);
}

// A courtesy accidental is kept only on the first head of its class after a
// line break and before the next bar line.
TEST(SongLayoutNotes, CourtesyAccidentalsAfterLineBreaks)
{
    HandSong song(8, std::vector<std::string>(8, "ab"));
    song.st(4).Taktstrich.TsTyp = 1; // lines 1..4 and 5..8
    for (int c : {2, 6, 7})
        song.note(c).ErinnerungsVorz = true;
    TDimensions dims = narrowPage(4000);
    Layout l;
    l.run(song, dims);
    ASSERT_TRUE(song.st(5).NewLine.Now);
    EXPECT_FALSE(song.note(2).ErinnerungsVorz); // no break before it
    EXPECT_TRUE(song.note(6).ErinnerungsVorz);
    EXPECT_FALSE(song.note(7).ErinnerungsVorz); // its class was marked already
}

// A four-verse hymn with chords fills several lines and stays on one page.
TEST(SongLayoutNotes, HymnOnOnePage)
{
    auto song = hymn(12, 4, true);
    TDimensions dims;
    dims.InitDimensions(false);
    dims.HoeheFix = false;
    for (int n = 1; n <= kLiedSchriften; ++n)
        dims.LiedSchrift[n].IstEin = true;
    song->Titel = "Lobet den Herren";
    Layout l;
    l.run(*song, dims);
    std::vector<int> starts;
    for (int c = 0; c < song->SteuerStream()->Count(); ++c)
        if (song->st(c).NewLine.Now)
            starts.push_back(c);
    EXPECT_GT(starts.size(), 2u);
    EXPECT_GT(dims.YSize, 5000);
    EXPECT_LE(dims.YSize, 27600);
    // Every line but the last fills the picture.
    for (std::size_t k = 0; k + 1 < starts.size(); ++k)
        EXPECT_EQ(song->st(starts[k]).NewLine.Xend, 18000) << starts[k];
    EXPECT_EQ(l.calc.GDI->ObjektZaehler, 0);
}

// Drawing the beamed eighths above at column 1000 on a staff at 2000: the
// up stem stands Round(0.65 x 17) = 11 to the right, from the beam down to
// the head (step 4, 2348) less Round(0.33 x 87) = 29; one beam of a step's
// height to the next stem.
TEST(SongLayoutNotes, DrawingBeamsAndStubs)
{
    for (bool sixteenth : {false, true}) {
        auto owned = beamedPair(sixteenth ? 4 : 3);
        HandSong &song = *owned;
        TDimensions dims = narrowPage(12000);
        Layout l;
        l.run(song, dims);
        std::vector<RecordingSurface::Call> lines, bars;
        for (const auto &call : beamCalls(l, song, 1, 1000))
            (call.kind == RecordingSurface::Call::Line ? lines : bars).push_back(call);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points[0], (TGdiPoint{1159, 2000 - 261}));
        EXPECT_EQ(lines[0].points[1], (TGdiPoint{1159, 2348 - 29}));
        ASSERT_EQ(bars.size(), sixteenth ? 2u : 1u);
        EXPECT_EQ(bars[0].points,
                  (std::vector<TGdiPoint>{{1159, 1739}, {1509, 1826}, {1509, 1913}, {1159, 1826}}));
        if (sixteenth) {
            // The second beam is a stub of two half heads to the right,
            // 0.75 staff spaces (131) lower, along the slope 87 / 350.
            const auto &p = bars[1].points;
            EXPECT_EQ(p[0], (TGdiPoint{1159, 1739 + 131}));
            EXPECT_EQ(p[1], (TGdiPoint{1159 + 348, 1739 + 131 + 87}));
        }
        EXPECT_EQ(l.calc.GDI->ObjektZaehler, 0);
    }
}

// An eighth rest between two eighths under one beam: its part of the beam
// continues the first note's part on the same side of the beam line, below
// it for stems up (columns 350 apart, stem offset 148 + Round(0.65 x 17)).
TEST(SongLayoutNotes, RestUnderABeamKeepsTheBeamStraight)
{
    auto owned = beamedTriple(-2, -2, -2);
    HandSong &song = *owned;
    song.note(2).NotenAnzahl = 0;
    TDimensions dims = narrowPage(12000);
    Layout l;
    l.run(song, dims);
    std::vector<std::vector<TGdiPoint>> beams;
    for (int col = 1; col <= 2; ++col) {
        for (const auto &call : beamCalls(l, song, col, 1000 + 350 * (col - 1)))
            if (call.kind == RecordingSurface::Call::Polygon)
                beams.push_back(call.points);
    }
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_EQ(beams[0],
              (std::vector<TGdiPoint>{{1159, 1826}, {1509, 1826}, {1509, 1913}, {1159, 1913}}));
    EXPECT_EQ(beams[1],
              (std::vector<TGdiPoint>{{1509, 1826}, {1859, 1826}, {1859, 1913}, {1509, 1913}}));
}

TEST(SongLayoutNotes, DrawingATuplet)
{
    Renderer r;
    HandSong &song = r.song;
    TLiededitDrawCalc &calc = r.calc;
    RecordingSurface &surface = r.surface;
    calc.GDI->DrawBegin(calc.penwidth);
    TNotenItem it = song.note(1);
    it.NIole.number = "3";
    it.NIole.Klammer = true;
    it.NIole.dir = 1;
    it.NIole.XPos = -174;
    it.NIole.X2Pos = 1048;
    it.NIole.YPos = it.NIole.Y2Pos = -261;
    calc.xnow = 1000;
    calc.ynow = 2000;
    calc.IoleZeichnen(it);
    calc.GDI->DrawEnd();
    std::vector<RecordingSurface::Call> lines, texts;
    for (const auto &call : surface.calls)
        (call.kind == RecordingSurface::Call::Line ? lines : texts).push_back(call);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points[0], (TGdiPoint{826, 1739 + 175}));
    EXPECT_EQ(lines[1].points[1], (TGdiPoint{2048, 1739}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "\xF9"); // the digit 3 as notation glyph 249
    EXPECT_EQ(texts[0].face, "capella");
    EXPECT_EQ(texts[0].points[0], (TGdiPoint{1000 + 437, 1739 - 175}));
}
