/*
 * Draws map polys as roads with an edge and as smoothed curves. A road layer is drawn in two
 * passes: BeginLayerRender notes the pass and measures the road pen, RenderObject draws the wide
 * edges in pass 0, EndLayerPrepare asks for another pass, and that one lays the road pen on top.
 * The smooth presenter instead keeps computed chains per object in a cache that ages by one
 * generation with each layer render. RegisterRoadPresenterClasses has to run before stored
 * presenters can be created by class name.
 */
#include "maps/front/road_presenters.h"

#include "maps/geo/dyn_array.h"
#include "maps/geo/map_objects.h"
#include "maps/geo/point_store.h"
#include "maps/geo/xml_document.h"

#include <algorithm>
#include <unordered_map>

namespace {
// What one point store can hold (its capacity counts 16-point blocks in 16 bits).
constexpr int64_t kMaxSmoothPoints = int64_t{0xFFFE} * DynArrayBlockItems;
} // namespace

// --- TGRoadPresenter ---

TGRoadPresenter::TGRoadPresenter(TGPresenterGlobe *parentGlobe) : TGPresenter(parentGlobe)
{
    FEdgePen.Unit = guPixel;
}

void TGRoadPresenter::Assign(const TGRoot *Source)
{
    // The copy through XML brings the road's own fields only from a road.
    const TGPen roadPen = FRoadPen;
    const int32_t edgePixels = FEdgePixels;
    const TGColor edgeColor = FEdgeColor;
    TGPresenter::Assign(Source);
    // From any other source the XML has no edge attributes, and LoadFromXML would have set the
    // edge to clGray and 1 pixel, so the former values are put back.
    if (!dynamic_cast<const TGRoadPresenter *>(Source)) {
        FRoadPen = roadPen;
        FEdgePixels = edgePixels;
        FEdgeColor = edgeColor;
    }
}

bool TGRoadPresenter::Equals(const TGPresenter *aPresenter) const
{
    auto *other = dynamic_cast<const TGRoadPresenter *>(aPresenter);
    return other && TGPresenter::Equals(aPresenter) && other->FEdgeColor == FEdgeColor
           && other->FEdgePixels == FEdgePixels && other->FRoadPen == FRoadPen;
}

void TGRoadPresenter::BeginLayerRender(TGLayerRenderInfo &layer)
{
    TGPresenter::BeginLayerRender(layer);
    FRenderPass = layer.RenderPass;
    // Measured once per pass for all objects of the layer. Without a globe it is 0, which also
    // keeps EndLayerPrepare from asking for a second pass.
    FRoadPenWidth = FParentGlobe ? FParentGlobe->PenWidthToPixels(FRoadPen) : 0;
}

void TGRoadPresenter::EndLayerPrepare(TGLayerRenderInfo &layer)
{
    TGPresenter::EndLayerPrepare(layer);
    // Asking only in pass 0 ends the repetition after the second pass. A road pen of no width has
    // nothing to lay over the edge.
    if (layer.RenderPass == 0 && FRoadPenWidth > 0)
        layer.RenderAgain = true;
}

void TGRoadPresenter::RenderObject(IGMapPoint *mapObj, TGRenderState State)
{
    auto *poly = dynamic_cast<IGMapPoly *>(mapObj);
    if (!poly || !FParentGlobe)
        return;
    TGRenderer &r = FParentGlobe->Renderer();
    r.AlphaBlend = adjustedAlpha();
    // The edges of all roads in the layer are drawn before any road pen, so at a crossing the
    // roads run into each other without an edge between them. Selection shows in the edge colour;
    // the road pen keeps its own.
    if (FRenderPass <= 0 && FEdgePixels != 0) {
        r.Pen = FEdgePen;
        r.Pen.Color = mapObj->GetSelected() ? r.SelectionPen.Color : FEdgeColor;
        r.Pen.Unit = guPixel;
        // The edge is added on both sides: a 4 pixel road with 1 edge pixel gives 6, leaving 1
        // visible on either side. FEdgePixels comes unbounded from XML, hence the 64-bit sum.
        r.Pen.Width = FRoadPenWidth > 0
                          ? GClamp32(int64_t{FRoadPenWidth} + 2 * int64_t{FEdgePixels})
                          : 1;
    } else {
        r.Pen = FRoadPen;
    }
    // A road is a line even when its object is closed, and no brush has been set here.
    FParentGlobe->RenderChainStore(poly->GetChains(), State & ~rsFill);
}

