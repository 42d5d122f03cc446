// The road and smooth-line presenters: two-pass road drawing, Catmull-Rom
// smoothing, their XML form and their registration by name.
#include "maps/front/road_presenters.h"

#include "maps/geo/map_objects.h"
#include "maps/geo/point_store.h"
#include "maps/geo/xml_document.h"
#include "tests/maps/geo_fakes.h"

#include <gtest/gtest.h>

namespace {

// Records every chain store drawn with the renderer's pen at that moment.
class PresenterRecordingGlobe : public TGPresenterGlobe {
public:
    // A copy of the renderer's look at the moment of one call. A reference would not do, because
    // the presenter changes the same renderer's pen and brush for the next object or pass.
    struct Drawn {
        std::vector<std::vector<TGPointLL>> chains;
        TGPen pen;
        TGBrush brush;
        uint8_t alpha;
        TGRenderState state;
    };
    TGRenderer renderer;
    std::vector<Drawn> drawn;
    // Device pixels per metre.
    double pixelsPerMetre = 0.5;

    TGRenderer &Renderer() override { return renderer; }
    // Pixel pens pass unchanged and other units are scaled and rounded. This lets a test choose
    // the road's width on screen: 8 m gives 4 px at 0.5 px per metre, and 0 px at 0.01, since 0.08
    // rounds down.
    int32_t PenWidthToPixels(const TGPen &pen) override
    {
        return pen.Unit == guPixel ? pen.Width : GRound32(pen.Width * pixelsPerMetre);
    }
    // Copies the points out of the chain store, so the checks still have them after RenderObject
    // has returned and whatever it passed in is gone.
    void RenderChainStore(TGChainStore *chains, TGRenderState state) override
    {
        Drawn d{{}, renderer.Pen, renderer.Brush, renderer.AlphaBlend, state};
        for (int i = 0; i < chains->Count(); ++i) {
            std::vector<TGPointLL> pts;
            for (int k = 0; k < chains->Chain(i)->Count(); ++k)
                pts.push_back(chains->Chain(i)->GetLL(k));
            d.chains.push_back(pts);
        }
        drawn.push_back(d);
    }
};

// Puts the points into chain 0 of a new poly, which therefore has to exist from the start. The
// closed flag belongs to the poly; the first point is not repeated at the end.
TGRef<TGMapPoly> presenterPoly(const std::vector<TGPointLL> &points, bool closed = false)
{
    TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
    for (const TGPointLL &p : points)
        poly->GetChains()->Chain(0)->Add(p);
    poly->SetClosed(closed);
    return poly;
}

// A zigzag of four points, the smallest number that yields a curve. Its middle values can be
// worked out by hand, as the tests below do.
const std::vector<TGPointLL> kPresenterFour{PointLL(0, 0), PointLL(60000, 60000),
                                            PointLL(120000, 0), PointLL(180000, 60000)};

std::unique_ptr<TGPointStore> fourPointChain()
{
    auto chain = std::make_unique<TGPointStore>();
    for (const TGPointLL &p : kPresenterFour)
        chain->Add(p);
    return chain;
}

TEST(SmoothPresenter, CreatedWithItsNameAndSixSteps)
{
    TGSmoothPolyPresenter p;
    EXPECT_EQ(p.Name, QStringLiteral("Smooth PolyPresenter"));
    EXPECT_EQ(p.FSmoothingSteps, 6);
}

TEST(SmoothPresenter, ChainPointCounts)
{
    // With six steps, an open chain of n points gives (n - 1) * 6 + 1 points: 4 gives 19 and 5
    // gives 25. A closed one has n segments and no extra end point, so 4 gives 24. Fewer than four
    // points give an empty chain, closed or not.
    struct Case {
        int points;
        bool closed;
        int expected;
    } cases[] = {{3, false, 0}, {3, true, 0},   {4, false, 19},
                 {4, true, 24}, {5, false, 25}, {0, false, 0}};
    for (const Case &c : cases) {
        TGPointStore chain;
        for (int i = 0; i < c.points; ++i)
            chain.Add(PointLL(i * 1000, (i % 2) * 500));
        EXPECT_EQ(SmoothChain(chain, 6, c.closed)->Count(), c.expected)
            << c.points << " " << c.closed;
    }
}

TEST(SmoothPresenter, StepsFromADescriptionStayWithinOnePointStore)
{
    // The step count can come from XML, so it may be absurdly large. Four segments times
    // 2147483647 steps would overflow 32 bits; the result has to be held to at most 65534 * 16 =
    // 1048544 points and still begin on the first point.
    auto s = SmoothChain(*fourPointChain(), 2147483647, true);
    EXPECT_GT(s->Count(), 0);
    EXPECT_LE(s->Count(), 0xFFFE * 16);
    EXPECT_EQ(s->GetLL(0), kPresenterFour[0]);
}

TEST(SmoothPresenter, OpenCurveMeetsEveryPointAndEndsExactly)
{
    auto s = SmoothChain(*fourPointChain(), 6, false);
    ASSERT_EQ(s->Count(), 19);
    EXPECT_EQ(s->GetLL(0), kPresenterFour[0]);
    // Each segment takes six steps, so input point k sits at index 6 * k, and no rounding may move
    // it.
    EXPECT_EQ(s->GetLL(6), kPresenterFour[1]);
    EXPECT_EQ(s->GetLL(12), kPresenterFour[2]);
    EXPECT_EQ(s->GetLL(18), kPresenterFour[3]);
    // t = 1/2 between P0 and P1, with P0 standing in for the missing P[-1]:
    // b0 = -1/16, b1 = 9/16, b2 = 9/16, b3 = -1/16 -> lon 26250, lat 33750.
    EXPECT_EQ(s->GetLL(3), PointLL(26250, 33750));
}

TEST(SmoothPresenter, ClosedCurveJoinsBackSmoothly)
{
    auto s = SmoothChain(*fourPointChain(), 6, true);
    ASSERT_EQ(s->Count(), 24);
    // The closing segment starts at index 3 * 6 = 18, so its middle is index 21.
    EXPECT_EQ(s->GetLL(18), kPresenterFour[3]);
    // The last segment runs from P3 to P0 shaped by P2 and P1:
    // t = 1/2: -1/16*P2 + 9/16*P3 + 9/16*P0 - 1/16*P1 -> lon 90000, lat 30000.
    EXPECT_EQ(s->GetLL(21), PointLL(90000, 30000));
    // The start appears once only: 24 points, where repeating it at the end would make 25.
    EXPECT_EQ(s->GetLL(0), kPresenterFour[0]);
}

TEST(SmoothPresenter, HalvesRoundToEven)
{
    TGPointStore chain;
    // t = 1/2 of P1..P2 with all neighbours equal to the ends gives a plain mean.
    for (const TGPointLL &p : {PointLL(0, 0), PointLL(0, 0), PointLL(1, 3), PointLL(1, 3)})
        chain.Add(p);
    // Four points make three segments of two steps, so 3 * 2 + 1 = 7 points, and index 3 is the
    // middle of the second segment. For the longitude this is 9/16 - 1/16 = 0.5, for the latitude
    // 27/16 - 3/16 = 1.5. Rounding halves upwards would give 1 instead of 0 for the first.
    auto s = SmoothChain(chain, 2, false);
    ASSERT_EQ(s->Count(), 7);
    EXPECT_EQ(s->GetLL(3), PointLL(0, 2)); // 0.5 -> 0, 1.5 -> 2
}

TEST(SmoothPresenter, RendersSmoothedChainsWithTheObjectsLook)
{
    PresenterRecordingGlobe globe;
    TGSmoothPolyPresenter p(&globe);
    p.PolyPen = TGPen{clLime, gpsSolid, 3, guPixel};
    p.PolyBrush = TGBrush{clRed, gbsSolid};

    TGRef<TGMapPoly> open = presenterPoly(kPresenterFour);
    // The caller asks for a fill, but the poly is open, so the presenter has to take rsFill out of
    // the state before drawing.
    p.RenderObject(open.get(), rsFill);
    ASSERT_EQ(globe.drawn.size(), 1u);
    EXPECT_EQ(globe.drawn[0].state & rsFill, 0);
    EXPECT_EQ(globe.drawn[0].pen, p.PolyPen);
    ASSERT_EQ(globe.drawn[0].chains.size(), 1u);
    EXPECT_EQ(globe.drawn[0].chains[0].size(), 19u);

    TGRef<TGMapPoly> shortLine = presenterPoly(
        {kPresenterFour[0], kPresenterFour[1], kPresenterFour[2]});
    // Three points are too few for a curve. The globe is still called once, with a chain that has
    // no points, rather than with the raw line.
    p.RenderObject(shortLine.get(), 0);
    ASSERT_EQ(globe.drawn.size(), 2u);
    ASSERT_EQ(globe.drawn[1].chains.size(), 1u);
    EXPECT_TRUE(globe.drawn[1].chains[0].empty());

    // Closed by the object's flag, and selected: selection pen and brush.
    FakeLayer layer;
    FakeObjectSource src;
    src.SetLayer(&layer);
    TGRef<TGMapPoly> ring = presenterPoly(kPresenterFour, true);
    ring->SetObjectSource(&src);
    ring->SetPrimaryKey(7);
    ring->SetSelected(true);
    // The opposite of the first call: rsFill is not passed in, and the presenter adds it because
    // the ring is closed.
    p.RenderObject(ring.get(), 0);
    ASSERT_EQ(globe.drawn.size(), 3u);
    EXPECT_NE(globe.drawn[2].state & rsFill, 0);
    EXPECT_EQ(globe.drawn[2].pen, globe.renderer.SelectionPen);
    EXPECT_EQ(globe.drawn[2].brush, globe.renderer.SelectionBrush);
    EXPECT_EQ(globe.drawn[2].chains[0].size(), 24u);

    // The render mode overrides the object's flag.
    p.RenderMode = prmOpen;
    // The ring is still flagged closed and rsFill is requested, yet prmOpen wins on both counts:
    // no fill, and 19 points instead of 24.
    p.RenderObject(ring.get(), rsFill);
    EXPECT_EQ(globe.drawn[3].state & rsFill, 0);
    EXPECT_EQ(globe.drawn[3].chains[0].size(), 19u);
}

TEST(SmoothPresenter, StepsInXmlAndCopies)
{
    TGSmoothPolyPresenter p;
    TGXML_Element plain("P");
    p.SaveToXML(&plain);
    // Six steps is the default and is left out of the XML, so LoadFromXML has to treat an absent
    // attribute as six, as the end of this test checks.
    EXPECT_FALSE(plain.HasAttribute("Steps"));
    EXPECT_EQ(plain.Attribute("Class"), QByteArray("TGSmoothPolyPresenter"));

    p.FSmoothingSteps = 9;
    p.PresenterID = 3;
    TGXML_Element el("P");
    p.SaveToXML(&el);
    EXPECT_EQ(el.Attribute("Steps"), QByteArray("9"));
    // The class is chosen by the Class attribute that SaveToXML wrote, hence the cast below to see
    // that the right one was made.
    auto back = PresenterFromXML(&el);
    ASSERT_TRUE(back);
    auto *smooth = dynamic_cast<TGSmoothPolyPresenter *>(back.get());
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->FSmoothingSteps, 9);
    EXPECT_EQ(smooth->PresenterID, 3);
    EXPECT_TRUE(smooth->Equals(&p));
    // A single differing step count has to make the presenters unequal, so Equals cannot stop at
    // the fields of the base class.
    smooth->FSmoothingSteps = 6;
    EXPECT_FALSE(smooth->Equals(&p));

