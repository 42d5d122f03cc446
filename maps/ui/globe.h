#pragma once
// The map display: a plate-carrée projection of globe units onto device
// pixels, a tree of layers holding objects and their presenters, drawing
// with QPainter (render passes, selection look, graticule with degree
// labels) and picking objects under a device point.

#include "maps/front/presenter_kit.h"
#include "maps/geo/map_kit.h"
#include "maps/geo/map_objects.h"

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QSet>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

class TGGlobeLayer;

// Hands the layer's objects their layer (for the selection).
class TGGlobeLayerSource : public TGObjectSource {
    G_CLASS_NAME(TGGlobeLayerSource)
};

class TGGlobeLayer : public TGLayer {
public:
    explicit TGGlobeLayer(const QString &name, TGGlobeLayer *parent = nullptr);
    ~TGGlobeLayer() override;

    QString Name;
    bool Visible = true;
    bool Selectable = true;
    bool Enabled = true;
    bool ShowTitles = true;
    uint8_t Alpha = 255;
    TGPresenterStore Presenters;

    TGGlobeLayer *Parent() const { return FParent; }
    // Objects in drawing order; the layer gives each its own key.
    void AddObject(const TGRef<IGMapPoint> &obj);
    int ObjectCount() const { return static_cast<int>(FObjects.size()); }
    IGMapPoint *Object(int i) const { return FObjects.at(static_cast<size_t>(i)).get(); }
    void ClearObjects();

    TGGlobeLayer *AddSubLayer(const QString &name);
    int SubLayerCount() const { return static_cast<int>(FSubLayers.size()); }
    TGGlobeLayer *SubLayer(int i) const { return FSubLayers.at(static_cast<size_t>(i)).get(); }
    TGGlobeLayer *SubLayerByName(const QString &name) const;
    void ClearSubLayers();

    // The presenter of that id here, else in the parent layers.
    TGPresenter *FindPresenter(int32_t id) const;

    // A layer over an object source (a database layer): its objects are
    // those the source finds in the visible area. Not owned.
    TGObjectSource *Source = nullptr;
    // Calls back for each object of the layer that may meet the area.
    void ForEachObject(const TGMER &area, const std::function<void(IGMapPoint *)> &callback);
    // The first object, from the layer's own or its source.
    TGRef<IGMapPoint> FirstObject();

    bool IsSelected(TGPrimaryKey key) override { return FSelected.contains(key); }
    void SetSelected(TGPrimaryKey key, bool selected) override;
    uint8_t AdjustedAlpha() override { return Alpha; }
    void ClearSelection() { FSelected.clear(); }

private:
    TGGlobeLayer *FParent;
    TGGlobeLayerSource FSource;
    TGPrimaryKey FNextKey = 1;
    std::vector<TGRef<IGMapPoint>> FObjects;
    std::vector<std::unique_ptr<TGGlobeLayer>> FSubLayers;
    QSet<TGPrimaryKey> FSelected;
};

enum TGGraticulePosition : uint8_t { gpNone, gpBehind, gpFront };

// A colour of the map (0x00BBGGRR) for QPainter, and back.
QColor ToQColor(TGColor color);
TGColor FromQColor(const QColor &color);

class TGlobe5 : public TGPresenterGlobe, public TGGlobe {
public:
    TGlobe5();
    ~TGlobe5() override;

    // --- projection (plate carrée) ---
    QSize ViewportSize() const { return FViewport; }
    void SetViewportSize(const QSize &size) { FViewport = size; }
    // Device pixels per globe unit.
    double Scale() const { return FScale; }
    void SetScale(double scale);
    // The area the view may show (degrees, held within ±90 and ±180): the
    // centre stays inside and the scale never drops below the one at which
    // the area fills the view.
    double MinLat = -90, MinLong = -180, MaxLat = 90, MaxLong = 180;
    void SetLimits(double minLat, double minLong, double maxLat, double maxLong);
    double MinScale() const;
    static constexpr double MaxScale = 0.01;
    // Multiplies the scale by the factor and keeps the globe point under the
    // pixel where it is; the result stays within the kit's bounds.
    void ScaleAbout(double factor, const QPointF &pixel);
    // Moves the view by a device distance.
    void PanBy(const QPointF &delta);
    TGPointLL Centre() const { return FCentre; }
    void SetCentre(const TGPointLL &centre) { FCentre = centre; }
    QPointF LLToDeviceF(const TGPointLL &pt) const;
    TGPointLL DeviceToLL(const QPointF &device) const;
    // The globe area the viewport shows.
    TGMER VisibleMER() const;

