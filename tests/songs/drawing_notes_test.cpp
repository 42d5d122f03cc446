// Notes, rests and the staff furniture at a chosen spot: the column at
// x 1000 on a staff whose top line is at y 2000 (treble clef, C major).
#include "tests/songs/drawing_fixture.h"

#include <gtest/gtest.h>

using namespace drawing_fixture;
using layout_fixture::HandSong;

namespace {

TNotenItem quarter(int32_t tonHoehe)
{
    TNotenItem it = StandardNotenItem;
    it.NotenAnzahl = 1;
    it.NotenLaenge = 2;
    it.Note[0].TonHoehe = tonHoehe;
    return it;
}

} // namespace

TEST(SongDrawingNotes, GlyphByValueAndStem)
{
    struct Case {
        uint8_t value, stem;
        int glyph;
    };
    // s + 2v - 99 + 256, the half note with stem up 174, stemless 228/229,
    // whole 227.
    const Case cases[] = {{2, 1, 162}, {2, 2, 163}, {1, 2, 161}, {1, 1, 174}, {3, 1, 164},
                          {6, 2, 171}, {0, 0, 227}, {1, 3, 228}, {2, 3, 229}};
    for (const Case &c : cases) {
        HandSong song(2);
        Piece p(song);
        TNotenItem it = quarter(-1);
        it.NotenLaenge = c.value;
        it.ExplHals = c.stem;
        p.d.NoteZeichnen(it, 1, 1);
        // Middle line: 2000 + 4 x 87; the head's left edge 1000 - 174.
        const auto t = p.texts(byte(c.glyph));
        ASSERT_EQ(t.size(), 1u) << int(c.value) << "/" << int(c.stem);
        EXPECT_EQ(t[0].points[0], (TGdiPoint{826, 2348}));
    }
}

TEST(SongDrawingNotes, ChordHeadsShareTheStem)
{
    for (uint8_t stem : {uint8_t(1), uint8_t(2)}) {
        HandSong song(2);
        Piece p(song);
        TNotenItem it = quarter(1); // G on the line above the middle
        it.NotenAnzahl = 2;
        it.Note[1].TonHoehe = -1;
        it.ExplHals = stem;
        p.d.NoteZeichnen(it, 1, 1);
        const auto t = p.texts(byte(stem == 1 ? 162 : 163));
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].points[0].y, 2000 + 2 * 87);
        EXPECT_EQ(t[1].points[0].y, 2000 + 4 * 87);
    }
}

TEST(SongDrawingNotes, AccidentalsCountFromTheKey)
{
    struct Case {
        int8_t alteration;
        TExplVorzType show;
        int glyph; // 0: none
    };
    // F (top line) in G major: alteration 0 is F sharp, -1 F natural.
    const Case cases[] = {{0, exvzCalc, 0},
                          {0, exvzShow, 83},
                          {-1, exvzShow, 82},
                          {-1, exvzShowVersetzung, 82},
                          {-1, exvzHide, 0}};
    for (const Case &c : cases) {
        HandSong song(2);
        Piece p(song);
        p.d.Tonart = 1;
        TNotenItem it = quarter(3 - p.d.tonicStep());
        it.Note[0].Alteration = c.alteration;
        it.Note[0].ExplVorzeichen = c.show;
        p.d.NoteZeichnen(it, 1, 1);
        bool found = false;
        for (int g = 80; g <= 84; ++g)
            for (const Call &t : p.texts(byte(g))) {
                found = true;
                EXPECT_EQ(g, c.glyph);
                // 826 - Round(1.15 x 175) = 826 - 201, on the top line.
                EXPECT_EQ(t.points[0], (TGdiPoint{625, 2000}));
            }
        EXPECT_EQ(found, c.glyph != 0) << int(c.alteration);
    }
}

