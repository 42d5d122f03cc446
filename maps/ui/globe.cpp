/*
 * Draws a tree of map layers onto a QPainter and finds the object under a pixel. Positions are
 * integer globe units; a centre and a scale in pixels per unit turn them into device pixels, with
 * one linear factor for both axes. Render stores the painter for its duration and walks the layers
 * depth first. Objects go to their presenter or render themselves with this globe, and the drawing
 * methods take pen, brush and alpha from the shared FRenderer. Picking walks the layers in the
 * same order and keeps the last hit.
 */
#include "maps/ui/globe.h"

#include "maps/front/geodesy.h"
#include "maps/geo/geo_bitmap.h"
#include "maps/geo/point_store.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>

// --- layers ---

TGGlobeLayer::TGGlobeLayer(const QString &name, TGGlobeLayer *parent) : Name(name), FParent(parent)
{
    FSource.SetLayer(this);
}

TGGlobeLayer::~TGGlobeLayer() { ClearObjects(); }

// A null reference is ignored. Keys count up and are not reset by ClearObjects, so an old key does
// not come to mean a new object.
void TGGlobeLayer::AddObject(const TGRef<IGMapPoint> &obj)
{
    if (!obj)
        return;
    obj->SetObjectSource(&FSource);
    obj->SetPrimaryKey(FNextKey++);
    FObjects.push_back(obj);
}

void TGGlobeLayer::ClearObjects()
{
    // The objects may outlive the layer in someone's reference.
    for (auto &o : FObjects)
        o->SetObjectSource(nullptr);
    FObjects.clear();
    FSelected.clear();
}

TGGlobeLayer *TGGlobeLayer::AddSubLayer(const QString &name)
{
    FSubLayers.push_back(std::make_unique<TGGlobeLayer>(name, this));
    // The layer owns the child through a unique_ptr, so this pointer survives growth of the vector
    // and ends with ClearSubLayers.
    return FSubLayers.back().get();
}

TGGlobeLayer *TGGlobeLayer::SubLayerByName(const QString &name) const
{
    for (const auto &l : FSubLayers)
        if (l->Name.compare(name, Qt::CaseInsensitive) == 0)
            return l.get();
    return nullptr;
}

void TGGlobeLayer::ClearSubLayers() { FSubLayers.clear(); }

TGPresenter *TGGlobeLayer::FindPresenter(int32_t id) const
{
    // The nearest layer wins, so a sublayer can replace a presenter of its parent by having one
    // with the same ID.
    for (const TGGlobeLayer *l = this; l; l = l->FParent)
        if (TGPresenter *p = l->Presenters.ByID(id))
            return p;
    return nullptr;
}

void TGGlobeLayer::ForEachObject(const TGMER &area,
                                 const std::function<void(IGMapPoint *)> &callback)
{
    // The layer's own objects are passed on without regard to the area; only the source is asked
    // by area. Callers test the position themselves.
    for (const auto &o : FObjects)
        callback(o.get());
    if (!Source)
        return;
    std::unique_ptr<TGObjectIterator> it(Source->NewIterator(area));
    for (TGRef<IGMapPoint> o = it->First(); o; o = it->Next())
        callback(o.get());
}

TGRef<IGMapPoint> TGGlobeLayer::FirstObject()
{
    if (!FObjects.empty())
        return FObjects.front();
    if (!Source)
        return {};
    const TGPrimaryKey k = Source->First();
    return k ? Source->ByPrimaryKey(k) : TGRef<IGMapPoint>{};
}

void TGGlobeLayer::SetSelected(TGPrimaryKey key, bool selected)
{
    if (selected)
        FSelected.insert(key);
    else
        FSelected.remove(key);
}

// --- the globe ---

