#pragma once
// The presenters of the map display: how an object looks (pens, brushes,
// line mode) and how it is drawn through the globe. The engine keeps to
// these descriptions; the display target draws them with QPainter.

#include "maps/geo/geo_types.h"
#include "maps/geo/root_classes.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class IGMapPoint;
class TGChainStore;
class TGXML_Element;

// Colours are stored as the map attributes store them (0x00BBGGRR).
using TGColor = uint32_t;
constexpr TGColor clBlack = 0x000000;
constexpr TGColor clGray = 0x808080;
constexpr TGColor clWhite = 0xFFFFFF;
constexpr TGColor clRed = 0x0000FF;
constexpr TGColor clLime = 0x00FF00;
constexpr TGColor clYellow = 0x00FFFF;

// A colour as a name of the colour table ("clGray") or else as a number.
QByteArray ColorToText(TGColor color);
// A colour name or a number (decimal or "$" hex); anything else gives `def`.
TGColor TextToColor(const QByteArray &text, TGColor def);

enum TGPenStyle : uint8_t { gpsSolid, gpsDash, gpsDot, gpsDashDot, gpsClear };
enum TGBrushStyle : uint8_t { gbsSolid, gbsClear, gbsHatch };

struct TGPen {
    TGColor Color = clBlack;
    TGPenStyle Style = gpsSolid;
    int32_t Width = 1;
    TGUnitTypes Unit = guPixel;

    bool operator==(const TGPen &) const = default;
    void SaveToXML(TGXML_Element *element) const;
    void LoadFromXML(TGXML_Element *element);
};

struct TGBrush {
    TGColor Color = clWhite;
    TGBrushStyle Style = gbsSolid;

    bool operator==(const TGBrush &) const = default;
    void SaveToXML(TGXML_Element *element) const;
    void LoadFromXML(TGXML_Element *element);
};

// The title font of a presenter; styles are bits in the order bold,
// italic, underline, strikeout, opaque background, halo.
struct TGFont {
    QString Name;
    int32_t Size = 0;
    TGUnitTypes SizeUnit = guPixel;
    TGColor Color = clBlack;
    TGColor BackColor = clWhite;
    int32_t Angle = 0; // tenths of a degree
    uint8_t Style = 0;

    bool operator==(const TGFont &) const = default;
    void SaveToXML(TGXML_Element *element) const;
    void LoadFromXML(TGXML_Element *element);
};
enum TGFontStyleBit : uint8_t {
    gfsBold,
    gfsItalic,
    gfsUnderline,
    gfsStrikeOut,
    gfsOpaque,
    gfsHalo
};

// Bits of the state an object is rendered with.
using TGRenderState = uint8_t;
constexpr TGRenderState rsFill = 1;

// What the renderer draws with next; the globe's drawing reads it.
struct TGRenderer {
    TGPen Pen;
    TGBrush Brush;
    uint8_t AlphaBlend = 255;
    TGPen SelectionPen{clRed, gpsSolid, 1, guPixel};
    TGBrush SelectionBrush{clYellow, gbsSolid};
};

// A drawing surface for legends.
class TGCanvas {
public:
    virtual ~TGCanvas() = default;
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Pen width in device pixels.
    virtual void SetPen(const TGPen &pen, int32_t widthPixels) = 0;
    virtual void SetBrush(const TGBrush &brush) = 0;
    virtual void DrawLine(const QPoint &from, const QPoint &to) = 0;
    virtual void DrawRect(const QRect &rect) = 0;
};

// What the presenters need of the globe they draw on.
class TGPresenterGlobe {
public:
    virtual ~TGPresenterGlobe() = default;
    virtual TGRenderer &Renderer() = 0;
    // A length in the pen's unit as device pixels at the current scale.
    virtual int32_t PenWidthToPixels(const TGPen &pen) = 0;
    // Draws the chains with the renderer's pen (and brush with rsFill).
    virtual void RenderChainStore(TGChainStore *chains, TGRenderState state) = 0;
    // A point symbol (0 none, 4 circle, 5 square, 6 diamond, 7-10 triangles
    // up, down, left, right) of that size with the renderer's pen and brush.
    virtual void RenderPointSymbol(const TGPointLL &at, uint8_t symbol, int32_t sizePixels) {}
};

// The render state of one layer while it is drawn.
struct TGLayerRenderInfo {
    int32_t RenderPass = 0;
    uint8_t AdjustedAlpha = 255;
    // Asks the renderer to draw the layer once more, with the next pass.
    bool RenderAgain = false;
};