void TGRoadPresenter::RenderLegend(TGCanvas &Canvas, const QRect &rect)
{
    TGPresenter::RenderLegend(Canvas, rect);
    Canvas.Save();
    TGPen edge = FEdgePen;
    edge.Color = FEdgeColor;
    // Same idea at a fixed size, needing no globe: 1 edge pixel gives a 4 pixel line under the 2
    // pixel road.
    Canvas.SetPen(edge, GClamp32(2 * int64_t{FEdgePixels} + 2));
    Canvas.DrawLine(rect.topLeft(), rect.bottomRight());
    Canvas.SetPen(FRoadPen, 2);
    Canvas.DrawLine(rect.topLeft(), rect.bottomRight());
    Canvas.Restore();
}

bool TGRoadPresenter::LLInObject(const TGPointLL &point, IGMapPoint *mapObj, int32_t iTolerance)
{
    // Picks by the line alone, where the base class would ask the object's own LLInObject.
    auto *poly = dynamic_cast<IGMapPoly *>(mapObj);
    return poly && poly->LLOnEdge(point, iTolerance, false);
}

void TGRoadPresenter::SaveToXML(TGXML_Element *Element)
{
    TGPresenter::SaveToXML(Element);
    Element->AddAttribute("EdgeColor", ColorToText(FEdgeColor), false, ColorToText(clGray));
    Element->AddIntAttribute("EdgePixels", FEdgePixels, 1);
    FRoadPen.SaveToXML(Element->AddElement("RoadPen"));
}

void TGRoadPresenter::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGPresenter::LoadFromXML(Element);
    FEdgeColor = TextToColor(Element->Attribute("EdgeColor"), clGray);
    FEdgePixels = Element->IntAttribute("EdgePixels", 1);
    // A missing child keeps the current road pen; passing null on would reset it.
    if (TGXML_Element *pen = Element->Element("RoadPen"))
        FRoadPen.LoadFromXML(pen);
}

int32_t TGRoadPresenter::FindMatch(const TGPresenterStore &Presenters, TGColor edgeColor,
                                   int32_t edgePixels, const TGPen *roadPen)
{
    // The first match in store order wins, and a null roadPen accepts any pen. Since 0 means no
    // match, a road must have another id to be found.
    for (int i = 0; i < Presenters.Count(); ++i) {
        auto *road = dynamic_cast<const TGRoadPresenter *>(Presenters.At(i));
        if (road && road->FEdgeColor == edgeColor && road->FEdgePixels == edgePixels
            && (!roadPen || road->FRoadPen == *roadPen))
            return road->PresenterID;
    }
    return 0;
}

// --- TGSmoothPolyPresenter ---

struct TGSmoothPolyPresenter::SmoothCache {
    struct Entry {
        TGRef<IGMapPoint> Obj; // keeps the address from being reused
        std::vector<int64_t> Key;
        std::unique_ptr<TGChainStore> Chains;
        // The cache generation in which the object was last drawn.
        uint32_t Used = 0;
    };
    std::unordered_map<IGMapPoint *, Entry> Entries;
    uint32_t Generation = 0;
};

