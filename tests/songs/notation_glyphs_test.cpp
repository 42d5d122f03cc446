#include "songs/ui/notation_font.h"
#include "songs/ui/painter_surface.h"
#include "tests/songs/layout_fixture.h"
#include "tests/support/test_application.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <map>

namespace {

// Tall and wide: one side more than 1.4 times the other; upright: higher
// than wide (the digits).
enum class Shape { Tall, Wide, Compact, Upright };

const char *name(Shape s)
{
    switch (s) {
    case Shape::Tall:
        return "tall";
    case Shape::Wide:
        return "wide";
    case Shape::Upright:
        return "upright";
    default:
        return "compact";
    }
}

// The ink of one byte code of the notation font, drawn on its baseline at
// (300, 500) with an em of 200 units (a staff 200 high).
QRect inkOf(uint8_t code)
{
    QImage img(800, 900, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PainterSurface s(&p);
        TLogFont f;
        f.lfHeight = -200;
        f.lfFaceName = "capella";
        f.lfCharSet = kSymbolCharset;
        s.SelectObject(s.CreateFontIndirect(f));
        s.SetTextAlign(kTaBaseline);
        const char c = char(code);
        s.TextOut(300, 500, &c, 1);
    }
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qGray(line[x]) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

Shape shapeOf(const QRect &r, Shape expected)
{
    if (expected == Shape::Upright && r.height() > r.width())
        return Shape::Upright;
    if (r.height() > 1.4 * r.width())
        return Shape::Tall;
    if (r.width() > 1.4 * r.height())
        return Shape::Wide;
    return Shape::Compact;
}

} // namespace

TEST(NotationGlyphs, FontIsRegistered)
{
    testApplication();
    EXPECT_FALSE(registerNotationFont().isEmpty());
}

// Every byte code the layout and the drawing use, drawn one by one: each
// leaves ink of the expected kind of box.
TEST(NotationGlyphs, EveryCodeOnARenderedSheet)
{
    testApplication();
    ASSERT_FALSE(registerNotationFont().isEmpty());
    std::map<int, Shape> expected;
    auto set = [&](std::initializer_list<int> codes, Shape s) {
        for (int c : codes)
            expected[c] = s;
    };
    set({'A', 'C', 'G'}, Shape::Tall);                // G and C clefs
    set({'E'}, Shape::Compact);                       // F clef
    set({'P', 'Q', 'R', 'S'}, Shape::Tall);           // double flat .. sharp
    set({'T'}, Shape::Compact);                       // double sharp
    set({'I', 'J'}, Shape::Wide);                     // whole and half rests
    set({'K', 'L', 'M', 'N', 'O', 242}, Shape::Tall); // quarter .. 64th rests
    set({'u', 'k'}, Shape::Wide);                     // fermatas
    set({':'}, Shape::Compact);                       // common time
    set({';'}, Shape::Tall);                          // cut time
    set({160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 174}, Shape::Tall);
    set({225, 227}, Shape::Wide); // breve, whole note
    set({228, 229}, Shape::Compact);
    for (int d = 0; d <= 9; ++d) {
        expected['0' + d] = Shape::Upright;
        expected[246 + d] = Shape::Upright;
    }
    expected['H'] = Shape::Upright;
    expected[238] = Shape::Upright;
    for (const auto &[code, shape] : expected) {
        ASSERT_NE(notationGlyph(uint8_t(code)).glyph, 0u) << code;
        const QRect r = inkOf(uint8_t(code));
        ASSERT_FALSE(r.isEmpty()) << "code " << code << " draws nothing";
        EXPECT_STREQ(name(shapeOf(r, shape)), name(shape))
            << "code " << code << ": " << r.width() << " x " << r.height();
    }
    // A code without a sign draws nothing.
    EXPECT_TRUE(inkOf('a').isEmpty());
}

// Stems go up from the head's right side or down from its left side, and
// flags hang at their ends: the up-stem quarter reaches above the baseline,
// the down-stem one below.
TEST(NotationGlyphs, StemsAndFlags)
{
    testApplication();
    ASSERT_FALSE(registerNotationFont().isEmpty());
    const QRect up = inkOf(162), down = inkOf(163), head = inkOf(229);
    EXPECT_LT(up.top(), head.top() - 125); // 3.5 staff spaces of 50
    EXPECT_GT(down.bottom(), head.bottom() + 125);
    EXPECT_GT(inkOf(164).width(), up.width()); // the eighth's flag
    EXPECT_EQ(notationGlyph(166).flag, notationGlyph(164).flag + 1);
}

// What is measured is what is drawn: the half-note glyph measures as the
// advance of its head, the width the layout halves for XHalfNote.
TEST(NotationGlyphs, MeasuredAsDrawn)
{
    testApplication();
    ASSERT_FALSE(registerNotationFont().isEmpty());
    PainterSurface s(nullptr);
    TLogFont f;
    f.lfHeight = -400;
    f.lfFaceName = "capella";
    s.SelectObject(s.CreateFontIndirect(f));
    TGdiSize one, two;
    const char half = char(174);
    ASSERT_TRUE(s.GetTextExtentPoint32(&half, 1, one));
    EXPECT_GT(one.cx, 0);
    // The head's advance is about its ink (em 400 here, 200 in inkOf).
    EXPECT_NEAR(one.cx, 2 * inkOf(228).width(), 16);
    const char pair[] = {char(174), 'S'};
    ASSERT_TRUE(s.GetTextExtentPoint32(pair, 2, two));
    EXPECT_GT(two.cx, one.cx);
    // The song's text face stands in with an installed sans.
    TLogFont t;
    t.lfHeight = 388;
    t.lfFaceName = "Segoe UI";
    s.SelectObject(s.CreateFontIndirect(t));
    ASSERT_TRUE(s.GetTextExtentPoint32("Gott", 4, one));
    EXPECT_GT(one.cx, 300);
    EXPECT_NEAR(one.cy, 388, 4);
}

// The layout measured with the real fonts: a hymn with chords and four
// verses lays out on the painter surface, and every font is released.
TEST(NotationGlyphs, LayoutWithRealFonts)
{
    testApplication();
    ASSERT_FALSE(registerNotationFont().isEmpty());
    auto song = layout_fixture::hymn(8, 4, true);
    TDimensions dims;
    dims.InitDimensions(false);
    dims.HoeheFix = false;
    PainterSurface surface(nullptr);
    TLiededitDraw calc;
    calc.Calc(&surface, &dims, song.get());
    // A note head of the real font: about a staff space (175) wide.
    EXPECT_GT(calc.XHalfNote, 60);
    EXPECT_LT(calc.XHalfNote, 175);
    EXPECT_GT(dims.YSize, 3000);
    EXPECT_LT(dims.YSize, 27600);
    EXPECT_EQ(calc.GDI->ObjektZaehler, 0);
    EXPECT_EQ(surface.liveObjects(), 0);
}