    // From a plain line presenter the steps stay.
    TGPolyPresenter line;
    line.PolyPen.Color = clLime;
    smooth->FSmoothingSteps = 4;
    // A plain line presenter has no step count to give. Assign takes the pen from it and leaves
    // the four steps alone instead of resetting them to six.
    smooth->Assign(&line);
    EXPECT_EQ(smooth->FSmoothingSteps, 4);
    EXPECT_EQ(smooth->PolyPen.Color, clLime);

    TGSmoothPolyPresenter missing;
    missing.FSmoothingSteps = 2;
    TGXML_Element none("P");
    // Loading an element without Steps resets the value to six; it does not keep the two that was
    // there before.
    missing.LoadFromXML(&none);
    EXPECT_EQ(missing.FSmoothingSteps, 6);
}

TEST(RoadPresenter, CreatedWithItsFields)
{
    TGRoadPresenter r;
    EXPECT_EQ(r.FEdgePen.Unit, guPixel);
    // The outer parentheses are needed: the preprocessor does not group by braces and would split
    // the pen's commas into extra macro arguments.
    EXPECT_EQ(r.FRoadPen, (TGPen{clWhite, gpsSolid, 8, guMeter}));
    EXPECT_EQ(r.FEdgePixels, 1);
    EXPECT_EQ(r.FEdgeColor, TGColor(0x808080));
}

