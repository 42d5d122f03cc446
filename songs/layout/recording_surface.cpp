/*
 * Turns drawing calls into entries of calls, in the order they arrive. An entry copies the font or
 * pen attributes selected at that moment, so later selections do not alter it. Measuring uses the
 * same selected font but records nothing.
 */
#include "songs/layout/recording_surface.h"

#include <cstdlib>

int32_t RecordingSurface::widthOf(const TLogFont &f, uint8_t c) const
{
    // The height can be negative, hence abs: -240 gives 120, and an odd 15 rounds down to 7.
    return charWidth ? charWidth(f, c) : std::abs(f.lfHeight) / 2;
}

void RecordingSurface::TextOut(int32_t X, int32_t Y, const char *Text, int Count)
{
    Call c;
    c.kind = Call::Text;
    // A negative Count records an empty text instead of a huge length.
    c.text.assign(Text, std::size_t(std::max(Count, 0)));
    if (const Object *f = selectedFont()) {
        c.face = f->font.lfFaceName;
        c.fontHeight = f->font.lfHeight;
    }
    c.align = textAlign();
    c.points = {{X, Y}};
    calls.push_back(std::move(c));
}

bool RecordingSurface::GetTextExtentPoint32(const char *Text, int Count, TGdiSize &Size)
{
    const Object *f = selectedFont();
    // On failure Size is left untouched, so callers have to check the result.
    if (failMeasuring || !f)
        return false;
    int32_t w = 0;
    for (int i = 0; i < Count; ++i)
        w += widthOf(f->font, uint8_t(Text[i]));
    Size = {w, std::abs(f->font.lfHeight)};
    return true;
}

void RecordingSurface::FillRect(const TGdiRect &Rect, TGdiHandle)
{
    // The brush is not recorded, only two opposite corners.
    Call c;
    c.kind = Call::Rect;
    c.points = {{Rect.Left, Rect.Top}, {Rect.Right, Rect.Bottom}};
    calls.push_back(std::move(c));
}

void RecordingSurface::Polygon(const TGdiPoint *Points, int Count)
{
    Call c;
    c.kind = Call::Polygon;
    c.points.assign(Points, Points + std::max(Count, 0));
    if (const Object *p = selectedPen())
        c.penWidth = p->penWidth;
    calls.push_back(std::move(c));
}

void RecordingSurface::drawLine(TGdiPoint From, TGdiPoint To)
{
    Call c;
    c.kind = Call::Line;
    c.points = {From, To};
    if (const Object *p = selectedPen()) {
        c.penWidth = p->penWidth;
        c.penStyle = p->penStyle;
    }
    calls.push_back(std::move(c));
}
