/*
 * Draws slurs, ties and bars, and computes where slurs and ties attach to note items. The position
 * methods turn an item into end points and handles, the builder methods combine two ends into a
 * TBBow, and BogenZeichnen passes it to BezierDrawBow. A handle with x = 0 is no point: its y then
 * carries a bend direction, which BezierDrawBow turns into real coordinates. All curves are
 * sampled through one shared state, so each drawing has to finish before the next begins.
 */
#include "songs/layout/song_layout.h"

#include "songs/model/rounding.h"

#include <cmath>
#include <limits>

namespace {

// The curve evaluation state; the renderer is used from one thread only.
struct CurveState {
    std::array<int32_t, 11> X{}, Y{};
    // The extra leading element stays 0, so binomials can read c(i - 1) at i = 0 without a special
    // case.
    std::array<float, 12> C{}; // C[0] stands for the binomial row's index -1
    int n = -1;
    // Points are stored from index 1 on, which is why len starts at 1 and fill passes len - 1.
    std::array<TGdiPoint, 1000> out{};
    int len = 1;
    bool invalid = false;

    float &c(int i) { return C[std::size_t(i + 1)]; }
    // Mode 1 starts a new outline. Other modes keep the sampled points, so a second curve
    // continues the same polygon. The invalid flag is left alone, so a failure in the first curve
    // is still seen after the second.
    void init(int mode)
    {
        X.fill(0);
        Y.fill(0);
        C.fill(0);
        c(0) = 1;
        n = -1;
        if (mode == 1)
            len = 1;
    }
    void add(int32_t x, int32_t y)
    {
        if (n >= 10)
            return;
        ++n;
        X[std::size_t(n)] = x;
        Y[std::size_t(n)] = y;
    }
    void add(TGdiPoint p) { add(p.x, p.y); }
    // Builds row n of Pascal's triangle by n additions, for example 1, 3, 3, 1 for four points.
    // Call it after the last add, because it depends on n.
    void binomials()
    {
        for (int k = 0; k < n; ++k) {
            std::array<float, 12> next = C;
            for (int i = 0; i <= n + 1 && i <= 10; ++i)
                next[std::size_t(i + 1)] = c(i - 1) + c(i);
            C = next;
        }
    }
    // Needs a base above 0: the logarithm of 0 is minus infinity, and times an exponent of 0 it
    // gives NaN. This is why t starts at 0.99999 and not at 1.
    static float power(float base, float e) { return std::exp(e * std::log(base)); }
    // Walks from the first control point towards the last, because t falls and point 0 has weight
    // t to the power n. With k = 25, t runs from 0.99999 down to about 0.04; the next value is set
    // to 0.00001, which ends the loop without another point.
    void sample(int k)
    {
        float t = 0.99999f;
        const float step = 1.0f / float(k);
        do {
            float x = 0, y = 0;
            for (int i = 0; i <= n; ++i) {
                const float f = power(1 - t, float(i)) * c(i) * power(t, float(n - i));
                x += f * float(X[std::size_t(i)]);
                y += f * float(Y[std::size_t(i)]);
            }
            // Checked before the conversion to int32_t, which is undefined for NaN and infinity.
            if (!std::isfinite(x) || !std::isfinite(y)) {
                invalid = true;
                return;
            }
            if (len < int(out.size()))
                out[std::size_t(len++)] = {int32_t(roundHalfEven(x)), int32_t(roundHalfEven(y))};
            t = t - step;
            if (!(t > 0.00001f - step))
                t = 0;
            if (!(t >= 0))
                t = 0.00001f;
        } while (std::fabs(t) >= 0.0001f);
    }
};

CurveState curve;

void fill(TGDI *gdi, ISongSurface *dc) { gdi->XPolygon(dc, &curve.out[1], curve.len - 1); }

} // namespace

