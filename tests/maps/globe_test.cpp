// The map display: plate-carrée projection, layers and presenters drawn
// with QPainter (road passes, selection look, graticule), picking objects.
#include "maps/ui/globe.h"

#include "maps/front/road_presenters.h"
#include "maps/geo/point_store.h"
#include "tests/support/test_application.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws layers of a globe into 200 by 200 pixel images and reads single pixels back, so a change
// in projection, fill, road edge, culling or graticule shows up as a wrong colour at a known spot.
// The fixture fixes size, centre and scale before each test, which turns degrees into pixel
// positions that can be worked out by hand. A drawing test adds a layer, gives it a presenter, and
// adds an object carrying that presenter's id. The id is the link between the two: it decides
// which presenter draws the object. Picking and selection are checked on the same square as the
// fills.
constexpr TGColor kSurface = 0x804000; // dark blue

// 200 x 200 pixels around 35°E 31°N, 100 pixels a degree.
class GlobeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        globe.SetViewportSize(QSize(200, 200));
        globe.SetCentre(PointLLFromDD(35, 31));
        // The scale is pixels per geographic unit, so one degree times this scale is 100 pixels.
        // With 35°E 31°N at pixel (100, 100), the image spans 34° to 36°E and 30° to 32°N.
        globe.SetScale(100.0 / GU_DEGREE);
        globe.SurfaceColor = kSurface;
    }

    // Takes longitude before latitude, in degrees, and puts the points into chain 0. A closed ring
    // does not repeat its first point: the flag closes it.
    static TGRef<TGMapPoly> line(const std::vector<std::pair<double, double>> &degrees, bool closed)
    {
        TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
        for (const auto &[lon, lat] : degrees)
            poly->GetChains()->Chain(0)->Add(PointLLFromDD(lon, lat));
        poly->SetClosed(closed);
        return poly;
    }
    // At the fixture's scale the corners fall on pixels 50 and 150 in both directions. Pixel (100,
    // 100) is therefore inside, while (20, 20) and (10, 10) are outside.
    static TGRef<TGMapPoly> square(int32_t presenterID)
    {
        TGRef<TGMapPoly> p = line({{34.5, 30.5}, {35.5, 30.5}, {35.5, 31.5}, {34.5, 31.5}}, true);
        p->SetPresenterID(presenterID);
        return p;
    }
    static QColor at(const QImage &img, int x, int y) { return img.pixelColor(x, y); }
    // A "Polygon Layer" whose line presenter of id 5 fills in `fill`.
    TGGlobeLayer *layerWithFill(TGColor fill)
    {
        TGGlobeLayer *layer = globe.Layers().AddSubLayer("Polygon Layer");
        auto p = std::make_unique<TGPolyPresenter>(&globe);
        // Id and brush are set before the move below, because p is empty afterwards.
        p->PresenterID = 5;
        p->PolyBrush = TGBrush{fill, gbsSolid};
        layer->Presenters.Add(std::move(p));
        return layer;
    }

    // GoogleTest builds a new fixture for each test, so layers, scale and selection never carry
    // over.
    TGlobe5 globe;
};

TEST_F(GlobeTest, PlateCarreeProjectionBothWays)
{
    EXPECT_EQ(globe.LLToDeviceF(PointLLFromDD(35, 31)), QPointF(100, 100));
    // One degree east and one north: x = 100 + 100 = 200 and y = 100 - 100 = 0. Latitude grows
    // upwards while device y grows downwards.
    EXPECT_EQ(globe.LLToDeviceF(PointLLFromDD(36, 32)), QPointF(200, 0));
    EXPECT_EQ(globe.LLToDeviceF(PointLLFromDD(34.5, 30.5)), QPointF(50, 150));
    EXPECT_EQ(globe.DeviceToLL(QPointF(150, 50)), PointLLFromDD(35.5, 31.5));
    const TGMER v = globe.VisibleMER();
    EXPECT_EQ(v.iLongX, DegToGU(34));
    EXPECT_EQ(v.iLatY, DegToGU(30));
    // 200 pixels at 100 a degree are two degrees. The extra unit makes the width count both edges,
    // 34° and 36°.
    EXPECT_EQ(v.iWidthX, 2 * GU_DEGREE + 1);
    // Pixel pens stay, metre pens follow the scale (1° of latitude = 100 px).
    EXPECT_EQ(globe.PenWidthToPixels(TGPen{clBlack, gpsSolid, 3, guPixel}), 3);
    EXPECT_EQ(globe.PenWidthToPixels(TGPen{clBlack, gpsSolid, 1, guDegree}), 100);
    // A scale of zero is ignored and the previous one stays in force.
    globe.SetScale(0);
    EXPECT_DOUBLE_EQ(globe.Scale(), 100.0 / GU_DEGREE);
}

TEST_F(GlobeTest, LinePresenterFillsClosedObjects)
{
    TGGlobeLayer *layer = layerWithFill(clRed);
    layer->AddObject(square(5));

    const QImage img = globe.RenderToImage(QSize(200, 200));
    ASSERT_EQ(img.size(), QSize(200, 200));
    EXPECT_EQ(at(img, 100, 100), QColor(Qt::red));
    EXPECT_EQ(at(img, 20, 20), ToQColor(kSurface));

    // A hidden layer keeps its object but does not draw it, so the middle shows the bare surface
    // again.
    layer->Visible = false;
    EXPECT_EQ(at(globe.RenderToImage(QSize(200, 200)), 100, 100), ToQColor(kSurface));
}

