/*
 * Keeps graphics objects in one table keyed by handle and remembers which font, pen and brush are
 * selected. The create calls all go through add, which hands out the next number, and selecting or
 * deleting looks the handle up in the same table. Lines run from a remembered position to the new
 * one; their painting is left to drawLine in a derived class.
 */
#include "songs/layout/song_surface.h"

SongSurfaceObjects::SongSurfaceObjects()
{
    Object font;
    font.kind = Kind::Font;
    font.font.lfHeight = -388;
    font.font.lfFaceName = "Segoe UI";
    font.stock = true;
    FFont = add(font);
    Object pen;
    pen.kind = Kind::Pen;
    pen.stock = true;
    FPen = add(pen);
    FBrush = StockBlackBrush();
}

TGdiHandle SongSurfaceObjects::add(const Object &o)
{
    // Counting starts at 1, so 0 stays free to mean no object: SelectObject returns it for an
    // unknown handle, and StockBlackBrush tests for it to make its brush just once.
    const TGdiHandle h = FNext++;
    FObjects.emplace(h, o);
    return h;
}

TGdiHandle SongSurfaceObjects::CreateFontIndirect(const TLogFont &Font)
{
    Object o;
    o.kind = Kind::Font;
    o.font = Font;
    return add(o);
}

TGdiHandle SongSurfaceObjects::CreateSolidBrush(uint32_t Colour)
{
    Object o;
    o.kind = Kind::Brush;
    o.colour = Colour;
    return add(o);
}

TGdiHandle SongSurfaceObjects::CreatePen(int Style, int Width, uint32_t Colour)
{
    Object o;
    o.kind = Kind::Pen;
    o.penStyle = Style;
    o.penWidth = Width;
    o.colour = Colour;
    return add(o);
}

TGdiHandle SongSurfaceObjects::StockBlackBrush()
{
    if (FStockBrush == 0) {
        Object o;
        o.kind = Kind::Brush;
        o.stock = true;
        FStockBrush = add(o);
    }
    return FStockBrush;
}

bool SongSurfaceObjects::DeleteObject(TGdiHandle h)
{
    auto it = FObjects.find(h);
    // Stock objects and selected objects are not deleted.
    if (it == FObjects.end() || it->second.stock || h == FFont || h == FPen || h == FBrush)
        return false;
    FObjects.erase(it);
    return true;
}

TGdiHandle SongSurfaceObjects::SelectObject(TGdiHandle h)
{
    const Object *o = object(h);
    if (!o)
        return 0;
    // The object's kind picks the slot, so selecting a pen leaves font and brush as they are. The
    // former handle goes back to the caller, who can restore it.
    TGdiHandle *slot = o->kind == Kind::Font ? &FFont : o->kind == Kind::Pen ? &FPen : &FBrush;
    const TGdiHandle before = *slot;
    *slot = h;
    return before;
}

void SongSurfaceObjects::MoveTo(int32_t X, int32_t Y) { FPos = {X, Y}; }

void SongSurfaceObjects::LineTo(int32_t X, int32_t Y)
{
    drawLine(FPos, {X, Y});
    FPos = {X, Y};
}

int SongSurfaceObjects::liveObjects() const
{
    int n = 0;
    for (const auto &[h, o] : FObjects)
        n += o.stock ? 0 : 1;
    return n;
}

const SongSurfaceObjects::Object *SongSurfaceObjects::object(TGdiHandle h) const
{
    auto it = FObjects.find(h);
    return it == FObjects.end() ? nullptr : &it->second;
}