TEST(SongDrawingNotes, DotsInTheSpaceAboveOrBelow)
{
    struct Case {
        int voice, stem;
        int32_t dotY;
    };
    // On the middle line (step 4) the dot goes to step 3, for the lower
    // voice with stem down to step 5.
    const Case cases[] = {{0, 0, 2000 + 3 * 87}, {2, 2, 2000 + 5 * 87}, {1, 1, 2000 + 3 * 87}};
    for (const Case &c : cases) {
        HandSong song(2);
        Piece p(song);
        p.song.NotenStreamIn(1)->Stimme = c.voice;
        TNotenItem it = quarter(-1);
        it.ExplHals = uint8_t(c.stem);
        it.Punktierung = 1;
        p.d.NoteZeichnen(it, 1, 1);
        const auto dots = p.of(Call::Polygon);
        ASSERT_EQ(dots.size(), 1u);
        // x: 826 + 174 + Round(2 x 174 / 1.25) = 1278; radius 38/128 x 175
        // rounded to 52, halved: 26.
        EXPECT_EQ(dots[0].points[0], (TGdiPoint{1278, c.dotY + 26}));
    }
}

TEST(SongDrawingNotes, LedgerLinesAboveAndBelow)
{
    struct Case {
        int32_t tonHoehe;
        std::vector<int32_t> ys;
    };
    // Step -5 (two lines above): lines at steps -2 and -4; step 10 (C
    // below): one line; the staff's own range: none.
    const Case cases[] = {{8, {2000 - 2 * 87, 2000 - 4 * 87}}, {-7, {2000 + 10 * 87}}, {0, {}}};
    for (const Case &c : cases) {
        HandSong song(2);
        Piece p(song);
        TNotenItem it = quarter(c.tonHoehe);
        p.d.NoteZeichnen(it, 1, 1);
        const auto lines = p.of(Call::Line);
        ASSERT_EQ(lines.size(), c.ys.size()) << c.tonHoehe;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Centre 1000, half length Round(1.4 x 174) = 244, length 487.
            EXPECT_EQ(lines[i].points[0], (TGdiPoint{756, c.ys[i]}));
            EXPECT_EQ(lines[i].points[1], (TGdiPoint{1243, c.ys[i]}));
        }
    }
}

TEST(SongDrawingNotes, RestsOfTwoVoices)
{
    struct Case {
        int voice;
        bool partnerSounds;
        int32_t y;
        bool partnerHidden = false;
    };
    // Middle line 2348; over a sounding lower voice up 7 steps, under a
    // sounding upper voice down 8. A hidden quarter of the lower voice
    // leaves the upper rest alone; one of the upper voice still moves the
    // lower rest.
    const Case cases[] = {{1, true, 2348 - 7 * 87},       {1, false, 2348},
                          {2, true, 2348 + 8 * 87},       {0, true, 2348},
                          {1, true, 2348, true},          {2, true, 2348 + 8 * 87, true}};
    for (const Case &c : cases) {
        HandSong song(2);
        auto lower = std::make_unique<TNotenStream>();
        for (int i = 0; i <= 2; ++i) {
            TNotenItem it = c.partnerSounds && i > 0 ? quarter(-4) : StandardNotenItem;
            if (!c.partnerSounds)
                it.NotenLaenge = 2;
            it.Unsichtbar = c.partnerHidden;
            lower->Add(it);
        }
        song.Streams[2] = std::move(lower);
        song.SetzeSpezialstreams();
        Piece p(song);
        TNotenStream *upper = song.NotenStreamIn(1);
        TNotenStream *partner = song.NotenStreamIn(2);
        upper->Stimme = c.voice == 2 ? 2 : c.voice;
        partner->Stimme = c.voice == 1 ? 2 : 1;
        int slot = 1;
        if (c.voice == 2) {
            // The lower voice comes after the upper one.
            std::swap(song.Streams[1], song.Streams[2]);
            song.SetzeSpezialstreams();
            slot = 2;
        }
        p.d.NS = song.NotenStreamIn(slot);
        TNotenItem rest = StandardNotenItem;
        rest.NotenLaenge = 2;
        p.d.NoteZeichnen(rest, slot, 1);
        const auto t = p.texts("K");
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].points[0], (TGdiPoint{826, c.y}))
            << c.voice << c.partnerSounds << c.partnerHidden;
    }
}