    // --- layers ---
    TGGlobeLayer &Layers() { return FLayers; }

    // --- look ---
    TGColor SurfaceColor = clWhite;
    // The background of selected titles.
    TGColor SelectionBackColor = clYellow;
    // The mouse buttons of the current tool: the left button pans, zooms in
    // or selects.
    bool MousePan = true;
    bool MouseZoom = false;
    bool MouseSelect = true;
    // Objects smaller than this many pixels are left out, below the second
    // limit they are drawn in gray.
    double CullPixels = 0.75;
    double GrayPixels = 1.5;
    TGGraticulePosition GraticulePosition = gpNone;
    TGPen GraticulePen{clBlack, gpsDot, 1, guPixel};
    // Degrees between graticule lines.
    double GraticuleStep = 1.0;
    bool DegreeLabels = false;
    // Title heights in pixels stay within these.
    int TextMinPixels = 5;
    int TextMaxPixels = 50;
    QString LabelFont = QStringLiteral("Segoe UI");

    // --- drawing ---
    void Render(QPainter &painter);
    QImage RenderToImage(const QSize &size);
    // Called at the end of every render with the painter still open.
    std::function<void(QPainter &)> OnRender;
    // The shortest great-circle line between two points with the renderer's
    // pen; only while a render runs.
    void DrawGreatCircle(const TGPointLL &from, const TGPointLL &to);

    // --- selection ---
    // The topmost selectable object within `tolerancePixels` of the point.
    IGMapPoint *ObjectAtDevice(const QPoint &device, int tolerancePixels = 3);
    void SelectObject(IGMapPoint *obj, bool exclusive = true);
    void ClearSelection();
    IGMapPoint *LastSelectedObject() const { return FLastSelected.get(); }

    // --- TGPresenterGlobe ---
    TGRenderer &Renderer() override { return FRenderer; }
    int32_t PenWidthToPixels(const TGPen &pen) override;
    void RenderChainStore(TGChainStore *chains, TGRenderState state) override;
    void RenderPointSymbol(const TGPointLL &at, uint8_t symbol, int32_t sizePixels) override;

    // --- TGGlobe (objects without presenters draw themselves) ---
    bool Project(const TGPointLL &pt, QPoint &device) override;
    double ScaleFactor() override { return FScale; }
    void DrawEllipse(const QRect &deviceRect) override;
    void DrawChainStore(TGChainStore *chains, bool closed) override;
    void DrawTextureTriangle(const QPoint texture[3], const TGPointLL world[3], TGBitmap *bitmap,
                             bool selected) override;
    bool TriangleVisible(const TGPointLL &a, const TGPointLL &b, const TGPointLL &c) override;

private:
    void renderLayer(TGGlobeLayer &layer, const TGMER &visible);
    void renderObjects(TGGlobeLayer &layer, const TGMER &visible, TGLayerRenderInfo &info);
    void renderGraticule();
    void renderTitle(IGMapPoint *obj, TGPresenter *p);
    void clampCentre();
    QPen qPen(const TGPen &pen);

    QSize FViewport{640, 480};
    double FScale = 1e-5;
    TGPointLL FCentre;
    TGRenderer FRenderer;
    TGGlobeLayer FLayers{QStringLiteral("Globe")};
    TGRef<IGMapPoint> FLastSelected;
    TGRef<IGMapPoint> FPicked;
    QPainter *FPainter = nullptr;
    // The device points of the chain being drawn, kept between chains.
    QPolygonF FPunkte;
    // Set while an object too small to show clearly is drawn.
    bool FGrayed = false;
};