QColor ToQColor(TGColor color)
{
    // Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 blue. Bits above the lower 24 are
    // ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TGColor FromQColor(const QColor &color)
{
    return TGColor(color.red()) | (TGColor(color.green()) << 8) | (TGColor(color.blue()) << 16);
}

TGlobe5::TGlobe5() = default;

TGlobe5::~TGlobe5()
{
    FLastSelected = {};
    FPicked = {};
    FLayers.ClearSubLayers();
}

void TGlobe5::SetScale(double scale)
{
    // Zero, negative and non-finite values leave the scale as it was. MinScale is not applied
    // here, unlike in ScaleAbout.
    if (std::isfinite(scale) && scale > 0)
        FScale = std::min(scale, MaxScale);
}

void TGlobe5::SetLimits(double minLat, double minLong, double maxLat, double maxLong)
{
    // Swapped bounds are sorted: latitudes 60 and 40 become 40 to 60. The centre is not moved
    // until the next pan or zoom.
    MinLat = std::clamp(std::min(minLat, maxLat), -90.0, 90.0);
    MaxLat = std::clamp(std::max(minLat, maxLat), -90.0, 90.0);
    MinLong = std::clamp(std::min(minLong, maxLong), -180.0, 180.0);
    MaxLong = std::clamp(std::max(minLong, maxLong), -180.0, 180.0);
}

double TGlobe5::MinScale() const
{
    // The smaller ratio lets the whole permitted area fit. For 360 by 180 degrees in 800 by 800
    // pixels the width allows 2.2 pixels per degree and the height 4.4, so the width decides. The
    // tiny floor prevents a division by zero when the limits enclose nothing.
    const double w = std::max(1e-9, (MaxLong - MinLong) * GU_DEGREE);
    const double h = std::max(1e-9, (MaxLat - MinLat) * GU_DEGREE);
    return std::min(FViewport.width() / w, FViewport.height() / h);
}

namespace {

// Globe units rounded and held within ±180° and ±90°.
TGPointLL onTheGlobe(double lon, double lat)
{
    // Clamping comes before rounding so that the integer conversion sees only values in range.
    // Longitude does not wrap; it stops at the edge.
    return PointLL(GRound(std::clamp<double>(lon, -GU_180_DEGREE, GU_180_DEGREE)),
                   GRound32(std::clamp<double>(lat, -GU_90_DEGREE, GU_90_DEGREE)));
}

} // namespace

void TGlobe5::clampCentre()
{
    const double lon = std::clamp<double>(FCentre.iLongX, MinLong * GU_DEGREE, MaxLong * GU_DEGREE);
    const double lat = std::clamp<double>(FCentre.iLatY, MinLat * GU_DEGREE, MaxLat * GU_DEGREE);
    FCentre = PointLL(GRound(lon), GRound32(lat));
}

void TGlobe5::ScaleAbout(double factor, const QPointF &pixel)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    // Read with the old scale and centre. With the centre at 0, scale 0.5 and a pixel 200 to the
    // right, the point is at 400; doubling the scale puts the new centre at 400 - 200 = 200.
    const TGPointLL fixed = DeviceToLL(pixel);
    // std::clamp needs its lower bound not above the upper one, and narrow limits can push
    // MinScale past MaxScale.
    const double scale = std::clamp(FScale * factor, std::min(MinScale(), MaxScale), MaxScale);
    FScale = scale;
    // The fixed point stays under the pixel.
    const double lon = fixed.iLongX - (pixel.x() - FViewport.width() / 2.0) / FScale;
    const double lat = fixed.iLatY + (pixel.y() - FViewport.height() / 2.0) / FScale;
    FCentre = onTheGlobe(lon, lat);
    clampCentre();
}

void TGlobe5::PanBy(const QPointF &delta)
{
    // The map follows the drag, so the centre moves the other way: 100 pixels to the right at
    // scale 0.5 move it 200 units west.
    const double lon = FCentre.iLongX - delta.x() / FScale;
    const double lat = FCentre.iLatY + delta.y() / FScale;
    FCentre = onTheGlobe(lon, lat);
    clampCentre();
}