// Replaces direction handles by computed ones, limits their length, then draws a filled crescent
// or, for Width 0, separate dots. Bow is a copy, so the caller's points stay unchanged.
void TLiededitBezierDraw::BezierDrawBow(ISongSurface *dc, TBBow Bow)
{
    TGdiPoint &P0 = Bow.Point[0], &P1 = Bow.Point[1], &P2 = Bow.Point[2], &P3 = Bow.Point[3];
    const int32_t dx = P3.x - P0.x;
    if (dx == 0)
        return;
    const double angle = std::atan(double(P0.y - P3.y) / dx);
    const double s = std::sin(angle), c = std::cos(angle);
    const double q = 0.25 * dx;
    const int32_t t = Round32(q * c), u = Round32(q * s);
    // t is a divisor further down. It rounds to 0 for very short or steep bows, such as dx = 1
    // with q = 0.25; these are reported and not drawn.
    if (t == 0) {
        LiedDiagnose |= LiedDiagnoseBogen;
        return;
    }
    if ((P1.x == 0 || P2.x == 0) && dx > 0 && P0.x > 0 && P3.x > 0) {
        // The bulge grows with the square root of the width, so long bows stay flatter. A level
        // bow with dx = 100 has t = 25 and w = 50: direction 1 puts the handles 25 inside the ends
        // and 50 towards smaller y, direction -1 towards larger y.
        const double L = 5 * std::sqrt(double(dx));
        const int32_t v = Round32(L * s), w = Round32(L * c);
        // The directions must be saved before P1 and P2 are overwritten.
        const int32_t d1 = P1.y, d2 = P2.y;
        P1 = {P0.x + t - d1 * v, P0.y - d1 * (u * d1 + w)};
        P2 = {P3.x - (d2 * v + t), P3.y - d2 * (w - u * d2)};
    }
    const int32_t h1 = P1.y - P0.y > 0 ? -1 : 1;
    const int32_t h2 = P2.y - P3.y > 0 ? -1 : 1;
    const double r = std::max(double(P1.x - P0.x) / t, double(P2.x - P3.x) / t);
    // Shortens both handles by the same factor, which keeps their angles. With t = 25 and a start
    // handle 50 wide, r is 2 and both offsets are halved.
    if (r > 1) {
        P1 = {P0.x + Round32((P1.x - P0.x) / r), P0.y + Round32((P1.y - P0.y) / r)};
        P2 = {P3.x + Round32((P2.x - P3.x) / r), P3.y + Round32((P2.y - P3.y) / r)};
    }
    curve.invalid = false;
    if (Bow.Width != 0) {
        const int32_t F = Round32(s * Bow.Width), G = Round32(c * Bow.Width);
        curve.init(1);
        for (const TGdiPoint &p : Bow.Point)
            curve.add(p);
        curve.binomials();
        curve.sample(25);
        // The way back shares both end points but has its handles moved towards the chord, so the
        // shape is thick in the middle and pointed at the ends.
        curve.init(2);
        curve.add(P3);
        curve.add(P2.x + h2 * F, P2.y + h2 * G);
        curve.add(P1.x + h1 * F, P1.y + h1 * G);
        curve.add(P0);
        curve.binomials();
        curve.sample(25);
        if (curve.invalid) {
            LiedDiagnose |= LiedDiagnoseBogen;
            return;
        }
        fill(GDI, dc);
        return;
    }
    curve.init(1);
    for (const TGdiPoint &p : Bow.Point)
        curve.add(p);
    curve.binomials();
    // One dot per 64 units between the handles, at least 6: a distance of 640 gives 10 dots.
    curve.sample(std::max((P2.x - P1.x) / 64, 6));
    if (curve.invalid) {
        LiedDiagnose |= LiedDiagnoseBogen;
        return;
    }
    for (int i = 1; i < curve.len; ++i) {
        // Moving and drawing to the same point leaves the samples unconnected.
        GDI->XMoveTo(dc, curve.out[std::size_t(i)].x, curve.out[std::size_t(i)].y);
        GDI->XLineTo(dc, curve.out[std::size_t(i)].x, curve.out[std::size_t(i)].y);
    }
}

// Fills the area between two three-point curves that meet in the tip (xto, yto). Each handle lies
// at 80 % of the width but only 20 % of the height: from (0, 0) to (100, 50) it is (80, 10). An
// invalid curve is skipped without a diagnosis.
void TLiededitBezierDraw::BezierDrawStaveBarBow(ISongSurface *dc, int32_t xfrom, int32_t yto,
                                                int32_t xto, int32_t yfrom2, int32_t yfrom1)
{
    const int32_t dx = xto - xfrom;
    curve.invalid = false;
    curve.init(1);
    curve.add(xfrom, yfrom1);
    curve.add(xto - Round32(0.2 * dx), yfrom1 - Round32(0.2 * (yfrom1 - yto)));
    curve.add(xto, yto);
    curve.binomials();
    curve.sample(25);
    curve.init(2);
    curve.add(xto, yto);
    curve.add(xto - Round32(0.2 * dx), yfrom2 - Round32(0.2 * (yfrom2 - yto)));
    curve.add(xfrom, yfrom2);
    curve.binomials();
    curve.sample(25);
    if (!curve.invalid)
        fill(GDI, dc);
}

