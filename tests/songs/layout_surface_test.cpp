#include "tests/songs/layout_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace layout_fixture;

namespace {
struct Surface : Renderer {
    Surface() : Renderer(2) {}
};
} // namespace

TEST(SongDrawingSurface, ObjectsAreCountedAndReleased)
{
    for (bool xml : {false, true}) {
        Surface s;
        TGDI &g = *s.calc.GDI;
        const int before = s.surface.liveObjects();
        g.CalcBegin(xml);
        EXPECT_EQ(g.ObjektZaehler, xml ? 16 : 15);
        EXPECT_EQ(g.HTextKursivFont != 0, xml);
        EXPECT_EQ(s.surface.selectedFont()->font, g.NotenFont);
        EXPECT_EQ(s.surface.bkMode(), kTransparent);
        // The empty italic handle of a capella song selects nothing.
        EXPECT_EQ(g.XSelectObject(g.DC, g.HTextKursivFont) == 0, !xml);
        if (!xml) {
            EXPECT_EQ(s.surface.selectedFont()->font, g.NotenFont);
        }
        g.CalcEnd();
        EXPECT_EQ(g.ObjektZaehler, 0);
        EXPECT_EQ(s.surface.liveObjects(), before);
    }
}

TEST(SongDrawingSurface, PensOfTheDrawing)
{
    Surface s;
    TGDI &g = *s.calc.GDI;
    g.DrawBegin(17);
    EXPECT_EQ(g.ObjektZaehler, 4 + 15 + 1);
    // 1.5 x 17 = 25.5 and 3.5 x 17 = 59.5 round to the even 26 and 60.
    EXPECT_EQ(s.surface.object(g.HPen1)->penWidth, 17);
    EXPECT_EQ(s.surface.object(g.HPen2)->penWidth, 26);
    EXPECT_EQ(s.surface.object(g.HPen3)->penWidth, 60);
    EXPECT_EQ(s.surface.object(g.HPen4)->penStyle, kPenDash);
    EXPECT_EQ(s.surface.selectedPen()->penWidth, 17);
    g.DrawEnd();
    EXPECT_EQ(g.ObjektZaehler, 0);
    EXPECT_EQ(s.surface.liveObjects(), 0);
    EXPECT_NE(g.BlackBrush, 0u);
}

TEST(SongDrawingSurface, DeletingAnInvalidHandleFails)
{
    Surface s;
    TGDI &g = *s.calc.GDI;
    g.CalcBegin(false);
    EXPECT_FALSE(g.XDeleteObject(99999));
    EXPECT_FALSE(g.XDeleteObject(g.BlackBrush)); // a stock object
    EXPECT_EQ(g.ObjektZaehler, 15);
    g.CalcEnd();
}

TEST(SongDrawingSurface, RoundDots)
{
    Surface s;
    TGDI &g = *s.calc.GDI;
    g.XPunkt(100, 200, 1);  // radius 0: all twenty points at the centre
    g.XPunkt(100, 200, 11); // radius 5
    const auto polys = s.of(RecordingSurface::Call::Polygon);
    ASSERT_EQ(polys.size(), 2u);
    ASSERT_EQ(polys[0].points.size(), 20u);
    for (const TGdiPoint &p : polys[0].points)
        EXPECT_EQ(p, (TGdiPoint{100, 200}));
    EXPECT_EQ(polys[1].points[0], (TGdiPoint{100, 205}));
    EXPECT_EQ(polys[1].points[5], (TGdiPoint{105, 200}));
    EXPECT_EQ(polys[1].points[10], (TGdiPoint{100, 195}));
}

TEST(SongDrawingSurface, TextIsMeasuredAsItIsDrawn)
{
    Surface s;
    TGDI &g = *s.calc.GDI;
    g.CalcBegin(false);
    g.XSelectObject(g.DC, g.HTextFont);
    const std::string text("Gr\xFC\xDF Gott");
    TGdiSize size;
    ASSERT_TRUE(g.XGetTextExtentPoint32(g.DC, text, 4, size));
    EXPECT_EQ(size.cx, 4 * 194);
    EXPECT_EQ(size.cy, 388);
    g.XTextOut(g.DC, 10, 20, text, 4);
    const auto texts = s.of(RecordingSurface::Call::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Gr\xFC\xDF");
    s.surface.failMeasuring = true;
    EXPECT_EQ(s.calc.TextBreite(text, 3), 0); // a failed measurement is 0
    g.CalcEnd();
}

// A horizontal slur with markers +1, +1 and dx = 10000: control points 2500
// in from each end and 500 above; the curve's top, 3/4 of that, is 375
// above the chord.
TEST(SongDrawingSurface, SlurWithAutomaticControlPoints)
{
    Surface s;
    TBBow b;
    b.Point = {TGdiPoint{1000, 5000}, TGdiPoint{0, 1}, TGdiPoint{0, 1}, TGdiPoint{11000, 5000}};
    b.Width = 40;
    s.calc.BezierDrawBow(&s.surface, b);
    auto polys = s.of(RecordingSurface::Call::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0].points.size(), 50u); // 25 samples each way
    const auto &p = polys[0].points;
    const auto top = std::min_element(p.begin(), p.begin() + 25,
                                      [](auto &a, auto &c) { return a.y < c.y; });
    EXPECT_GE(top->y, 4624);
    EXPECT_LE(top->y, 4627);
    // The first sample lies at t = 0.99999, next to the start; the last
    // before the end.
    EXPECT_NEAR(p[0].x, 1000, 2);
    EXPECT_LT(p[24].x, 11000);
    EXPECT_GT(p[24].x, 10000);

    // Dotted: one dot per 64 units of control-point span, 5000 / 64 = 78.
    b.Width = 0;
    s.surface.calls.clear();
    s.calc.BezierDrawBow(&s.surface, b);
    EXPECT_EQ(s.of(RecordingSurface::Call::Line).size(), 78u);
}