class TGPresenter : public TGENVPersistent {
    G_CLASS_NAME(TGPresenter)
public:
    explicit TGPresenter(TGPresenterGlobe *parentGlobe = nullptr) : FParentGlobe(parentGlobe) {}

    TGPresenterGlobe *ParentGlobe() const { return FParentGlobe; }
    void SetParentGlobe(TGPresenterGlobe *globe) { FParentGlobe = globe; }

    int32_t PresenterID = 0;
    QString Name;
    // 0-255, scaled by the layer's own opacity when drawn.
    uint8_t AlphaBlend = 255;
    // Objects of a hidden presenter are neither drawn nor picked.
    bool Hidden = false;
    // The title: a field of the object's data text (column 0 the first)
    // placed by the alignment (1 centre, 2 left, 3 right, 4-6 above left,
    // centre, right, 7-9 below) at the offset from the object's centroid.
    TGFont TitleFont;
    int32_t TitleColumn = 1;
    uint8_t TitleAlignment = 1;
    int32_t TitleOffset = 0;
    TGUnitTypes TitleOffsetUnit = guPixel;

    // Copies through the XML form, so that every presenter copies alike.
    void Assign(const TGRoot *Source) override;
    virtual bool Equals(const TGPresenter *aPresenter) const;
    std::unique_ptr<TGPresenter> Clone() const;

    virtual void BeginLayerRender(TGLayerRenderInfo &layer);
    virtual void EndLayerPrepare(TGLayerRenderInfo &layer);
    virtual void RenderObject(IGMapPoint *mapObj, TGRenderState State) = 0;
    virtual void RenderLegend(TGCanvas &Canvas, const QRect &rect);
    virtual bool LLInObject(const TGPointLL &point, IGMapPoint *mapObj, int32_t iTolerance);

    void SaveToXML(TGXML_Element *Element) override;
    void LoadFromXML(TGXML_Element *Element) override;

protected:
    uint8_t adjustedAlpha() const;

    TGPresenterGlobe *FParentGlobe;
    uint8_t FLayerAlpha = 255;
};

// Draws map points as a symbol.
class TGPointPresenter : public TGPresenter {
    G_CREATABLE_CLASS(TGPointPresenter)
public:
    explicit TGPointPresenter(TGPresenterGlobe *parentGlobe = nullptr);

    uint8_t PointType = 4;
    int32_t PointSize = 6;
    TGUnitTypes PointUnit = guPixel;
    TGPen PointPen;
    TGBrush PointBrush;

    bool Equals(const TGPresenter *aPresenter) const override;
    void RenderObject(IGMapPoint *mapObj, TGRenderState State) override;
    void SaveToXML(TGXML_Element *Element) override;
    void LoadFromXML(TGXML_Element *Element) override;
};

// How a line presenter closes its objects.
enum TGPolyRenderMode : uint8_t { prmAsObject, prmClosed, prmOpen };

// Draws map polys with a line pen and, when closed, a fill brush.
class TGPolyPresenter : public TGPresenter {
    G_CREATABLE_CLASS(TGPolyPresenter)
public:
    explicit TGPolyPresenter(TGPresenterGlobe *parentGlobe = nullptr);

    TGPen PolyPen;
    TGBrush PolyBrush;
    TGPolyRenderMode RenderMode = prmAsObject;

    bool Equals(const TGPresenter *aPresenter) const override;
    void RenderObject(IGMapPoint *mapObj, TGRenderState State) override;
    void RenderLegend(TGCanvas &Canvas, const QRect &rect) override;
    void SaveToXML(TGXML_Element *Element) override;
    void LoadFromXML(TGXML_Element *Element) override;

protected:
    // Closed by the render mode, else by the object's own flag.
    bool closedFor(IGMapPoint *mapObj) const;
    // Pen and brush (and opacity) of the renderer for this object.
    void prepareRenderer(IGMapPoint *mapObj, bool closed);
    // The chains of a map poly with the renderer and State set for drawing
    // them; none for any other object.
    TGChainStore *preparePoly(IGMapPoint *mapObj, TGRenderState &State, bool &closed);
};

// The presenters of a layer, by presenter id.
class TGPresenterStore {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TGPresenter *At(int i) const { return FItems.at(static_cast<size_t>(i)).get(); }
    // Takes ownership; a presenter of the same id is replaced.
    TGPresenter *Add(std::unique_ptr<TGPresenter> presenter);
    TGPresenter *ByID(int32_t id) const;
    bool Remove(int32_t id);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TGPresenter>> FItems;
};

// A presenter made from its XML form, by the class its "Class" attribute
// names among the registered classes; none for an unknown class.
std::unique_ptr<TGPresenter> PresenterFromXML(TGXML_Element *Element);