void TLiededitBezierDraw::BezierDrawBar(ISongSurface *dc, int32_t x1, int32_t stem, int32_t ywidth,
                                        int32_t y2, int32_t x2, int32_t y1)
{
    // Thickness is measured along y, also on slanted bars; stem 2 puts it on the side of smaller y
    // for a positive ywidth.
    const int32_t d = stem == 2 ? -ywidth : ywidth;
    const TGdiPoint p[4] = {{x1, y1}, {x2, y2}, {x2, y2 + d}, {x1, y1 + d}};
    GDI->XPolygon(dc, p, 4);
}

// ---------------------------------------------------------------------------
// Slur and tie ends

void TLiededitDrawUtil::BogenPosition(const TNotenItem &Item, int32_t x, TBPos &Pos, int Kind) const
{
    Pos = Item.BBow;
    if (Item.NotenAnzahl == 0) {
        Pos.XPosCalc = x;
        // Marks an end without a note; BogenAusPositionen then uses the height of the start for
        // it.
        Pos.YPosCalc = std::numeric_limits<int32_t>::max();
        Pos.XCPosCalc = 0;
        Pos.YCPosCalc = -1;
        return;
    }
    const int32_t q = tonicStep();
    const int32_t f = Item.Note[0].TonHoehe;
    if (Pos.DottedImpl || (Pos.XCPos == 0 && Pos.YCPos == 0 && (Kind == 0 || Kind == 3))
        || Pos.BPosDir != bpdAuto) {
        // Default ends and handles in sixteenths of ytonedist. With b = 1 the end is at S - 48 and
        // the handle at S - 32, with b = 0 at S - 80 and S - 96, so the handle is one ytonedist
        // further out on either side.
        const int32_t b = q + f < Linienschritt(4) ? 1 : 0;
        const int32_t S = Linienschritt(q + f) * 16;
        if (Pos.Kind == tpStart || Pos.Kind == tpSingle) {
            Pos.XPos = 24;
            Pos.XCPos = 40;
        } else {
            Pos.XPos = 8;
            Pos.XCPos = -8;
        }
        Pos.YPos = S + 32 * b - 80;
        Pos.YCPos = S + 64 * b - 96;
    }
    // Difference in steps between the stored and the transposed pitch, so that the bow follows its
    // note.
    auto correction = [&] {
        if (LIFF == nullptr || LIFF->Transponierung == 0)
            return 0;
        return q + f - TransponierteTonhoehe(f, Item.Note[0].Alteration);
    };
    if (Kind == 0) {
        const int32_t p = correction();
        // XPos 24 gives a quarter of XHalfNote to the right of x and XPos 8 the same to the left;
        // handles at 40 and -8 lie 1.5 XHalfNote away.
        Pos.XPosCalc = Round32((Pos.XPos - 16) / 32.0 * XHalfNote) + x;
        Pos.YPosCalc = Round32(Pos.YPos / 16.0 * ytonedist) + 2 * ylinedist - p * ytonedist;
        Pos.XCPosCalc = Round32((Pos.XCPos - 16) / 16.0 * XHalfNote) + x;
        Pos.YCPosCalc = Round32(Pos.YCPos / 16.0 * ytonedist) + 2 * ylinedist - p * ytonedist;
        return;
    }
    // Distance in steps used when the stem lies on the side of the bow; otherwise 2 steps from the
    // head are enough. ExplHals overrides the stem side implied by Kind.
    const int32_t m = Item.HalbeGroesse ? 5 : 8;
    const int32_t dx = Item.HalbeGroesse ? XHalfNote : 0;
    const int stem = Item.ExplHals != 0 ? Item.ExplHals : Kind;
    Pos.XPosCalc = x - dx;
    Pos.XCPosCalc = 0;
    if (Kind == 1) {
        Pos.YPosCalc = (Item.NotenLaenge != 0 && stem == Kind ? Linienschritt(q + f + m)
                                                              : Linienschritt(q + f + 2))
                       * ytonedist;
        Pos.YCPosCalc = 1;
    } else if (Kind == 2) {
        const int32_t g = Item.Note[std::size_t(Item.NotenAnzahl - 1)].TonHoehe;
        Pos.YPosCalc = (Item.NotenLaenge != 0 && stem == Kind ? Linienschritt(q + g - m)
                                                              : Linienschritt(q + g - 2))
                       * ytonedist;
        Pos.YCPosCalc = -1;
    } else {
        const int32_t p = correction();
        const int32_t a = Item.NotenLaenge != 0 && belowMiddleLine(q + f)
                              ? Linienschritt(q + f + m)
                              : Linienschritt(q + f + 2);
        Pos.YPosCalc = ytonedist * (a - p);
        Pos.YCPosCalc = 1;
    }
}