TEST(SongDrawingNotes, FermataAboveAndBracketedBelow)
{
    HandSong song(2);
    song.MusicTyp.d = mtCap;
    Piece p(song);
    TNotenItem it = quarter(-1);
    it.Fermate.add(fmOben);
    p.d.NoteZeichnen(it, 1, 1);
    auto u = p.texts("u");
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].points[0], (TGdiPoint{826, 2000 - 3 * 87}));
    p.surface.calls.clear();
    TNotenItem low = quarter(-1);
    low.Fermate.add(fmUnten);
    low.Fermate.add(fmKlammer);
    p.d.NoteZeichnen(low, 1, 1);
    const auto k = p.texts("k");
    ASSERT_EQ(k.size(), 1u);
    // Step 10, and Round(1.75 x 87) = 152 lower for the brackets.
    EXPECT_EQ(k[0].points[0], (TGdiPoint{826, 2000 + 870 + 152}));
    ASSERT_EQ(p.texts("(").size(), 1u);
    EXPECT_EQ(p.texts("(")[0].points[0].x, 826 - 218);
    EXPECT_EQ(p.texts(")")[0].points[0].x, 826 + 566);
}

TEST(SongDrawingStaff, KeyChanges)
{
    struct Case {
        int32_t from, to;
        std::string glyphs;
    };
    // G to D: two sharps, no naturals; D to F: two naturals, one flat.
    const Case cases[] = {{1, 2, "SS"}, {2, -1, "RRQ"}, {-3, -1, "RRRQ"}, {0, 3, "SSS"}};
    for (const Case &c : cases) {
        HandSong song(2);
        Piece p(song);
        p.d.Tonart = c.to;
        p.d.TonartZeichnen(false, c.from + 7);
        std::string drawn;
        for (const Call &t : p.of(Call::Text))
            drawn += t.text;
        EXPECT_EQ(drawn, c.glyphs) << c.from << " " << c.to;
    }
    HandSong song(2);
    Piece p(song);
    p.d.Tonart = -1;
    p.d.TonartZeichnen(false, 9);
    const auto t = p.of(Call::Text);
    ASSERT_EQ(t.size(), 3u);
    // Not at a line start: from 1000 + 2 x 175, one line distance apart;
    // the naturals on F (top line) and C (third space), the flat on B.
    EXPECT_EQ(t[0].points[0], (TGdiPoint{1350, 2000}));
    EXPECT_EQ(t[1].points[0], (TGdiPoint{1525, 2000 + 3 * 87}));
    EXPECT_EQ(t[2].points[0], (TGdiPoint{1700, 2000 + 4 * 87}));
    EXPECT_EQ(p.d.xnow, 1000);
}

TEST(SongDrawingStaff, BarlineKinds)
{
    struct Case {
        uint8_t kind;
        std::vector<std::pair<int32_t, int32_t>> rules; // left, right
        std::vector<int32_t> dotsX;
    };
    // Pen 17: a thin rule 17 wide, a thick one 51, centred on their x.
    const Case cases[] = {
        {1, {{992, 1009}}, {}},
        {2, {{941, 958}, {992, 1009}}, {}},
        {3, {{890, 907}, {958, 1009}}, {}},
        {4, {{890, 907}, {958, 1009}}, {825}},
        {5, {{915, 966}, {1018, 1035}}, {1131}},
        {6, {{933, 984}, {1017, 1068}}, {869, 1131}},
        {0, {}, {}},
        {7, {}, {}},
    };
    for (const Case &c : cases) {
        HandSong song(2);
        Piece p(song);
        TTaktstrich b;
        b.TsTyp = c.kind;
        p.d.TaktstrichZeichnen(0, b);
        const auto rects = p.of(Call::Rect);
        ASSERT_EQ(rects.size(), c.rules.size()) << int(c.kind);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].points[0], (TGdiPoint{c.rules[i].first, 2000}));
            EXPECT_EQ(rects[i].points[1], (TGdiPoint{c.rules[i].second, 2700}));
        }
        const auto dots = p.of(Call::Polygon);
        ASSERT_EQ(dots.size(), 2 * c.dotsX.size()) << int(c.kind);
        for (std::size_t i = 0; i < c.dotsX.size(); ++i) {
            EXPECT_EQ(dots[2 * i].points[0], (TGdiPoint{c.dotsX[i], 2000 + 3 * 87 + 26}));
            EXPECT_EQ(dots[2 * i + 1].points[0], (TGdiPoint{c.dotsX[i], 2000 + 5 * 87 + 26}));
        }
    }
}

TEST(SongDrawingStaff, InvisibleBarlineDrawsNothing)
{
    HandSong song(2);
    Piece p(song);
    TTaktstrich none, single;
    none.TsTyp = 7;
    single.TsTyp = 1;
    EXPECT_FALSE(p.d.TaktstrichAusgeben(0, none, single));
    EXPECT_TRUE(p.d.TaktstrichAusgeben(0, TTaktstrich{}, single));
    EXPECT_EQ(p.of(Call::Rect).size(), 1u);
}

