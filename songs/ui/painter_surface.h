#pragma once
// The song surface on a QPainter: screen, picture, printer or image. One
// device unit is one hundredth of a millimetre; the caller sets up the
// painter's transform accordingly. Text of the notation font goes through
// the byte code table; other text is Windows-1252.
#include "songs/layout/song_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <map>
#include <memory>

class PainterSurface : public SongSurfaceObjects {
public:
    // The painter may be null: then the surface only measures.
    explicit PainterSurface(QPainter *painter);

    void TextOut(int32_t X, int32_t Y, const char *Text, int Count) override;
    bool GetTextExtentPoint32(const char *Text, int Count, TGdiSize &Size) override;
    void FillRect(const TGdiRect &Rect, TGdiHandle Brush) override;
    void Polygon(const TGdiPoint *Points, int Count) override;

    // The Qt font that stands for a logical font.
    static QFont qtFont(const TLogFont &Font);

protected:
    void drawLine(TGdiPoint From, TGdiPoint To) override;

private:
    struct Realised {
        QFont font;
        QFontMetricsF metrics;
        bool notation;
    };
    // The Qt font of the selected logical font, made once per handle (a
    // handle is never given out twice).
    const Realised *realised();
    void usePen();
    QPainter *FPainter;
    std::map<TGdiHandle, std::unique_ptr<Realised>> FFonts;
};