QPointF TGlobe5::LLToDeviceF(const TGPointLL &pt) const
{
    const double dx = static_cast<double>(pt.iLongX) - FCentre.iLongX;
    const double dy = static_cast<double>(pt.iLatY) - FCentre.iLatY;
    return {FViewport.width() / 2.0 + dx * FScale, FViewport.height() / 2.0 - dy * FScale};
}

TGPointLL TGlobe5::DeviceToLL(const QPointF &device) const
{
    const double lon = FCentre.iLongX + (device.x() - FViewport.width() / 2.0) / FScale;
    const double lat = FCentre.iLatY - (device.y() - FViewport.height() / 2.0) / FScale;
    return onTheGlobe(lon, lat);
}

TGMER TGlobe5::VisibleMER() const
{
    const TGPointLL tl = DeviceToLL(QPointF(0, 0));
    const TGPointLL br = DeviceToLL(QPointF(FViewport.width(), FViewport.height()));
    // Both ends count, hence the 1: longitudes 10 to 14 give a width of 5. The difference is taken
    // in 64 bits before it is held to 32.
    return MER(tl.iLongX, br.iLatY, GClamp32(int64_t{br.iLongX} - tl.iLongX + 1),
               GClamp32(int64_t{tl.iLatY} - br.iLatY + 1));
}

int32_t TGlobe5::PenWidthToPixels(const TGPen &pen)
{
    if (pen.Unit == guPixel)
        return pen.Width;
    return GRound32(UnitsToGU(pen.Width, pen.Unit) * FScale);
}

QPen TGlobe5::qPen(const TGPen &pen)
{
    QColor c = FGrayed ? QColor(Qt::gray) : ToQColor(pen.Color);
    c.setAlpha(FRenderer.AlphaBlend);
    QPen q(c);
    // Qt draws width 0 as a one pixel line, so a pen that rounds to nothing stays visible.
    q.setWidth(std::max(0, PenWidthToPixels(pen)));
    switch (pen.Style) {
    case gpsDash:
        q.setStyle(Qt::DashLine);
        break;
    case gpsDot:
        q.setStyle(Qt::DotLine);
        break;
    case gpsDashDot:
        q.setStyle(Qt::DashDotLine);
        break;
    case gpsClear:
        q.setStyle(Qt::NoPen);
        break;
    case gpsSolid:
        break;
    }
    return q;
}

void TGlobe5::RenderChainStore(TGChainStore *chains, TGRenderState state)
{
    if (!FPainter || !chains)
        return;
    FPainter->setPen(qPen(FRenderer.Pen));
    const bool fill = (state & rsFill) != 0 && FRenderer.Brush.Style != gbsClear;
    if (fill) {
        QColor c = FGrayed ? QColor(Qt::gray) : ToQColor(FRenderer.Brush.Color);
        c.setAlpha(FRenderer.AlphaBlend);
        FPainter->setBrush(
            QBrush(c, FRenderer.Brush.Style == gbsHatch ? Qt::DiagCrossPattern : Qt::SolidPattern));
    }
    for (int i = 0; i < chains->Count(); ++i) {
        TGPointStore *ps = chains->Chain(i);
        if (ps->Hidden() || ps->Count() == 0)
            continue;
        // Points closer than half a pixel to the last one drawn add nothing
        // the eye can see; the last point always stays.
        QPolygonF &poly = FPunkte;
        int stride = 2;
        const int32_t *g = ps->RawPoints(stride);
        const int n = ps->Count();
        // Sized for the case that every point is kept and cut back after the loop; reusing the
        // member can save an allocation per chain.
        poly.resize(n);
        QPointF *out = poly.data();
        const double sx = FScale, ox = FViewport.width() / 2.0 - double(FCentre.iLongX) * sx;
        const double oy = FViewport.height() / 2.0 + double(FCentre.iLatY) * sx;
        // Half a pixel in globe units, compared before anything is projected.
        const double halb = 0.5 / sx;
        int kept = 0;
        double lx = 0, ly = 0;
        for (int k = 0; k < n; ++k, g += stride) {
            // The distance is measured to the last kept point, so small steps add up. At scale 0.1
            // the limit is 5 units: of longitudes 0, 3, 6, 7 at one latitude, 3 is dropped, 6 is
            // kept and 7 stays as the last.
            if (k > 0 && k + 1 < n && std::fabs(g[0] - lx) < halb && std::fabs(g[1] - ly) < halb)
                continue;
            lx = g[0];
            ly = g[1];
            out[kept++] = QPointF(ox + lx * sx, oy - ly * sx);
        }
        poly.resize(kept);
        if (fill)
            FPainter->drawPolygon(poly);
        else
            FPainter->drawPolyline(poly);
    }
}