TEST(SongDrawingSurface, ThinBowsAndDegenerateChords)
{
    Surface s;
    TBBow b;
    b.Point = {TGdiPoint{1000, 1000}, TGdiPoint{1100, 900}, TGdiPoint{1300, 900},
               TGdiPoint{1400, 1000}};
    b.Width = 0;
    s.calc.BezierDrawBow(&s.surface, b);
    const auto dots = s.of(RecordingSurface::Call::Line);
    ASSERT_EQ(dots.size(), 6u); // span 200: at least 6 samples
    for (const auto &d : dots)
        EXPECT_EQ(d.points[0], d.points[1]);

    s.surface.calls.clear();
    LiedDiagnose = 0;
    b.Point[3].x = b.Point[0].x; // dx = 0: nothing, no mark
    s.calc.BezierDrawBow(&s.surface, b);
    EXPECT_TRUE(s.surface.calls.empty());
    EXPECT_EQ(LiedDiagnose, 0u);
    b.Point[3].x = b.Point[0].x + 1; // a quarter chord that rounds to 0
    s.calc.BezierDrawBow(&s.surface, b);
    EXPECT_TRUE(s.surface.calls.empty());
    EXPECT_EQ(LiedDiagnose & LiedDiagnoseBogen, LiedDiagnoseBogen);
}

TEST(SongDrawingSurface, SlurAndTieEnds)
{
    Surface s;
    TLiededitDrawCalc &c = s.calc;
    c.Schluessel.SchlTyp = 0;
    c.Tonart = 0;
    c.XHalfNote = 174;
    TNotenItem it = StandardNotenItem;
    it.NotenAnzahl = 1;
    it.NotenLaenge = 2;
    it.Note[0].TonHoehe = -2; // below the middle line (step 5)
    it.BBow.Kind = tpStart;
    TBPos p;
    // Above, stem up (kind 1, stem 1): from the stem tip, position -2 + 8.
    c.BogenPosition(it, 10, p, 1);
    EXPECT_EQ(p.XPosCalc, 10);
    EXPECT_EQ(p.YPosCalc, c.Linienschritt(6) * 87);
    EXPECT_EQ(p.YCPosCalc, 1);
    // Below with the stem down: from the stem tip, position -2 - 8; a head
    // without a stem: two steps under it.
    c.BogenPosition(it, 10, p, 2);
    EXPECT_EQ(p.YPosCalc, c.Linienschritt(-10) * 87);
    it.NotenLaenge = 0;
    c.BogenPosition(it, 10, p, 2);
    EXPECT_EQ(p.YPosCalc, c.Linienschritt(-4) * 87);
    it.NotenLaenge = 2;
    EXPECT_EQ(p.YCPosCalc, -1);
    // From the score, with defaults in sixteenths of a step (no control
    // point given): XPos 24, YPos = step 5 x 16 + 32 - 80 = 32.
    c.BogenPosition(it, 0, p, 0);
    EXPECT_EQ(p.XPosCalc, Round32((24 - 16) / 32.0 * 174));
    EXPECT_EQ(p.YPosCalc, Round32(32 / 16.0 * 87) + 2 * 175);
    // A rest: no height.
    TNotenItem rest = StandardNotenItem;
    c.BogenPosition(rest, 7, p, 1);
    EXPECT_EQ(p.YPosCalc, std::numeric_limits<int32_t>::max());

    THXYPos h;
    c.HalteBogenPosition(it, 5, h, 0); // below the middle: under the head
    EXPECT_EQ(h.Dir, -1);
    EXPECT_EQ(h.YHPos, c.Linienschritt(-3) * 87 + 87 / 4);
    it.Note[0].TonHoehe = 2;
    c.HalteBogenPosition(it, 5, h, 0);
    EXPECT_EQ(h.Dir, 1);
    EXPECT_EQ(h.YHPos, c.Linienschritt(3) * 87 - 87 / 4);
    EXPECT_EQ(h.XHPos, 5);
}