TEST(RoadPresenter, DrawsTheEdgeFirstThenTheRoad)
{
    PresenterRecordingGlobe globe;
    globe.pixelsPerMetre = 0.5; // 8 m -> 4 px
    TGRoadPresenter r(&globe);
    r.FEdgePixels = 2;
    TGRef<TGMapPoly> road = presenterPoly(kPresenterFour, true);

    TGLayerRenderInfo pass0;
    // Per pass the order is BeginLayerRender, EndLayerPrepare, then the objects. BeginLayerRender
    // reads the pass number and works out the road's width in pixels, on which both the edge pen
    // and the request for a second pass depend.
    r.BeginLayerRender(pass0);
    EXPECT_EQ(r.RoadPenWidth(), 4);
    r.EndLayerPrepare(pass0);
    // RenderAgain asks for another run over the layer. Drawing the edges of the whole layer before
    // the first road surface keeps an edge from crossing a road it meets.
    EXPECT_TRUE(pass0.RenderAgain);
    r.RenderObject(road.get(), rsFill);
    ASSERT_EQ(globe.drawn.size(), 1u);
    EXPECT_EQ(globe.drawn[0].state & rsFill, 0);
    EXPECT_EQ(globe.drawn[0].pen.Color, clGray);
    // The edge shows on both sides of the road, so its pixels count twice: 4 + 2 * 2 = 8.
    EXPECT_EQ(globe.drawn[0].pen.Width, 4 + 2 * 2);
    EXPECT_EQ(globe.drawn[0].pen.Unit, guPixel);
    // Roads are drawn through their own four points, without smoothing.
    EXPECT_EQ(globe.drawn[0].chains[0].size(), 4u);

    TGLayerRenderInfo pass1;
    pass1.RenderPass = 1;
    r.BeginLayerRender(pass1);
    r.EndLayerPrepare(pass1);
    EXPECT_FALSE(pass1.RenderAgain);
    r.RenderObject(road.get(), 0);
    ASSERT_EQ(globe.drawn.size(), 2u);
    // The second pass uses the road pen as it stands, still 8 wide in metres; only the edge pen is
    // converted to pixels.
    EXPECT_EQ(globe.drawn[1].pen, r.FRoadPen);

    // A selected road gets the selection pen's colour on its edge.
    FakeLayer layer;
    FakeObjectSource src;
    src.SetLayer(&layer);
    road->SetObjectSource(&src);
    road->SetPrimaryKey(5);
    road->SetSelected(true);
    // Goes back to the first pass, because otherwise the selected road would be drawn with the
    // road pen.
    r.BeginLayerRender(pass0);
    r.RenderObject(road.get(), 0);
    EXPECT_EQ(globe.drawn[2].pen.Color, globe.renderer.SelectionPen.Color);

    // Points are no roads.
    TGRef<TGMapPoint> place = TGNew<TGMapPoint>();
    r.RenderObject(place.get(), 0);
    // Three is the count from the two passes and the selected road; the point added nothing.
    EXPECT_EQ(globe.drawn.size(), 3u);
}