void TGlobe5::RenderPointSymbol(const TGPointLL &at, uint8_t symbol, int32_t sizePixels)
{
    if (!FPainter || symbol == 0)
        return;
    const QPointF c = LLToDeviceF(at);
    const double r = std::max(1, sizePixels) / 2.0;
    // The view is widened by half the symbol, so one centred just outside still shows its inner
    // part.
    if (!QRectF(QPointF(-r, -r), QSizeF(FViewport) + QSizeF(2 * r, 2 * r)).contains(c))
        return;
    FPainter->setPen(qPen(FRenderer.Pen));
    QColor b = ToQColor(FRenderer.Brush.Color);
    b.setAlpha(FRenderer.AlphaBlend);
    FPainter->setBrush(FRenderer.Brush.Style == gbsClear ? QBrush(Qt::NoBrush) : QBrush(b));
    // 5 is a square, 6 a diamond, 7 to 10 are triangles pointing up, down, left and right. The
    // remaining codes become a circle, so an unknown one still shows.
    switch (symbol) {
    case 5:
        FPainter->drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        break;
    case 6:
        FPainter->drawPolygon(QPolygonF{QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y()),
                                        QPointF(c.x(), c.y() + r), QPointF(c.x() - r, c.y())});
        break;
    case 7:
        FPainter->drawPolygon(QPolygonF{QPointF(c.x(), c.y() - r), QPointF(c.x() + r, c.y() + r),
                                        QPointF(c.x() - r, c.y() + r)});
        break;
    case 8:
        FPainter->drawPolygon(QPolygonF{QPointF(c.x(), c.y() + r), QPointF(c.x() + r, c.y() - r),
                                        QPointF(c.x() - r, c.y() - r)});
        break;
    case 9:
        FPainter->drawPolygon(QPolygonF{QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y() - r),
                                        QPointF(c.x() + r, c.y() + r)});
        break;
    case 10:
        FPainter->drawPolygon(QPolygonF{QPointF(c.x() + r, c.y()), QPointF(c.x() - r, c.y() - r),
                                        QPointF(c.x() - r, c.y() + r)});
        break;
    default:
        FPainter->drawEllipse(c, r, r);
        break;
    }
}

