#pragma once
// A road presenter (a wide edge line first, the road over it in a second
// pass) and a smooth-line presenter (every chain as a Catmull-Rom curve).

#include "maps/front/presenter_kit.h"

#include <memory>

class TGPointStore;

class TGRoadPresenter : public TGPresenter {
    G_CREATABLE_CLASS(TGRoadPresenter)
public:
    explicit TGRoadPresenter(TGPresenterGlobe *parentGlobe = nullptr);

    TGPen FEdgePen;
    TGPen FRoadPen{clWhite, gpsSolid, 8, guMeter};
    int32_t FEdgePixels = 1;
    TGColor FEdgeColor = clGray;

    int32_t RoadPenWidth() const { return FRoadPenWidth; }
    int32_t RenderPass() const { return FRenderPass; }

    void Assign(const TGRoot *Source) override;
    bool Equals(const TGPresenter *aPresenter) const override;
    void BeginLayerRender(TGLayerRenderInfo &layer) override;
    void EndLayerPrepare(TGLayerRenderInfo &layer) override;
    void RenderObject(IGMapPoint *mapObj, TGRenderState State) override;
    void RenderLegend(TGCanvas &Canvas, const QRect &rect) override;
    bool LLInObject(const TGPointLL &point, IGMapPoint *mapObj, int32_t iTolerance) override;
    void SaveToXML(TGXML_Element *Element) override;
    void LoadFromXML(TGXML_Element *Element) override;

    // The id of the first road presenter with that edge and, when a road pen
    // is given, that road pen; 0 when there is none.
    static int32_t FindMatch(const TGPresenterStore &Presenters, TGColor edgeColor,
                             int32_t edgePixels, const TGPen *roadPen = nullptr);

private:
    int32_t FRoadPenWidth = 0;
    int32_t FRenderPass = 0;
};

class TGSmoothPolyPresenter : public TGPolyPresenter {
    G_CREATABLE_CLASS(TGSmoothPolyPresenter)
public:
    explicit TGSmoothPolyPresenter(TGPresenterGlobe *parentGlobe = nullptr);
    ~TGSmoothPolyPresenter() override;

    int32_t FSmoothingSteps = 6;

    void Assign(const TGRoot *Source) override;
    bool Equals(const TGPresenter *aPresenter) const override;
    void BeginLayerRender(TGLayerRenderInfo &layer) override;
    void RenderObject(IGMapPoint *mapObj, TGRenderState State) override;
    void SaveToXML(TGXML_Element *Element) override;
    void LoadFromXML(TGXML_Element *Element) override;

private:
    // The smoothed chains of the objects drawn lately, so that a frame does
    // not smooth again what the last one did.
    struct SmoothCache;
    std::unique_ptr<SmoothCache> FCache;
};

// The chain as a Catmull-Rom curve with `steps` points per segment; empty
// for fewer than 4 points.
std::unique_ptr<TGPointStore> SmoothChain(const TGPointStore &chain, int32_t steps, bool closed);

// Makes both known by their display names.
void RegisterRoadPresenterClasses();