TEST(SongDrawingStaff, VoltaLabelAndHook)
{
    HandSong song(2);
    Piece p(song);
    TVKlammer v;
    v.vpStart = true;
    v.Text = "1.";
    p.d.VolteZeichnen(1000, 2000, v);
    // Bracket at 2000 - Round(3.2 x 175) = 1440; the number's baseline one
    // line distance above the staff.
    const auto lines = p.of(Call::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0], (TGdiPoint{1000, 1825}));
    EXPECT_EQ(lines[0].points[1], (TGdiPoint{1000, 1440}));
    const auto label = p.texts("1.");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].points[0], (TGdiPoint{1087, 2000 - 174}));
    p.surface.calls.clear();
    v.Text = "Fine";
    p.d.VolteZeichnen(1000, 2000, v);
    EXPECT_EQ(p.texts("Fine")[0].points[0].y, 1440 - 88);
}

TEST(SongDrawingStaff, FreeTextIsKeptOnThePage)
{
    HandSong song(2);
    Piece p(song);
    p.dims.LiedSchrift[3].IstEin = true;
    TGrafText t;
    t.XPos = -400;
    t.Schriftart = Normal;
    t.TextInhalt = "rit.";
    p.d.TextElementeZeichnen(300, 300, &t, 2000);
    const auto drawn = p.texts("rit.");
    ASSERT_EQ(drawn.size(), 1u);
    // Far left of the page edge: moved to border.Left + 100; y 2000 + 350.
    EXPECT_EQ(drawn[0].points[0], (TGdiPoint{p.d.border.Left + 100, 2350}));
}

TEST(SongDrawingStaff, ClefWithOctaveMark)
{
    HandSong song(2);
    Piece p(song);
    TSchluessel c;
    c.SchlTyp = 0;
    c.Oktavierung = -1;
    p.d.SchluesselZeichnen(false, c);
    // The treble clef glyph "A" one step right, on 2000 + 3 x 175; the "8"
    // below at 2000 + Round(6.5 x 175) = 3138 (halves to even).
    const auto a = p.texts("A");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].points[0], (TGdiPoint{1087, 2525}));
    const auto h = p.texts("H");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].points[0], (TGdiPoint{1087 + 43 * 3, 3138}));
    EXPECT_EQ(p.d.xnow, 1087 + 349);
}

// A dotted breve-shaped note is a reciting note whatever its value, as the
// layout has room for it: a bar across its column with two end lines, and
// no head, dot or ledger line.
TEST(SongDrawingNotes, RecitingNoteIsABarAcrossItsColumn)
{
    for (uint8_t value : {uint8_t(0), uint8_t(2), uint8_t(3)}) {
        HandSong song(2);
        Piece p(song);
        TNotenItem it = quarter(-1); // the middle line, y 2348
        it.NotenLaenge = value;
        it.Kopfform = 8;
        it.Punktierung = 1;
        const TSteuerItem &c = *song.SteuerStream()->GetItems(1);
        p.d.NoteZeichnen(it, 1, 1);
        const auto bars = p.of(Call::Polygon);
        ASSERT_EQ(bars.size(), 1u) << int(value);
        // Round(0.4 x 87) = 35 above the head's y, Round(0.8 x 87) = 70 high.
        EXPECT_EQ(bars[0].points[0], (TGdiPoint{1000 + 174 - c.xdleft, 2348 - 35}));
        EXPECT_EQ(bars[0].points[1], (TGdiPoint{1000 + c.xdright - 174, 2348 - 35}));
        EXPECT_EQ(bars[0].points[2].y, 2348 + 35);
        EXPECT_TRUE(p.of(Call::Text).empty()) << int(value);
        const auto ends = p.of(Call::Line);
        ASSERT_EQ(ends.size(), 2u) << int(value);
        EXPECT_EQ(ends[0].points[0], (TGdiPoint{1000 + 174 - c.xdleft, 2348 - 87}));
        EXPECT_EQ(ends[0].points[1], (TGdiPoint{1000 + 174 - c.xdleft, 2348 + 87}));
        EXPECT_EQ(ends[0].penWidth, 26); // the medium pen
    }
}
