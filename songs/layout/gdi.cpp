/*
 * Wraps the drawing calls of a song surface and owns the pens, brush and fonts used with them.
 * Measuring runs between CalcBegin and CalcEnd and needs fonts only; drawing runs between
 * DrawBegin and DrawEnd, which add pens and a brush. Both pairs fill the same handles and saved
 * originals, so they must not nest, and DC must be set before either starts. The font descriptions
 * have to be filled in before CreateFonts turns them into handles.
 */
#include "songs/layout/gdi.h"

#include "songs/model/rounding.h"

#include <cmath>
#include <numbers>
#include <vector>

TGDI::TGDI() = default;

void TGDI::Create() { BlackBrush = DC ? DC->StockBlackBrush() : 0; }

TGdiHandle TGDI::XCreateFontIndirect(const TLogFont &Font)
{
    const TGdiHandle h = DC->CreateFontIndirect(Font);
    ++ObjektZaehler;
    return h;
}

TGdiHandle TGDI::XCreateSolidBrush(uint32_t Colour)
{
    const TGdiHandle h = DC->CreateSolidBrush(Colour);
    ++ObjektZaehler;
    return h;
}

TGdiHandle TGDI::XCreatePen(int Style, int Width, uint32_t Colour)
{
    const TGdiHandle h = DC->CreatePen(Style, Width, Colour);
    ++ObjektZaehler;
    return h;
}

bool TGDI::XDeleteObject(TGdiHandle Object)
{
    // The count drops only when the surface confirms the deletion; without a DC the result is
    // false and the count stays.
    const bool ok = DC && DC->DeleteObject(Object);
    if (ok)
        --ObjektZaehler;
    return ok;
}

TGdiHandle TGDI::XSelectObject(ISongSurface *dc, TGdiHandle Object)
{
    return dc->SelectObject(Object);
}

void TGDI::XSetBkMode(ISongSurface *dc, int Mode) { dc->SetBkMode(Mode); }

void TGDI::XSetTextAlign(ISongSurface *dc, uint32_t Flags) { dc->SetTextAlign(Flags); }

void TGDI::XTextOut(ISongSurface *dc, int32_t x, int32_t y, const std::string &Text, int Count)
{
    // A Count beyond the end of the text is cut to its length: 10 with a text of 4 bytes draws 4.
    dc->TextOut(x, y, Text.data(), std::min<int>(Count, int(Text.size())));
}

bool TGDI::XGetTextExtentPoint32(ISongSurface *dc, const std::string &Text, int Count,
                                 TGdiSize &Size)
{
    return dc->GetTextExtentPoint32(Text.data(), std::min<int>(Count, int(Text.size())), Size);
}

void TGDI::XMoveTo(ISongSurface *dc, int32_t x, int32_t y) { dc->MoveTo(x, y); }

void TGDI::XLineTo(ISongSurface *dc, int32_t x, int32_t y) { dc->LineTo(x, y); }

void TGDI::XFillRect(ISongSurface *dc, const TGdiRect &Rect, TGdiHandle Brush)
{
    dc->FillRect(Rect, Brush);
}

void TGDI::XPolygon(ISongSurface *dc, const TGdiPoint *Points, int Count)
{
    dc->Polygon(Points, Count);
}

void TGDI::XPunkt(int32_t x, int32_t y, int32_t Width)
{
    const int32_t r = Width / 2;
    TGdiPoint p[20];
    for (int i = 0; i < 20; ++i) {
        const double a = double(i) / 20.0 * 2.0 * std::numbers::pi;
        // Truncation toward zero keeps the corners within r. Width 10 gives r = 5, and corner 1,
        // at 18 degrees, lies at x + 1, y + 4 (from 1.54 and 4.75).
        p[i] = {x + int32_t(std::trunc(r * std::sin(a))), y + int32_t(std::trunc(r * std::cos(a)))};
    }
    XPolygon(DC, p, 20);
}

void TGDI::CalcBegin(bool xml)
{
    // CreateFonts and DestroyFonts both read this flag, so it is set first and must not change
    // before CalcEnd. DrawBegin leaves it alone and works with the last value.
    gdixml = xml;
    CreateFonts();
    XSetBkMode(DC, kTransparent);
}

void TGDI::CalcEnd() { DestroyFonts(); }

void TGDI::DrawBegin(int32_t penwidth)
{
    // A penwidth of 2 gives pens of width 2, 3, 7 and, dashed, 2.
    HPen1 = XCreatePen(kPenSolid, penwidth, kBlack);
    HPen2 = XCreatePen(kPenSolid, int32_t(roundHalfEven(1.5 * penwidth)), kBlack);
    HPen3 = XCreatePen(kPenSolid, int32_t(roundHalfEven(3.5 * penwidth)), kBlack);
    HPen4 = XCreatePen(kPenDash, penwidth, kBlack);
    HOriginalPen = XSelectObject(DC, HPen1);
    CreateFonts();
    HBrush = XCreateSolidBrush(kBlack);
    HOriginalBrush = XSelectObject(DC, HBrush);
}

void TGDI::DrawEnd()
{
    // GDI does not delete an object that is still selected into a DC, so the original brush and
    // pen go back before their replacements are deleted. DestroyFonts does the same for the font.
    XSelectObject(DC, HOriginalBrush);
    XDeleteObject(HBrush);
    XSelectObject(DC, HOriginalPen);
    for (TGdiHandle h : {HPen1, HPen2, HPen3, HPen4})
        XDeleteObject(h);
    HBrush = HPen1 = HPen2 = HPen3 = HPen4 = 0;
    DestroyFonts();
}

void TGDI::CreateFonts()
{
    HNotenFont = XCreateFontIndirect(NotenFont);
    HSmallNotenFont = XCreateFontIndirect(SmallNotenFont);
    HHalfNotenFont = XCreateFontIndirect(HalfNotenFont);
    HTextFont = XCreateFontIndirect(TextFont);
    HSmallTextFont = XCreateFontIndirect(SmallTextFont);
    HArialFont = XCreateFontIndirect(ArialFont);
    HAkTxFont = XCreateFontIndirect(AkTxFont);
    HAkCaFont = XCreateFontIndirect(AkCaFont);
    HAkTxSmFont = XCreateFontIndirect(AkTxSmFont);
    HAkCaSmFont = XCreateFontIndirect(AkCaSmFont);
    HZusatzFont = XCreateFontIndirect(ZusatzFont);
    HTitelFont = XCreateFontIndirect(TitelFont);
    HNummerFont = XCreateFontIndirect(NummerFont);
    HDichterFont = XCreateFontIndirect(DichterFont);
    HCopyrightFont = XCreateFontIndirect(CopyrightFont);
    HOriginalFont = XSelectObject(DC, HNotenFont);
    // Stays 0 without gdixml, which is why DestroyFonts tests the same flag before deleting it.
    HTextKursivFont = gdixml ? XCreateFontIndirect(TextKursivFont) : 0;
}

void TGDI::DestroyFonts()
{
    XSelectObject(DC, HOriginalFont);
    for (TGdiHandle *h :
         {&HNotenFont, &HSmallNotenFont, &HHalfNotenFont, &HTextFont, &HSmallTextFont, &HArialFont,
          &HAkTxFont, &HAkCaFont, &HAkTxSmFont, &HAkCaSmFont, &HZusatzFont, &HTitelFont,
          &HNummerFont, &HDichterFont, &HCopyrightFont}) {
        XDeleteObject(*h);
        *h = 0;
    }
    if (gdixml) {
        XDeleteObject(HTextKursivFont);
        HTextKursivFont = 0;
    }
}