void TGlobe5::renderTitle(IGMapPoint *obj, TGPresenter *p)
{
    const TGFont &f = p->TitleFont;
    if (f.Size <= 0 || p->TitleAlignment == 0)
        return;
    const QString text =
        QString::fromLatin1(GetCSLItem(obj->GetObjectDataCSL(), p->TitleColumn)).trimmed();
    if (text.isEmpty())
        return;
    // Text heights stay readable at every scale.
    const int px = std::clamp(PenWidthToPixels(TGPen{clBlack, gpsSolid, f.Size, f.SizeUnit}),
                              TextMinPixels, TextMaxPixels);
    const QPointF c = LLToDeviceF(obj->GetCentroid());
    // A TGPen serves only to carry a length and its unit. The offset is not clamped like the text
    // height, so one in world units grows with the zoom.
    const double off = PenWidthToPixels(
        TGPen{clBlack, gpsSolid, p->TitleOffset, p->TitleOffsetUnit});
    QFont font(f.Name.isEmpty() ? LabelFont : f.Name);
    font.setPixelSize(px);
    font.setBold(f.Style & (1u << gfsBold));
    font.setItalic(f.Style & (1u << gfsItalic));
    font.setUnderline(f.Style & (1u << gfsUnderline));
    font.setStrikeOut(f.Style & (1u << gfsStrikeOut));
    const QFontMetricsF fm(font);
    QRectF r(QPointF(0, 0), fm.size(Qt::TextSingleLine, text));
    // Where the title sits relative to the object.
    double dx = 0, dy = 0;
    // 2 and 3 lie left and right, 4 to 6 above from left to right, 7 to 9 below likewise; anything
    // else is centred on the object.
    switch (p->TitleAlignment) {
    case 2:
        dx = -1;
        break;
    case 3:
        dx = 1;
        break;
    case 4:
        dx = -1;
        dy = -1;
        break;
    case 5:
        dy = -1;
        break;
    case 6:
        dx = 1;
        dy = -1;
        break;
    case 7:
        dx = -1;
        dy = 1;
        break;
    case 8:
        dy = 1;
        break;
    case 9:
        dx = 1;
        dy = 1;
        break;
    default:
        break;
    }
    // The offset is the gap to the nearer edge: with dx 1, a width of 40 and an offset of 5, the
    // centre lands 25 pixels to the right.
    r.moveCenter(QPointF(c.x() + dx * (off + r.width() / 2), c.y() + dy * (off + r.height() / 2)));
    if (!r.intersects(QRectF(QPointF(0, 0), QSizeF(FViewport))))
        return;
    FPainter->save();
    FPainter->setFont(font);
    // The angle counts tenths of a degree counter-clockwise while Qt turns clockwise, hence the
    // sign; 900 makes the text run upwards. Rotation is about the origin, so the origin moves to
    // the title's centre first.
    if (f.Angle != 0) {
        FPainter->translate(r.center());
        FPainter->rotate(-f.Angle / 10.0);
        r.moveCenter(QPointF(0, 0));
    }
    if (f.Style & (1u << gfsOpaque))
        FPainter->fillRect(r, ToQColor(f.BackColor));
    // Four copies shifted by one pixel form the outline, so they must be drawn before the text
    // itself.
    if (f.Style & (1u << gfsHalo)) {
        FPainter->setPen(ToQColor(f.BackColor));
        for (const QPointF &d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            FPainter->drawText(r.translated(d), Qt::AlignCenter, text);
    }
    FPainter->setPen(obj->GetSelected() ? ToQColor(FRenderer.SelectionPen.Color)
                                        : ToQColor(f.Color));
    FPainter->drawText(r, Qt::AlignCenter, text);
    FPainter->restore();
}

void TGlobe5::DrawGreatCircle(const TGPointLL &from, const TGPointLL &to)
{
    if (!FPainter)
        return;
    const QList<QPointF> pts = greatCirclePoints(GUToDeg(from.iLatY), GUToDeg(from.iLongX),
                                                 GUToDeg(to.iLatY), GUToDeg(to.iLongX), 64);
    QPolygonF line;
    for (const QPointF &p : pts)
        line << LLToDeviceF(PointLLFromDD(p.x(), p.y()));
    FPainter->setPen(qPen(FRenderer.Pen));
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPolyline(line);
}

bool TGlobe5::Project(const TGPointLL &pt, QPoint &device)
{
    const QPointF p = LLToDeviceF(pt);
    device = p.toPoint();
    return QRectF(QPointF(0, 0), QSizeF(FViewport)).contains(p);
}

void TGlobe5::DrawEllipse(const QRect &deviceRect)
{
    if (!FPainter)
        return;
    FPainter->setPen(qPen(FRenderer.Pen));
    FPainter->setBrush(FGrayed ? QColor(Qt::gray) : ToQColor(FRenderer.Brush.Color));
    FPainter->drawEllipse(deviceRect);
}

void TGlobe5::DrawChainStore(TGChainStore *chains, bool closed)
{
    RenderChainStore(chains, closed ? rsFill : 0);
}

void TGlobe5::DrawTextureTriangle(const QPoint texture[3], const TGPointLL world[3],
                                  TGBitmap *bitmap, bool selected)
{
    if (!FPainter || !bitmap || bitmap->Empty())
        return;
    QPolygonF from, to;
    for (int i = 0; i < 3; ++i) {
        from << QPointF(texture[i]);
        to << LLToDeviceF(world[i]);
    }
    QTransform t;
    // A triangle fixes an affine map; the fourth corner completes it.
    from << from[1] + from[2] - from[0];
    // The fourth corner completes a parallelogram on both sides: (0,0), (4,0), (0,3) get (4,3).
    // That keeps the mapping free of perspective.
    to << to[1] + to[2] - to[0];
    if (!QTransform::quadToQuad(from, to, t))
        return;
    // The image only wraps the pixels of the bitmap without copying them, so it must not outlive
    // the bitmap.
    const QImage img(reinterpret_cast<const uchar *>(bitmap->Pixels().data()), bitmap->Width(),
                     bitmap->Height(), QImage::Format_ARGB32);
    FPainter->save();
    QPainterPath clip;
    clip.addPolygon(QPolygonF{to[0], to[1], to[2]});
    clip.closeSubpath();
    // The triangle is given in the coordinates that hold before the texture transform, so the clip
    // has to be set first.
    FPainter->setClipPath(clip, Qt::IntersectClip);
    FPainter->setOpacity(bitmap->Alpha / 255.0);
    FPainter->setTransform(t, true);
    FPainter->drawImage(QPointF(0, 0), img);
    FPainter->restore();
    // Drawn after restore, so the outline is neither clipped, faded nor transformed.
    if (selected) {
        FPainter->setPen(qPen(FRenderer.SelectionPen));
        FPainter->setBrush(Qt::NoBrush);
        FPainter->drawPolygon(QPolygonF{to[0], to[1], to[2]});
    }
}

bool TGlobe5::TriangleVisible(const TGPointLL &a, const TGPointLL &b, const TGPointLL &c)
{
    const QRectF view(QPointF(0, 0), QSizeF(FViewport));
    const QPolygonF tri{LLToDeviceF(a), LLToDeviceF(b), LLToDeviceF(c)};
    return view.intersects(tri.boundingRect());
}

void TGlobe5::renderObjects(TGGlobeLayer &layer, const TGMER &visible, TGLayerRenderInfo &info)
{
    std::vector<std::pair<IGMapPoint *, TGPresenter *>> titled;
    layer.ForEachObject(visible, [&](IGMapPoint *obj) {
        // Needed because the layer's own objects arrive unfiltered.
        if (obj->GetHidden() || !obj->IntersectMER(visible))
            return;
        const TGMER m = obj->GetObjectMER();
        const double extent = std::max(m.iWidthX, m.iHeightY) * FScale;
        const bool isPoint = !dynamic_cast<IGMapPoly *>(obj);
        // Point objects are exempt, because their extent on the ground says nothing about the size
        // of their symbol.
        if (!isPoint && extent < CullPixels)
            return;
        TGPresenter *p = layer.FindPresenter(obj->GetPresenterID());
        if (p && p->Hidden)
            return;
        // qPen and the fill colour read this flag, so it must be reset after the object or the
        // next drawing turns grey.
        FGrayed = !isPoint && extent < GrayPixels;
        TGRenderState state = 0;
        if (p) {
            p->RenderObject(obj, state);
            // Collected in pass 0 only, so a second pass does not repeat the titles.
            if (layer.ShowTitles && info.RenderPass == 0 && p->TitleFont.Size > 0)
                titled.emplace_back(obj, p);
        } else if (info.RenderPass == 0) {
            // The kit's own look for an object without presenter.
            FRenderer.AlphaBlend = layer.Alpha;
            FRenderer.Pen = obj->GetSelected() ? FRenderer.SelectionPen : TGPen{};
            FRenderer.Brush = obj->GetSelected() ? FRenderer.SelectionBrush : TGBrush{};
            obj->Render(this);
        }
        FGrayed = false;
    });
    // Titles lie above every object of the layer.
    for (const auto &[obj, p] : titled)
        renderTitle(obj, p);
}

void TGlobe5::renderLayer(TGGlobeLayer &layer, const TGMER &visible)
{
    if (!layer.Visible)
        return;
    TGLayerRenderInfo info;
    info.AdjustedAlpha = layer.Alpha;
    for (int pass = 0;; ++pass) {
        info.RenderPass = pass;
        info.RenderAgain = false;
        // Every presenter has begun before the first EndLayerPrepare, and both rounds finish
        // before any object is drawn. The shared info carries a request for another pass back to
        // this loop.
        for (int i = 0; i < layer.Presenters.Count(); ++i)
            layer.Presenters.At(i)->BeginLayerRender(info);
        for (int i = 0; i < layer.Presenters.Count(); ++i)
            layer.Presenters.At(i)->EndLayerPrepare(info);
        renderObjects(layer, visible, info);
        // A presenter asks for one more pass at most once, in pass 0.
        if (!info.RenderAgain || pass > 0)
            break;
    }
    // Sublayers come last and so cover the parent's objects and titles.
    for (int i = 0; i < layer.SubLayerCount(); ++i)
        renderLayer(*layer.SubLayer(i), visible);
}

void TGlobe5::renderGraticule()
{
    if (GraticuleStep <= 0)
        return;
    const TGMER v = VisibleMER();
    const double step = GraticuleStep * GU_DEGREE;
    const double w = FViewport.width(), h = FViewport.height();
    FPainter->save();
    // Crisp one-pixel lines, not two half-covered ones.
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FRenderer.AlphaBlend = 255;
    FPainter->setPen(qPen(GraticulePen));
    QFont font(LabelFont);
    font.setPixelSize(10);
    FPainter->setFont(font);
    // First multiple of the step inside the view: a left edge at 12.3 degrees with a step of 10
    // gives ceil(1.23) * 10 = 20.
    const double firstLon = std::ceil(v.iLongX / step) * step;
    const double firstLat = std::ceil(v.iLatY / step) * step;
    // Labels wait until all lines are drawn, or later lines would run through them.
    std::vector<std::pair<double, QString>> lons, lats;
    for (double lon = firstLon; lon <= double(v.iLongX) + v.iWidthX; lon += step) {
        const double x = LLToDeviceF(PointLL(GRound(lon), 0)).x();
        FPainter->drawLine(QPointF(x, 0), QPointF(x, h));
        const long deg = std::lround(lon / GU_DEGREE);
        lons.emplace_back(x, deg < 0 ? QStringLiteral("%1W").arg(-deg)
                                     : QStringLiteral("%1°O").arg(deg));
    }
    for (double lat = firstLat; lat <= double(v.iLatY) + v.iHeightY; lat += step) {
        const double y = LLToDeviceF(PointLL(0, GRound32(lat))).y();
        FPainter->drawLine(QPointF(0, y), QPointF(w, y));
        const long deg = std::lround(lat / GU_DEGREE);
        lats.emplace_back(y, deg < 0 ? QStringLiteral("%1S").arg(-deg)
                                     : QStringLiteral("%1°N").arg(deg));
    }
    if (DegreeLabels) {
        const QFontMetrics fm(font);
        auto label = [&](const QPointF &at, const QString &text) {
            QRectF r = fm.boundingRect(text);
            r.moveCenter(at);
            // Boxes are pushed back into the view: one 30 wide centred at x = 0 starts at -15 and
            // moves to 0. The inner max keeps the bounds valid when a label is wider than the
            // view.
            r.moveLeft(std::clamp(r.left(), 0.0, std::max(0.0, w - r.width())));
            r.moveTop(std::clamp(r.top(), 0.0, std::max(0.0, h - r.height())));
            FPainter->fillRect(r, Qt::white);
            FPainter->setPen(ToQColor(SurfaceColor));
            FPainter->drawText(r, Qt::AlignCenter, text);
        };
        for (const auto &[x, text] : lons) {
            label(QPointF(x, 0), text);
            label(QPointF(x, h), text);
        }
        for (const auto &[y, text] : lats) {
            label(QPointF(0, y), text);
            label(QPointF(w, y), text);
        }
    }
    FPainter->restore();
}

void TGlobe5::Render(QPainter &painter)
{
    FPainter = &painter;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), FViewport), ToQColor(SurfaceColor));
    const TGMER visible = VisibleMER();
    if (GraticulePosition == gpBehind)
        renderGraticule();
    renderLayer(FLayers, visible);
    if (GraticulePosition == gpFront)
        renderGraticule();
    painter.restore();
    // Runs after restore with the caller's painter state, while FPainter is still set, so the
    // handler can use the drawing methods.
    if (OnRender)
        OnRender(painter);
    FPainter = nullptr;
}