TEST(RoadPresenter, ZeroWidthRoadHasOnePixelEdgesAndNoSecondPass)
{
    PresenterRecordingGlobe globe;
    globe.pixelsPerMetre = 0.01; // 8 m -> 0 px
    TGRoadPresenter r(&globe);
    TGLayerRenderInfo pass0;
    r.BeginLayerRender(pass0);
    EXPECT_EQ(r.RoadPenWidth(), 0);
    r.EndLayerPrepare(pass0);
    // A road of no width has no surface to draw over the edge, so one pass is enough.
    EXPECT_FALSE(pass0.RenderAgain);
    TGRef<TGMapPoly> road = presenterPoly(kPresenterFour);
    r.RenderObject(road.get(), 0);
    ASSERT_EQ(globe.drawn.size(), 1u);
    // The usual sum would be 0 + 2 * 1 = 2. At zero width the line is one pixel instead, so that
    // distant roads stay thin.
    EXPECT_EQ(globe.drawn[0].pen.Width, 1);
}

TEST(RoadPresenter, WithoutEdgePixelsEveryPassIsTheRoad)
{
    PresenterRecordingGlobe globe;
    TGRoadPresenter r(&globe);
    r.FEdgePixels = 0;
    TGLayerRenderInfo pass0;
    r.BeginLayerRender(pass0);
    TGRef<TGMapPoly> road = presenterPoly(kPresenterFour);
    // Even pass 0, otherwise the edge pass, draws with the road pen here, since there is no edge
    // to put beneath it.
    r.RenderObject(road.get(), 0);
    EXPECT_EQ(globe.drawn.at(0).pen, r.FRoadPen);
}

