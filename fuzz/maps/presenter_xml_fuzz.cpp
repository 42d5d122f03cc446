// Any presenter description loads into some presenter or none, draws
// without crashing and writes a description that loads again.

#include "maps/front/road_presenters.h"
#include "maps/geo/map_objects.h"
#include "maps/geo/point_store.h"
#include "maps/geo/xml_document.h"

#include <cstdint>

namespace {

// Draws nothing; it walks the chains a presenter hands over and adds up their points, so broken
// chains show up here.
class CountingGlobe : public TGPresenterGlobe {
public:
    TGRenderer renderer;
    int points = 0;
    TGRenderer &Renderer() override { return renderer; }
    int32_t PenWidthToPixels(const TGPen &pen) override { return pen.Width; }
    void RenderChainStore(TGChainStore *chains, TGRenderState) override
    {
        for (int i = 0; i < chains->Count(); ++i)
            points += chains->Chain(i)->Count();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TGXML_Document doc;
    doc.SetAsString(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    std::unique_ptr<TGPresenter> p = PresenterFromXML(doc.Document());
    if (!p)
        return 0;
    CountingGlobe globe;
    p->SetParentGlobe(&globe);
    TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
    // Gives a small zigzag: the first coordinate runs from 0 to 4000 while the second alternates
    // between 0 and 1000.
    for (int i = 0; i < 5; ++i)
        poly->GetChains()->Chain(0)->Add(PointLL(i * 1000, (i % 2) * 1000));
    TGLayerRenderInfo layer;
    // The layer is begun and its preparation ended before an object is rendered, since presenters
    // may set up state in these calls.
    p->BeginLayerRender(layer);
    p->EndLayerPrepare(layer);
    p->RenderObject(poly.get(), rsFill);
    TGXML_Element out("Presenter");
    p->SaveToXML(&out);
    std::unique_ptr<TGPresenter> again = PresenterFromXML(&out);
    // What was saved must load again and equal the presenter it came from; the trap turns a
    // mismatch into a crash that the fuzzer records.
    if (!again || !again->Equals(p.get()))
        __builtin_trap();
    return 0;
}