void TLiededitDrawUtil::HalteBogenPosition(const TNotenItem &Item, int32_t x, THXYPos &Pos,
                                           int Kind) const
{
    const int32_t d = ytonedist / 4;
    Pos.XHPos = x;
    // Without a head only XHPos and Dir are set; YHPos keeps the caller's value.
    if (Item.NotenAnzahl == 0) {
        Pos.Dir = 0;
        return;
    }
    const int32_t q = tonicStep();
    const int32_t f = Item.Note[0].TonHoehe;
    const int32_t g = Item.Note[std::size_t(Item.NotenAnzahl - 1)].TonHoehe;
    const bool under = Kind == 2 || (Kind == 0 && q + f < Linienschritt(4));
    if (under) {
        Pos.Dir = -1;
        Pos.YHPos = Linienschritt(q + g - 1) * ytonedist + d;
    } else {
        Pos.Dir = 1;
        Pos.YHPos = Linienschritt(q + f + 1) * ytonedist - d;
    }
}

TBBow TLiededitDrawUtil::BogenAusPositionen(const TBPos &Start, const TBPos &End) const
{
    TBBow b;
    b.Point[0] = {Start.XPosCalc + xnow, Start.YPosCalc + ynow};
    // A direction handle must not be shifted by xnow and ynow, or BezierDrawBow would take it for
    // a real point.
    b.Point[1] = Start.XCPosCalc != 0 ? TGdiPoint{Start.XCPosCalc + xnow, Start.YCPosCalc + ynow}
                                      : TGdiPoint{0, Start.YCPosCalc};
    b.Point[2] = End.XCPosCalc != 0 ? TGdiPoint{End.XCPosCalc + xnow, End.YCPosCalc + ynow}
                                    : TGdiPoint{0, End.YCPosCalc};
    const int32_t ye = End.YPosCalc == std::numeric_limits<int32_t>::max() ? Start.YPosCalc
                                                                           : End.YPosCalc;
    b.Point[3] = {End.XPosCalc + xnow, ye + ynow};
    b.Width = Start.DottedImpl || Start.DottedExpl ? 0 : ytonedist / 2;
    return b;
}

TBBow TLiededitDrawUtil::EinzelbogenAusPosition(const TBPos &Pos) const
{
    TBPos start = Pos, end = Pos;
    // One position serves both ends. SingleX = -3 moves the start 36 to the left and keeps the
    // end; SingleX = 5 moves the end 60 to the right and the start 1.5 XHalfNote off the note.
    const int32_t v = Pos.SingleX * 12;
    if (v < 0) {
        start.XPosCalc += v;
    } else {
        start.XPosCalc += XHalfNote * 3 / 2;
        end.XPosCalc += v;
    }
    return BogenAusPositionen(start, end);
}

TBBow TLiededitDrawUtil::HaltebogenAusPositionen(const THXYPos &Start, const THXYPos &Stop) const
{
    TBBow b;
    // Pulling both ends in by XHalfNote makes the tie span the gap between the heads.
    b.Point[0] = {Start.XHPos + xnow + XHalfNote, Start.YHPos + ynow};
    b.Point[1] = {0, Start.Dir};
    b.Point[2] = {0, Stop.Dir};
    b.Point[3] = {Stop.XHPos + xnow - XHalfNote, Stop.YHPos + ynow};
    b.Width = ytonedist / 2;
    return b;
}

void TLiededitDrawUtil::BogenZeichnen(TBBow Bow, int Voice, int EndValue, int StartValue)
{
    if (Voice > 0) {
        // Shifts the requested ends sideways by three quarters of XHalfNote: left for a handle y
        // of 0 or less, right otherwise.
        const int32_t shift = Round32(0.75 * XHalfNote);
        if (StartValue > 0)
            Bow.Point[0].x += Bow.Point[1].y <= 0 ? -shift : shift;
        if (EndValue > 0)
            Bow.Point[3].x += Bow.Point[2].y <= 0 ? -shift : shift;
    }
    if (Bow.Width == 0) {
        // The dots need their own pen; HPen1 is selected again afterwards for the drawing that
        // follows.
        GDI->XSelectObject(GDI->DC, GDI->HPen3);
        BezierDrawBow(GDI->DC, Bow);
        GDI->XSelectObject(GDI->DC, GDI->HPen1);
    } else {
        BezierDrawBow(GDI->DC, Bow);
    }
}