TEST(RoadPresenter, XmlOmitsDefaultsAndReadsThemBack)
{
    TGRoadPresenter r;
    TGXML_Element el("P");
    r.SaveToXML(&el);
    EXPECT_FALSE(el.HasAttribute("EdgePixels"));
    EXPECT_FALSE(el.HasAttribute("EdgeColor"));
    // Unlike the edge values, the road pen is written even when it has its default value.
    ASSERT_NE(el.Element("RoadPen"), nullptr);

    TGRoadPresenter loaded;
    // Values other than the defaults, to show that absent attributes reset them rather than leave
    // them alone.
    loaded.FEdgePixels = 5;
    loaded.FEdgeColor = clRed;
    loaded.LoadFromXML(&el);
    EXPECT_EQ(loaded.FEdgePixels, 1);
    EXPECT_EQ(loaded.FEdgeColor, clGray);
    EXPECT_EQ(loaded.FRoadPen, r.FRoadPen);

    r.FEdgeColor = clLime;
    r.FEdgePixels = 2;
    r.FRoadPen.Width = 3;
    TGXML_Element changed("P");
    r.SaveToXML(&changed);
    EXPECT_EQ(changed.Attribute("EdgeColor"), QByteArray("clLime"));
    EXPECT_EQ(changed.Attribute("EdgePixels"), QByteArray("2"));
    r.FEdgeColor = 0x123456;
    TGXML_Element numbered("P");
    r.SaveToXML(&numbered);
    // A colour with a name is saved by name, another one as $ and eight hexadecimal digits. Both
    // forms have to be readable again.
    EXPECT_EQ(numbered.Attribute("EdgeColor"), QByteArray("$00123456"));
    TGRoadPresenter copy;
    copy.LoadFromXML(&numbered);
    EXPECT_TRUE(copy.Equals(&r));

    // No element: nothing changes.
    copy.FEdgePixels = 7;
    copy.LoadFromXML(nullptr);
    EXPECT_EQ(copy.FEdgePixels, 7);
}

TEST(RoadPresenter, AssignCopiesTheRoadOnlyFromARoad)
{
    TGRoadPresenter a;
    a.FEdgeColor = clRed;
    a.FEdgePixels = 3;
    a.FRoadPen.Width = 12;
    a.PresenterID = 2;
    TGRoadPresenter b;
    b.Assign(&a);
    EXPECT_TRUE(b.Equals(&a));
    EXPECT_EQ(b.PresenterID, 2);

    TGPolyPresenter line;
    line.PresenterID = 9;
    // The source is no road, so only the common fields such as PresenterID are taken over; edge
    // and road pen keep what they got from a.
    b.Assign(&line);
    EXPECT_EQ(b.PresenterID, 9);
    EXPECT_EQ(b.FEdgeColor, clRed);
    EXPECT_EQ(b.FEdgePixels, 3);
    EXPECT_EQ(b.FRoadPen.Width, 12);

    auto clone = a.Clone();
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->Equals(&a));
}

TEST(RoadPresenter, FindMatchInAStore)
{
    TGPresenterStore store;
    // A presenter of another class comes first in the store, so FindMatch has to pass over it and
    // not cast blindly.
    auto line = std::make_unique<TGSmoothPolyPresenter>();
    line->PresenterID = 3;
    store.Add(std::move(line));
    auto r1 = std::make_unique<TGRoadPresenter>();
    r1->PresenterID = 2;
    r1->FEdgeColor = clLime;
    r1->FEdgePixels = 2;
    store.Add(std::move(r1));
    auto r2 = std::make_unique<TGRoadPresenter>();
    r2->PresenterID = 4;
    r2->FEdgeColor = clLime;
    r2->FEdgePixels = 2;
    r2->FRoadPen.Width = 3;
    // The pen is copied before the move, because r2 is null once the store owns the presenter.
    const TGPen wide = r2->FRoadPen;
    store.Add(std::move(r2));

    // Both roads fit colour and edge, and the first in the store wins. Giving the wide pen as well
    // rules out number 2 and leaves 4. No match is reported as 0.
    EXPECT_EQ(TGRoadPresenter::FindMatch(store, clLime, 2), 2);
    EXPECT_EQ(TGRoadPresenter::FindMatch(store, clLime, 2, &wide), 4);
    EXPECT_EQ(TGRoadPresenter::FindMatch(store, clLime, 1), 0);
    EXPECT_EQ(TGRoadPresenter::FindMatch(store, clRed, 2), 0);
    EXPECT_TRUE(store.Remove(2));
    EXPECT_EQ(TGRoadPresenter::FindMatch(store, clLime, 2), 4);
}