TEST_F(GlobeTest, SubLayersBorrowTheirParentsPresenters)
{
    TGGlobeLayer *parent = globe.Layers().AddSubLayer("Polygon Layer");
    auto p = std::make_unique<TGSmoothPolyPresenter>(&globe);
    p->PresenterID = 3;
    // clLime is full green, the colour Qt calls green; it is not Qt's darker shade.
    p->PolyBrush = TGBrush{clLime, gbsSolid};
    parent->Presenters.Add(std::move(p));
    TGGlobeLayer *child = parent->AddSubLayer("Lines");
    child->AddObject(square(3));
    // The child has no presenters of its own, so the search goes on to its parent and returns that
    // very presenter. An id found in neither gives null.
    EXPECT_EQ(child->FindPresenter(3), parent->Presenters.ByID(3));
    EXPECT_EQ(child->FindPresenter(4), nullptr);
    // The smoothed ring still covers the square's middle.
    EXPECT_EQ(at(globe.RenderToImage(QSize(200, 200)), 100, 100), QColor(Qt::green));
}

TEST_F(GlobeTest, RoadIsDrawnOverItsWiderEdge)
{
    TGGlobeLayer *layer = globe.Layers().AddSubLayer("Polygon Layer");
    auto road = std::make_unique<TGRoadPresenter>(&globe);
    road->PresenterID = 2;
    road->FRoadPen = TGPen{clWhite, gpsSolid, 8, guPixel};
    road->FEdgePixels = 3;
    road->FEdgeColor = clGray;
    layer->Presenters.Add(std::move(road));
    // An open line along 31°N, which is pixel row 100, from column 50 to column 150.
    TGRef<TGMapPoly> street = line({{34.5, 31}, {35.5, 31}}, false);
    street->SetPresenterID(2);
    layer->AddObject(street);

    const QImage img = globe.RenderToImage(QSize(200, 200));
    EXPECT_EQ(at(img, 100, 100), QColor(Qt::white));
    // The 8 pixel road reaches about 4 pixels to either side of row 100. Rows 95 and 105 lie just
    // past it and must show the edge colour, while row 110 is beyond both.
    EXPECT_EQ(at(img, 100, 105), ToQColor(clGray));
    EXPECT_EQ(at(img, 100, 95), ToQColor(clGray));
    EXPECT_EQ(at(img, 100, 110), ToQColor(kSurface));
}

TEST_F(GlobeTest, PickingAndTheSelectionLook)
{
    TGGlobeLayer *layer = layerWithFill(clRed);
    TGRef<TGMapPoly> sq = square(5);
    layer->AddObject(sq);

    EXPECT_EQ(globe.ObjectAtDevice(QPoint(100, 100)), sq.get());
    EXPECT_EQ(globe.ObjectAtDevice(QPoint(10, 10)), nullptr);
    // Turning this off takes the layer's objects out of picking, although the layer remains
    // visible.
    layer->Selectable = false;
    EXPECT_EQ(globe.ObjectAtDevice(QPoint(100, 100)), nullptr);
    layer->Selectable = true;

    // Selecting sets the object's own flag and the globe's last selected object. The fill then
    // turns from red to yellow, and clearing the selection has to reset both.
    globe.SelectObject(sq.get());
    EXPECT_TRUE(sq->GetSelected());
    EXPECT_EQ(globe.LastSelectedObject(), sq.get());
    EXPECT_EQ(at(globe.RenderToImage(QSize(200, 200)), 100, 100), QColor(Qt::yellow));
    globe.ClearSelection();
    EXPECT_FALSE(sq->GetSelected());
    EXPECT_EQ(globe.LastSelectedObject(), nullptr);
}

TEST_F(GlobeTest, TinyObjectsAreLeftOutOrGrayed)
{
    TGGlobeLayer *layer = layerWithFill(clRed);
    layer->AddObject(square(5));
    // The square is 100 px wide: below 500 px it is grayed, below 150 px left out.
    globe.GrayPixels = 500;
    QImage img = globe.RenderToImage(QSize(200, 200));
    EXPECT_EQ(at(img, 100, 100), QColor(Qt::gray));
    // GrayPixels is still 500 here, so the 100 pixel square is under both limits. Leaving out wins
    // over graying.
    globe.CullPixels = 150;
    img = globe.RenderToImage(QSize(200, 200));
    EXPECT_EQ(at(img, 100, 100), ToQColor(kSurface));
}

TEST_F(GlobeTest, GraticuleEveryDegreeInFrontWithLabels)
{
    globe.SetScale(50.0 / GU_DEGREE); // 4° by 4°
    globe.GraticulePosition = gpFront;
    globe.GraticulePen = TGPen{clBlack, gpsSolid, 1, guPixel};
    globe.DegreeLabels = true;
    const QImage img = globe.RenderToImage(QSize(200, 200));
    // 35°E runs through the middle, 36°E 50 px to the right; 31°N across.
    EXPECT_EQ(at(img, 100, 60), QColor(Qt::black));
    EXPECT_EQ(at(img, 150, 60), QColor(Qt::black));
    EXPECT_EQ(at(img, 60, 100), QColor(Qt::black));
    // At 50 pixels a degree the lines fall on multiples of 50 in both directions. Column 125 and
    // row 60 lie between them, so the surface shows.
    EXPECT_EQ(at(img, 125, 60), ToQColor(kSurface));
    // Labels sit on white at the edges, in the surface colour.
    bool white = false, surfaceText = false;
    // The exact pixels of a label depend on the font, so a box around the 35° meridian at the top
    // edge is searched instead of one fixed point.
    for (int x = 85; x < 115; ++x)
        for (int y = 0; y < 12; ++y) {
            white |= at(img, x, y) == QColor(Qt::white);
            surfaceText |= at(img, x, y) == ToQColor(kSurface);
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(surfaceText);

    globe.GraticulePosition = gpNone;
    EXPECT_EQ(at(globe.RenderToImage(QSize(200, 200)), 100, 60), ToQColor(kSurface));
}

} // namespace
