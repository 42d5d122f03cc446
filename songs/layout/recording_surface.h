#pragma once
// A surface that paints nothing: it records every drawing call and measures
// text with fixed metrics, so that a layout can be computed and checked by
// hand. Every character of a font is half the font's height wide (unless a
// width is set for it), and a text is as high as the font.
#include "songs/layout/song_surface.h"

#include <functional>
#include <string>
#include <vector>

class RecordingSurface : public SongSurfaceObjects {
public:
    struct Call {
        enum Kind { Text, Line, Rect, Polygon } kind = Text;
        std::string text; // bytes drawn (Text)
        std::string face; // font of a text
        int32_t fontHeight = 0;
        uint32_t align = 0;
        int penWidth = 0; // lines and polygons
        int penStyle = kPenSolid;
        std::vector<TGdiPoint> points; // position of a text, ends of a line, corners
    };

    // Width of one byte in a font; the default is |height| / 2.
    std::function<int32_t(const TLogFont &, uint8_t)> charWidth;
    // Set to make every measurement fail.
    bool failMeasuring = false;

    void TextOut(int32_t X, int32_t Y, const char *Text, int Count) override;
    bool GetTextExtentPoint32(const char *Text, int Count, TGdiSize &Size) override;
    void FillRect(const TGdiRect &Rect, TGdiHandle Brush) override;
    void Polygon(const TGdiPoint *Points, int Count) override;

    std::vector<Call> calls;

protected:
    void drawLine(TGdiPoint From, TGdiPoint To) override;

private:
    int32_t widthOf(const TLogFont &f, uint8_t c) const;
};