// The canvas logs its calls as text, so one comparison covers order, colours and widths. The road
// pen is 2 px wide here, which makes the edge 2 + 2 * 2 = 6, and both lines run from the top left
// to the bottom right corner.
TEST(RoadPresenter, LegendDrawsEdgeThenRoad)
{
    struct Canvas : TGCanvas {
        QStringList log;
        void Save() override { log << "save"; }
        void Restore() override { log << "restore"; }
        void SetPen(const TGPen &pen, int32_t w) override
        {
            log << QStringLiteral("pen %1 %2").arg(pen.Color, 6, 16, QLatin1Char('0')).arg(w);
        }
        void SetBrush(const TGBrush &) override { log << "brush"; }
        void DrawLine(const QPoint &a, const QPoint &b) override
        {
            log << QStringLiteral("line %1,%2-%3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
        }
        void DrawRect(const QRect &) override { log << "rect"; }
    } canvas;
    TGRoadPresenter r;
    r.FEdgePixels = 2;
    r.RenderLegend(canvas, QRect(QPoint(1, 2), QPoint(20, 10)));
    EXPECT_EQ(canvas.log, (QStringList{"save", "pen 808080 6", "line 1,2-20,10", "pen ffffff 2",
                                       "line 1,2-20,10", "restore"}));
}

TEST(RoadPresenter, OnlyEdgesAreHits)
{
    TGRoadPresenter r;
    TGRef<TGMapPoly> ring = presenterPoly(
        {PointLL(0, 0), PointLL(100000, 0), PointLL(100000, 100000), PointLL(0, 100000)}, true);
    // The point lies 10 units from the lower side, within the tolerance of 100. The centre is
    // 50000 units from each side, so the presenter misses it, while the closed poly itself counts
    // its inside as a hit.
    EXPECT_TRUE(r.LLInObject(PointLL(50000, 10), ring.get(), 100));
    EXPECT_FALSE(r.LLInObject(PointLL(50000, 50000), ring.get(), 100));
    EXPECT_TRUE(ring->LLInObject(PointLL(50000, 50000), 100));
}

TEST(PresenterClasses, RegisteredByDisplayName)
{
    const TGlobeClassList &list = GlobeClassList();
    // The list is searched by display name, which is neither the class name used in XML nor the
    // Name of the object: the smooth presenter appears here without the Poly of its Name.
    const int road = list.IndexOf(QStringLiteral("Road Presenter"));
    const int smooth = list.IndexOf(QStringLiteral("Smooth Presenter"));
    ASSERT_GE(road, 0);
    ASSERT_GE(smooth, 0);
    EXPECT_EQ(list.Objects(road), TGRoadPresenter::StaticClass());
    EXPECT_EQ(list.Objects(smooth), TGSmoothPolyPresenter::StaticClass());
    TGXML_Element el("P");
    el.AddAttribute("Class", "TGRoadPresenter");
    el.AddAttribute("EdgePixels", "4");
    auto p = PresenterFromXML(&el);
    ASSERT_NE(dynamic_cast<TGRoadPresenter *>(p.get()), nullptr);
    EXPECT_EQ(static_cast<TGRoadPresenter *>(p.get())->FEdgePixels, 4);
    el.AddAttribute("Class", "TGMapPoly");
    // The class name alone is not enough: one that is no presenter gives an empty pointer.
    EXPECT_FALSE(PresenterFromXML(&el));
}

TEST(PresenterColors, NamesAndNumbers)
{
    EXPECT_EQ(ColorToText(clGray), QByteArray("clGray"));
    EXPECT_EQ(TextToColor("clgray", 0), clGray);
    EXPECT_EQ(TextToColor("$00FF0000", 0), TGColor(0xFF0000));
    // Red is the lowest byte, so decimal 255 is pure red, whereas 0xFF0000 above is blue.
    EXPECT_EQ(TextToColor("255", 0), clRed);
    // An unknown name returns the caller's default instead of raising an error.
    EXPECT_EQ(TextToColor("clNoSuch", 7), TGColor(7));
    EXPECT_EQ(TextToColor("", 7), TGColor(7));
}

} // namespace
