#pragma once
// A song page painted through QPainter onto an image: the layout and the
// drawing with the real fonts, the page scaled to the image's width.
#include "songs/layout/song_draw.h"
#include "songs/ui/notation_font.h"
#include "songs/ui/painter_surface.h"
#include "tests/songs/layout_fixture.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace page_image {

// A four-verse hymn with chords, title, number and authors, all song fonts
// switched on.
inline std::unique_ptr<layout_fixture::HandSong> hymnWithChords(int bars)
{
    auto song = layout_fixture::hymn(bars, 4, true);
    song->Titel = "Lobe den Herren";
    song->Nummer = "317";
    song->Dichter = "Text und Melodie: nach alten Weisen";
    return song;
}

inline TDimensions pageDimensions()
{
    TDimensions dims;
    dims.InitDimensions(false);
    dims.HoeheFix = false;
    for (int n = 1; n <= kLiedSchriften; ++n)
        dims.LiedSchrift[std::size_t(n)].IstEin = true;
    dims.LiedSchrift[4].Lage = 1;
    return dims;
}

// Lays the song out and paints it on a white image of the given width.
inline QImage renderPage(TLiedImFertigFormatUtil &song, TDimensions &dims, TLiededitDraw &draw,
                         int width)
{
    registerNotationFont();
    {
        PainterSurface measure(nullptr);
        draw.Calc(&measure, &dims, &song);
    }
    const double scale = double(width) / double(std::max(dims.XSize, int32_t(1)));
    QImage img(width, std::max(1, int(dims.YSize * scale) + 1), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    PainterSurface surface(&p);
    draw.Draw(&surface, &dims, &song);
    return img;
}

} // namespace page_image
