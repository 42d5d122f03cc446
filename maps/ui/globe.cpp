#include "maps/ui/globe.h"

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
    for (const TGGlobeLayer *l = this; l; l = l->FParent)
        if (TGPresenter *p = l->Presenters.ByID(id))
            return p;
    return nullptr;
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
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TGlobe5::TGlobe5() = default;

TGlobe5::~TGlobe5()
{
    FLastSelected = {};
    FLayers.ClearSubLayers();
}

void TGlobe5::SetScale(double scale)
{
    if (std::isfinite(scale) && scale > 0)
        FScale = scale;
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
    return PointLL(GRound(std::clamp<double>(lon, -GU_180_DEGREE, GU_180_DEGREE)),
                   GRound32(std::clamp<double>(lat, -GU_90_DEGREE, GU_90_DEGREE)));
}

TGMER TGlobe5::VisibleMER() const
{
    const TGPointLL tl = DeviceToLL(QPointF(0, 0));
    const TGPointLL br = DeviceToLL(QPointF(FViewport.width(), FViewport.height()));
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
        QPolygonF poly;
        poly.reserve(ps->Count());
        for (int k = 0; k < ps->Count(); ++k)
            poly << LLToDeviceF(ps->GetLL(k));
        if (fill)
            FPainter->drawPolygon(poly);
        else
            FPainter->drawPolyline(poly);
    }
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
    to << to[1] + to[2] - to[0];
    if (!QTransform::quadToQuad(from, to, t))
        return;
    const QImage img(reinterpret_cast<const uchar *>(bitmap->Pixels().data()), bitmap->Width(),
                     bitmap->Height(), QImage::Format_ARGB32);
    FPainter->save();
    QPainterPath clip;
    clip.addPolygon(QPolygonF{to[0], to[1], to[2]});
    clip.closeSubpath();
    FPainter->setClipPath(clip, Qt::IntersectClip);
    FPainter->setOpacity(bitmap->Alpha / 255.0);
    FPainter->setTransform(t, true);
    FPainter->drawImage(QPointF(0, 0), img);
    FPainter->restore();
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
    for (int i = 0; i < layer.ObjectCount(); ++i) {
        IGMapPoint *obj = layer.Object(i);
        if (obj->GetHidden() || !obj->IntersectMER(visible))
            continue;
        const TGMER m = obj->GetObjectMER();
        const double extent = std::max(m.iWidthX, m.iHeightY) * FScale;
        const bool isPoint = !dynamic_cast<IGMapPoly *>(obj);
        if (!isPoint && extent < CullPixels)
            continue;
        FGrayed = !isPoint && extent < GrayPixels;
        TGRenderState state = 0;
        if (TGPresenter *p = layer.FindPresenter(obj->GetPresenterID())) {
            p->RenderObject(obj, state);
        } else if (info.RenderPass == 0) {
            // The kit's own look for an object without presenter.
            FRenderer.AlphaBlend = layer.Alpha;
            FRenderer.Pen = obj->GetSelected() ? FRenderer.SelectionPen : TGPen{};
            FRenderer.Brush = obj->GetSelected() ? FRenderer.SelectionBrush : TGBrush{};
            obj->Render(this);
        }
        FGrayed = false;
    }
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
        for (int i = 0; i < layer.Presenters.Count(); ++i)
            layer.Presenters.At(i)->BeginLayerRender(info);
        for (int i = 0; i < layer.Presenters.Count(); ++i)
            layer.Presenters.At(i)->EndLayerPrepare(info);
        renderObjects(layer, visible, info);
        // A presenter asks for one more pass at most once, in pass 0.
        if (!info.RenderAgain || pass > 0)
            break;
    }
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
    const double firstLon = std::ceil(v.iLongX / step) * step;
    const double firstLat = std::ceil(v.iLatY / step) * step;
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
    FPainter = nullptr;
}

QImage TGlobe5::RenderToImage(const QSize &size)
{
    const QSize keep = FViewport;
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
    IGMapPoint *found = nullptr;
    // Later layers and later objects lie on top.
    std::function<void(TGGlobeLayer &)> visit = [&](TGGlobeLayer &layer) {
        if (!layer.Visible)
            return;
        if (layer.Selectable && layer.Enabled)
            for (int i = 0; i < layer.ObjectCount(); ++i) {
                IGMapPoint *obj = layer.Object(i);
                if (obj->GetHidden())
                    continue;
                TGPresenter *p = layer.FindPresenter(obj->GetPresenterID());
                if (p ? p->LLInObject(at, obj, tol) : obj->LLInObject(at, tol))
                    found = obj;
            }
        for (int i = 0; i < layer.SubLayerCount(); ++i)
            visit(*layer.SubLayer(i));
    };
    visit(FLayers);
    return found;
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
    if (exclusive)
        ClearSelection();
    if (!obj)
        return;
    obj->SetSelected(true);
    FLastSelected = TGRef<IGMapPoint>(obj);
}
