// A whole page painted through QPainter: ink where the staves, the notes
// and the verses are, none beside the page. Set VESK_SONG_PAGE_PNG to a file
// name to keep the picture.
#include "tests/songs/page_image.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

namespace {

int inkIn(const QImage &img, const QRect &r)
{
    int n = 0;
    const QRect a = r.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

} // namespace

TEST(SongDrawingPainter, HymnPageHasInkWhereTheMusicIs)
{
    testApplication();
    auto song = page_image::hymnWithChords(8);
    TDimensions dims = page_image::pageDimensions();
    TLiededitDraw draw;
    const QImage img = page_image::renderPage(*song, dims, draw, 1200);
    if (const QByteArray out = qgetenv("VESK_SONG_PAGE_PNG"); !out.isEmpty())
        img.save(QString::fromLocal8Bit(out));
    const double scale = 1200.0 / dims.XSize;
    TNotenStream &n = *song->NotenStreamIn(2);
    const int top = int(n.At(0).NewLine.Ynow * scale);
    const int staff = int(4 * draw.ylinedist * scale);
    // The first staff's five lines across the page.
    int lines = 0;
    for (int y = top - 2; y <= top + staff + 2; ++y)
        lines += inkIn(img, QRect(600, y, 1, 1));
    EXPECT_GE(lines, 5);
    // Clef and notes on the staff, the title above it, verses under it.
    EXPECT_GT(inkIn(img, QRect(0, top - 10, 60, staff + 40)), 50);
    EXPECT_GT(inkIn(img, QRect(300, 0, 600, top / 2)), 100);
    const int verse = int(song->TextStreamIn(3)->At(0).NewLine.Ynow * scale);
    EXPECT_GT(inkIn(img, QRect(0, verse, 1200, 30)), 200); // text hangs from its top
    // Right of the page's lines there is nothing.
    const int right = int(draw.XMaxLineLength * scale) + 3;
    EXPECT_EQ(inkIn(img, QRect(right, 0, 1200 - right, img.height())), 0);
    EXPECT_EQ(draw.GDI->ObjektZaehler, 0);
}
