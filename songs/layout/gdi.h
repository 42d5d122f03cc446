#pragma once
// The drawing context of one song renderer: the target surface, four pens,
// the brushes and the song fonts, with a count of the graphics objects it
// made and has not yet deleted.
#include "songs/layout/song_surface.h"

#include <cstdint>
#include <string>

class TGDI {
public:
    TGDI();

    ISongSurface *DC = nullptr;
    TGdiHandle HOriginalPen = 0, HOriginalBrush = 0, HOriginalFont = 0;
    TGdiHandle HBrush = 0;
    TGdiHandle HPen1 = 0, HPen2 = 0, HPen3 = 0, HPen4 = 0;
    TGdiHandle HTextFont = 0, HTextKursivFont = 0, HSmallTextFont = 0, HArialFont = 0;
    TGdiHandle HAkTxFont = 0, HAkCaFont = 0, HAkTxSmFont = 0, HAkCaSmFont = 0;
    TGdiHandle HZusatzFont = 0, HTitelFont = 0, HNummerFont = 0, HDichterFont = 0;
    TGdiHandle HCopyrightFont = 0, HNotenFont = 0, HSmallNotenFont = 0, HHalfNotenFont = 0;
    TLogFont TextFont, TextKursivFont, SmallTextFont, ArialFont;
    TLogFont AkTxFont, AkCaFont, AkTxSmFont, AkCaSmFont;
    TLogFont ZusatzFont, TitelFont, NummerFont, DichterFont, CopyrightFont;
    TLogFont NotenFont, SmallNotenFont, HalfNotenFont;
    TGdiHandle BlackBrush = 0;
    int32_t ObjektZaehler = 0;
    bool gdixml = false;

    TGdiHandle XCreateFontIndirect(const TLogFont &Font);
    TGdiHandle XCreateSolidBrush(uint32_t Colour);
    TGdiHandle XCreatePen(int Style, int Width, uint32_t Colour);
    bool XDeleteObject(TGdiHandle Object);
    TGdiHandle XSelectObject(ISongSurface *dc, TGdiHandle Object);
    void XSetBkMode(ISongSurface *dc, int Mode);
    void XSetTextAlign(ISongSurface *dc, uint32_t Flags);
    void XTextOut(ISongSurface *dc, int32_t x, int32_t y, const std::string &Text, int Count);
    bool XGetTextExtentPoint32(ISongSurface *dc, const std::string &Text, int Count,
                               TGdiSize &Size);
    void XMoveTo(ISongSurface *dc, int32_t x, int32_t y);
    void XLineTo(ISongSurface *dc, int32_t x, int32_t y);
    void XFillRect(ISongSurface *dc, const TGdiRect &Rect, TGdiHandle Brush);
    void XPolygon(ISongSurface *dc, const TGdiPoint *Points, int Count);
    // A filled round dot of the given width, as a twenty-point polygon.
    void XPunkt(int32_t x, int32_t y, int32_t Width);

    // Takes the stock black brush of the surface now in DC.
    void Create();
    void CalcBegin(bool xml);
    void CalcEnd();
    void DrawBegin(int32_t penwidth);
    void DrawEnd();
    void CreateFonts();
    void DestroyFonts();
};