namespace {

// What the smoothed chains depend on: steps, closing, and for each chain
// its flags, count and end points (a chain that changes changes them).
std::vector<int64_t> smoothKey(TGChainStore *chains, int32_t steps, bool closed)
{
    std::vector<int64_t> k{steps, closed, chains->Count()};
    for (int i = 0; i < chains->Count(); ++i) {
        const TGPointStore *ps = chains->Chain(i);
        const int n = ps->Count();
        // The first, last and middle points stand for the chain, so the key grows by 8 numbers per
        // chain whatever its length: two chains give 3 + 16 = 19.
        const TGPointLL a = ps->GetLL(0), b = ps->GetLL(n - 1), m = ps->GetLL(n / 2);
        k.insert(k.end(),
                 {int64_t(ps->Flags), n, a.iLongX, a.iLatY, b.iLongX, b.iLatY, m.iLongX, m.iLatY});
    }
    return k;
}

} // namespace

TGSmoothPolyPresenter::TGSmoothPolyPresenter(TGPresenterGlobe *parentGlobe)
    : TGPolyPresenter(parentGlobe), FCache(std::make_unique<SmoothCache>())
{
    Name = QStringLiteral("Smooth PolyPresenter");
}

// Defined here because destroying FCache needs the complete SmoothCache.
TGSmoothPolyPresenter::~TGSmoothPolyPresenter() = default;

void TGSmoothPolyPresenter::BeginLayerRender(TGLayerRenderInfo &layer)
{
    TGPolyPresenter::BeginLayerRender(layer);
    // Further passes belong to the same render and must not age the entries again.
    if (layer.RenderPass != 0)
        return;
    // What the last render did not draw goes.
    const uint32_t g = ++FCache->Generation;
    // At generation 7 an entry last used in 6 stays and one from 5 goes, which also drops its
    // reference to the map object.
    std::erase_if(FCache->Entries, [g](const auto &e) { return e.second.Used + 1 < g; });
}

void TGSmoothPolyPresenter::Assign(const TGRoot *Source)
{
    const int32_t steps = FSmoothingSteps;
    TGPolyPresenter::Assign(Source);
    // A source of another class writes no "Steps", so loading has just set the 6 that stands for a
    // missing value.
    if (!dynamic_cast<const TGSmoothPolyPresenter *>(Source))
        FSmoothingSteps = steps;
}

bool TGSmoothPolyPresenter::Equals(const TGPresenter *aPresenter) const
{
    auto *other = dynamic_cast<const TGSmoothPolyPresenter *>(aPresenter);
    return other && TGPolyPresenter::Equals(aPresenter)
           && other->FSmoothingSteps == FSmoothingSteps;
}

void TGSmoothPolyPresenter::RenderObject(IGMapPoint *mapObj, TGRenderState State)
{
    bool closed = false;
    TGChainStore *source = preparePoly(mapObj, State, closed);
    if (!source)
        return;
    // Creates an empty entry for an object not met before; its null Chains then forces the
    // computation below.
    SmoothCache::Entry &e = FCache->Entries[mapObj];
    std::vector<int64_t> key = smoothKey(source, FSmoothingSteps, closed);
    if (!e.Chains || e.Key != key) {
        e.Obj = TGRef<IGMapPoint>(mapObj);
        e.Key = std::move(key);
        e.Chains = std::make_unique<TGChainStore>();
        for (int i = 0; i < source->Count(); ++i)
            e.Chains->Add(SmoothChain(*source->Chain(i), FSmoothingSteps, closed).release());
    }
    // Needed on a cache hit as well, or the entry would be dropped while still in use.
    e.Used = FCache->Generation;
    FParentGlobe->RenderChainStore(e.Chains.get(), State);
}

void TGSmoothPolyPresenter::SaveToXML(TGXML_Element *Element)
{
    TGPolyPresenter::SaveToXML(Element);
    Element->AddIntAttribute("Steps", FSmoothingSteps, 6);
}

void TGSmoothPolyPresenter::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGPolyPresenter::LoadFromXML(Element);
    FSmoothingSteps = Element->IntAttribute("Steps", 6);
}

