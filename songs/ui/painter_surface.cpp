/*
 * Draws the song's text, lines and polygons in black through a QPainter, and still measures text
 * when there is no painter. Measuring and drawing text both start from realised, which turns the
 * selected logical font into a Qt font with its metrics and keeps the result. They add up the same
 * advances, so alignment computed from the measured width fits what is drawn. Lines and polygons
 * take their pen from usePen and leave the painter's state as they found it.
 */
#include "songs/ui/painter_surface.h"

#include "core/code_pages.h"
#include "songs/ui/notation_font.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <cstdlib>

namespace {

bool isNotation(const TLogFont &f) { return f.lfFaceName == "capella"; }

// A stem is three and a half staff spaces long; the notation font's em is
// the height of the staff, four spaces.
constexpr double kStemLength = 3.5 / 4.0;
constexpr double kStemWidth = 0.13 / 4.0;

QString glyphText(char32_t g) { return QString::fromUcs4(&g, 1); }

} // namespace

PainterSurface::PainterSurface(QPainter *painter) : FPainter(painter) {}

QFont PainterSurface::qtFont(const TLogFont &f)
{
    QFont q(songFontFamily(f.lfFaceName));
    q.setHintingPreference(QFont::PreferNoHinting);
    // NoFontMerging keeps Qt from taking characters this font lacks from some other font.
    q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    q.setBold(f.lfWeight >= 600);
    q.setItalic(f.lfItalic);
    const int h = std::max(1, std::abs(f.lfHeight));
    if (f.lfHeight < 0 || isNotation(f)) {
        q.setPixelSize(h);
    } else {
        // A positive height is the cell height, ascent plus descent.
        q.setPixelSize(1000);
        // Measured at 1000 pixels and scaled down: if the cell is 1250 there, a height of 400
        // gives a pixel size of 400 * 1000 / 1250 = 320.
        const QFontMetricsF m(q);
        const double cell = m.ascent() + m.descent();
        q.setPixelSize(std::max(1, int(std::lround(h * 1000.0 / (cell > 0 ? cell : 1000.0)))));
    }
    return q;
}

const PainterSurface::Realised *PainterSurface::realised()
{
    // Without a selected font there is no entry; measuring then returns false and TextOut draws
    // nothing.
    const Object *o = selectedFont();
    if (!o)
        return nullptr;
    const TGdiHandle h = currentFont();
    auto it = FFonts.find(h);
    if (it == FFonts.end()) {
        const QFont q = qtFont(o->font);
        it = FFonts
                 .emplace(h, std::make_unique<Realised>(
                                 Realised{q, QFontMetricsF(q), isNotation(o->font)}))
                 .first;
    }
    return it->second.get();
}

bool PainterSurface::GetTextExtentPoint32(const char *Text, int Count, TGdiSize &Size)
{
    const Realised *r = realised();
    if (!r || Count < 0)
        return false;
    const QFontMetricsF &m = r->metrics;
    double w = 0;
    if (r->notation) {
        for (int i = 0; i < Count; ++i) {
            const NotationGlyph g = notationGlyph(uint8_t(Text[i]));
            // Only the head's advance counts. Stem and flag add no width, just as in TextOut.
            if (g.glyph != 0)
                w += m.horizontalAdvance(glyphText(g.glyph));
        }
    } else {
        w = m.horizontalAdvance(ansiToUnicode(QByteArrayView(Text, Count)));
    }
    Size = {int32_t(std::lround(w)), int32_t(std::lround(m.ascent() + m.descent()))};
    return true;
}

void PainterSurface::TextOut(int32_t X, int32_t Y, const char *Text, int Count)
{
    const Realised *r = FPainter && Count > 0 ? realised() : nullptr;
    if (!r)
        return;
    const QFont &q = r->font;
    const QFontMetricsF &m = r->metrics;
    TGdiSize size;
    GetTextExtentPoint32(Text, Count, size);
    double x = X, y = Y;
    const uint32_t a = textAlign();
    // The whole mask is compared because the GDI's centre value contains the bit of right
    // alignment; testing kTaRight first would catch centred text too.
    if ((a & kTaCenter) == kTaCenter)
        x -= size.cx / 2.0;
    else if (a & kTaRight)
        x -= size.cx;
    // From here on y is the baseline, which drawText expects: taken as given, or reached from the
    // lower edge by the descent or from the upper edge by the ascent.
    if ((a & kTaBaseline) == kTaBaseline) {
    } else if (a & 8) {
        y -= m.descent();
    } else {
        y += m.ascent();
    }
    FPainter->save();
    FPainter->setFont(q);
    FPainter->setPen(QColor(Qt::black));
    if (!r->notation) {
        FPainter->drawText(QPointF(x, y), ansiToUnicode(QByteArrayView(Text, Count)));
        FPainter->restore();
        return;
    }
    const double em = q.pixelSize();
    for (int i = 0; i < Count; ++i) {
        const NotationGlyph g = notationGlyph(uint8_t(Text[i]));
        if (g.glyph == 0)
            continue;
        const QString head = glyphText(g.glyph);
        const double advance = m.horizontalAdvance(head);
        FPainter->drawText(QPointF(x, y), head);
        if (g.stem != 0) {
            const double sw = std::max(1.0, em * kStemWidth);
            const double len = em * kStemLength;
            // An upward stem ends flush with the head's right edge, a downward one starts at its
            // left edge. With an em of 400 the stem is 13 wide and 350 long, so its tip lies at y
            // - 350 or y + 350.
            const double sx = g.stem == 1 ? x + advance - sw : x;
            const double tip = g.stem == 1 ? y - len : y + len;
            FPainter->fillRect(QRectF(sx, std::min(y, tip), sw, len), Qt::black);
            if (g.flag != 0)
                FPainter->drawText(QPointF(sx, tip), glyphText(g.flag));
        }
        x += advance;
    }
    FPainter->restore();
}

void PainterSurface::FillRect(const TGdiRect &Rect, TGdiHandle)
{
    // Right and Bottom are exclusive, but QRect takes both corners as inside, hence the - 1: Left
    // 0 and Right 10 fill 10 units. The brush is ignored.
    if (FPainter)
        FPainter->fillRect(
            QRect(QPoint(Rect.Left, Rect.Top), QPoint(Rect.Right - 1, Rect.Bottom - 1)), Qt::black);
}

void PainterSurface::usePen()
{
    const Object *p = selectedPen();
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::RoundCap);
    // At least 1, since Qt draws a pen of width 0 one pixel wide whatever the transform. Callers
    // must have checked FPainter and saved its state.
    pen.setWidthF(p ? std::max(1, p->penWidth) : 1);
    if (p && p->penStyle == kPenDash)
        pen.setStyle(Qt::DashLine);
    FPainter->setPen(pen);
}

void PainterSurface::Polygon(const TGdiPoint *Points, int Count)
{
    if (!FPainter || Count <= 0)
        return;
    QPolygon poly;
    for (int i = 0; i < Count; ++i)
        poly << QPoint(Points[i].x, Points[i].y);
    FPainter->save();
    usePen();
    FPainter->setBrush(Qt::black);
    FPainter->drawPolygon(poly);
    FPainter->restore();
}

void PainterSurface::drawLine(TGdiPoint From, TGdiPoint To)
{
    if (!FPainter)
        return;
    FPainter->save();
    usePen();
    if (From == To)
        FPainter->drawPoint(QPoint(From.x, From.y));
    else
        FPainter->drawLine(QPoint(From.x, From.y), QPoint(To.x, To.y));
    FPainter->restore();
}