QImage TGlobe5::RenderToImage(const QSize &size)
{
    const QSize keep = FViewport;
    // Centre and scale stay, so a larger image shows more ground, not finer detail.
    FViewport = size;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        Render(painter);
    }
    FViewport = keep;
    return image;
}

// --- selection ---

IGMapPoint *TGlobe5::ObjectAtDevice(const QPoint &device, int tolerancePixels)
{
    const TGPointLL at = DeviceToLL(device);
    const int32_t tol = GRound32(std::max(0, tolerancePixels) / FScale);
    TGRef<IGMapPoint> found;
    // Later layers and later objects lie on top.
    std::function<void(TGGlobeLayer &)> visit = [&](TGGlobeLayer &layer) {
        if (!layer.Visible)
            return;
        // An unselectable layer is skipped, yet its sublayers are still searched; an invisible one
        // ends the branch.
        if (layer.Selectable && layer.Enabled) {
            const TGMER near = MER(at.iLongX - tol, at.iLatY - tol, 2 * tol + 1, 2 * tol + 1);
            layer.ForEachObject(near, [&](IGMapPoint *obj) {
                if (obj->GetHidden())
                    return;
                TGPresenter *p = layer.FindPresenter(obj->GetPresenterID());
                if (p && p->Hidden)
                    return;
                // With a presenter its own hit test counts, otherwise the object's. Each hit
                // replaces the one before.
                if (p ? p->LLInObject(at, obj, tol) : obj->LLInObject(at, tol))
                    found = TGRef<IGMapPoint>(obj);
            });
        }
        for (int i = 0; i < layer.SubLayerCount(); ++i)
            visit(*layer.SubLayer(i));
    };
    visit(FLayers);
    // An object of a source lives as long as someone holds it.
    FPicked = found;
    // FPicked is replaced by the next call, so a caller that needs the object longer has to take a
    // reference.
    return FPicked.get();
}

void TGlobe5::ClearSelection()
{
    std::function<void(TGGlobeLayer &)> visit = [&](TGGlobeLayer &layer) {
        layer.ClearSelection();
        for (int i = 0; i < layer.SubLayerCount(); ++i)
            visit(*layer.SubLayer(i));
    };
    visit(FLayers);
    FLastSelected = {};
}

void TGlobe5::SelectObject(IGMapPoint *obj, bool exclusive)
{
    // Null together with exclusive just clears the selection.
    if (exclusive)
        ClearSelection();
    if (!obj)
        return;
    obj->SetSelected(true);
    FLastSelected = TGRef<IGMapPoint>(obj);
}