// Lays a Catmull-Rom curve through the points, with `steps` output points per segment. Only the
// psHidden flag is taken over. The step count shrinks for long chains: at a limit of 1048544
// points, 200000 points asked for with 6 steps get 5.
std::unique_ptr<TGPointStore> SmoothChain(const TGPointStore &chain, int32_t steps, bool closed)
{
    auto result = std::make_unique<TGPointStore>();
    result->Flags = chain.Flags & psHidden;
    const int n = chain.Count();
    // Too short a chain gives an empty store, not a copy. Steps of at least 1 also keep the bounds
    // of the clamp below in order.
    if (n < 4 || steps < 1)
        return result;
    // Steps from a stored description must not outgrow a point store.
    const int s = static_cast<int>(std::clamp<int64_t>(kMaxSmoothPoints / n, 1, steps));
    const std::vector<TGPointLL> pts = chain.Points();
    // Point q of segment i goes to i * s + q. With 4 points and 6 steps a closed chain has 4
    // segments and 24 points, an open one 3 segments and 18 points plus its end point.
    std::vector<TGPointLL> out(static_cast<size_t>(closed ? n * s : (n - 1) * s + 1));
    auto point = [&](int i) -> const TGPointLL & { return pts[static_cast<size_t>(i)]; };
    auto blend = [](double b0, double b1, double b2, double b3, const TGPointLL &p0,
                    const TGPointLL &p1, const TGPointLL &p2, const TGPointLL &p3) {
        TGPointLL r;
        r.iLongX = GRound32(b0 * p0.iLongX + b1 * p1.iLongX + b2 * p2.iLongX + b3 * p3.iLongX);
        r.iLatY = GRound32(b0 * p0.iLatY + b1 * p1.iLatY + b2 * p2.iLatY + b3 * p3.iLatY);
        return r;
    };
    // The steps form the outer loop because the weights depend on q alone and serve all segments.
    for (int q = 0; q < s; ++q) {
        const double t = static_cast<double>(q) / s;
        const double t2 = t * t, t3 = t2 * t;
        // The four weights add up to 1. At t = 0 they are 0, 1, 0, 0, so the curve passes through
        // the source points; at t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
        const double b0 = -0.5 * t3 + t2 - 0.5 * t;
        const double b1 = 1.5 * t3 - 2.5 * t2 + 1;
        const double b2 = -1.5 * t3 + 2 * t2 + 0.5 * t;
        const double b3 = 0.5 * t3 - 0.5 * t2;
        if (closed) {
            // Neighbours wrap around the ring. Adding n first keeps the remainder from going
            // negative: with n = 4, i = 0 takes point 3 as its predecessor.
            for (int i = 0; i < n; ++i)
                out[static_cast<size_t>(i * s + q)] = blend(b0, b1, b2, b3, point((n + i - 1) % n),
                                                            point(i), point((i + 1) % n),
                                                            point((i + 2) % n));
        } else {
            // The ends have no outer neighbour, so the first and last points stand in for it.
            for (int i = 0; i <= n - 2; ++i)
                out[static_cast<size_t>(i * s + q)] = blend(
                    b0, b1, b2, b3, point(std::max(0, i - 1)), point(i), point(i + 1),
                    point(std::min(n - 1, i + 2)));
        }
    }
    // t stays below 1, so no segment writes the final slot, index 18 in the example of 4 points
    // and 6 steps. The blended points take only longitude and latitude, and the end point likewise
    // drops its height.
    if (!closed) {
        TGPointLL last = point(n - 1);
        last.iHeightZ = 0;
        out[static_cast<size_t>((n - 1) * s)] = last;
    }
    result->SetPoints(out);
    return result;
}

void RegisterRoadPresenterClasses()
{
    // A stored presenter is recreated by its class, so a new creatable presenter has to be
    // registered here too.
    RegisterMapClass(TGRoadPresenter::StaticClass(), QStringLiteral("Road Presenter"));
    RegisterMapClass(TGPointPresenter::StaticClass(), QStringLiteral("Point Presenter"));
    RegisterMapClass(TGPolyPresenter::StaticClass(), QStringLiteral("Poly Presenter"));
    RegisterMapClass(TGSmoothPolyPresenter::StaticClass(), QStringLiteral("Smooth Presenter"));
}
