// The map kit's parts the map window relies on: the scale adjustment about
// a pixel within the kit's bounds, point symbols and titles, hidden
// presenters, the presenters' XML form with their titles.
#include "maps/front/road_presenters.h"
#include "maps/geo/xml_document.h"
#include "maps/ui/globe.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

namespace {

// Renders and picks on a small globe of 200 by 200 pixels, centred on longitude 35, latitude 31,
// at 100 pixels per degree, so a place put there appears at pixel (100, 100). A place and its
// presenter are joined by the presenter id: the tests add a presenter, then a place with the same
// id, and look at the image or at the picked object. Changes go straight to the live presenter or
// layer and are checked with a new render. The XML test works on presenters that belong to no
// globe.
class GlobeDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        RegisterRoadPresenterClasses();
        globe.SetViewportSize(QSize(200, 200));
        // PointLLFromDD takes longitude before latitude.
        globe.SetCentre(PointLLFromDD(35, 31));
        globe.SetScale(100.0 / GU_DEGREE);
        // A white ground keeps the background out of the count of dark pixels.
        globe.SurfaceColor = clWhite;
        layer = globe.Layers().AddSubLayer(QStringLiteral("Place Layer"));
    }
    // Ownership moves into the layer's presenter list; the returned pointer is borrowed, for
    // changing the presenter later in a test.
    TGPointPresenter *ortPresenter(int32_t id)
    {
        auto p = std::make_unique<TGPointPresenter>(&globe);
        p->PresenterID = id;
        p->PointType = 5;
        p->PointSize = 10;
        p->PointBrush = TGBrush{clRed, gbsSolid};
        p->PointPen = TGPen{clRed, gpsSolid, 1, guPixel};
        return static_cast<TGPointPresenter *>(layer->Presenters.Add(std::move(p)));
    }
    IGMapPoint *ort(double lon, double lat, int32_t id, const QByteArray &daten)
    {
        TGRef<TGMapPoint> p = TGNew<TGMapPoint>();
        p->SetCentroid(PointLLFromDD(lon, lat));
        p->SetPresenterID(id);
        // The first field is the id, the second the quoted title that gets drawn.
        p->SetObjectDataCSL(daten);
        layer->AddObject(TGRef<IGMapPoint>(p.get()));
        return p.get();
    }
    // The pixels of black text (not of the red symbol).
    static int dunkle(const QImage &img, const QRect &r)
    {
        // QRect's right and bottom are inclusive, hence <=. All three channels must be dark, so
        // pure red with its 255 is not counted, nor are the light edge pixels of the letters.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (const QRgb c = img.pixel(x, y);
                    qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110)
                    ++n;
        return n;
    }

    TGlobe5 globe;
    TGGlobeLayer *layer = nullptr;
};

} // namespace

TEST_F(GlobeDisplay, ScaleAdjustmentKeepsThePointUnderThePixel)
{
    const TGPointLL unter = globe.DeviceToLL(QPointF(150, 40));
    globe.ScaleAbout(2, QPointF(150, 40));
    EXPECT_DOUBLE_EQ(globe.Scale(), 200.0 / GU_DEGREE);
    const TGPointLL danach = globe.DeviceToLL(QPointF(150, 40));
    // One globe unit of difference is allowed for rounding.
    EXPECT_LE(std::abs(danach.iLongX - unter.iLongX), 1);
    EXPECT_LE(std::abs(danach.iLatY - unter.iLatY), 1);
    // The kit's bounds: the limits fill the view at the least, and no more
    // than the largest scale.
    globe.SetLimits(30, 33, 32, 37);
    // Longitudes 33 to 37 are 4 degrees on 200 pixels, 50 pixels per degree. The 2 degrees of
    // latitude alone would ask for 100, so the wider side decides.
    EXPECT_DOUBLE_EQ(globe.MinScale(), 200.0 / (4.0 * GU_DEGREE));
    globe.ScaleAbout(1e-8, QPointF(100, 100));
    EXPECT_DOUBLE_EQ(globe.Scale(), globe.MinScale());
    globe.ScaleAbout(1e12, QPointF(100, 100));
    EXPECT_DOUBLE_EQ(globe.Scale(), TGlobe5::MaxScale);
    // Panning stops at the limits.
    globe.SetScale(100.0 / GU_DEGREE);
    // At 100 pixels per degree this asks for 1000 degrees to the east; the centre stops at the
    // eastern limit of 37.
    globe.PanBy(QPointF(-100000, 0));
    EXPECT_EQ(globe.Centre().iLongX, DegToGU(37));
    // The limits are given in the wrong order and beyond the poles and the date line; they come
    // out sorted and cut to -90 and 180.
    globe.SetLimits(95, 190, -95, -190);
    EXPECT_EQ(globe.MinLat, -90);
    EXPECT_EQ(globe.MaxLong, 180);
}

TEST_F(GlobeDisplay, PointSymbolsAndTheirTitles)
{
    TGPointPresenter *p = ortPresenter(1);
    p->TitleFont.Size = 14;
    p->TitleFont.Color = clBlack;
    p->TitleAlignment = 3; // right of the point
    ort(35, 31, 1, "1,\"Jerusalem\"");
    const QImage img = globe.RenderToImage(QSize(200, 200));
    EXPECT_EQ(img.pixelColor(100, 100), QColor(255, 0, 0));
    // About 4.2 pixels from the centre, still within half the symbol's size of 10.
    EXPECT_EQ(img.pixelColor(100 + 3, 100 - 3), QColor(255, 0, 0));
    // The strip begins at x = 106, just beyond the symbol, and the next one ends at x = 93, so the
    // two sides are counted apart.
    EXPECT_GT(dunkle(img, QRect(106, 90, 80, 20)), 20);
    EXPECT_EQ(dunkle(img, QRect(0, 90, 94, 20)), 0);
    // Left of the point, and not at all without titles.
    p->TitleAlignment = 2;
    const QImage links = globe.RenderToImage(QSize(200, 200));
    EXPECT_GT(dunkle(links, QRect(0, 90, 94, 20)), 20);
    layer->ShowTitles = false;
    EXPECT_EQ(dunkle(globe.RenderToImage(QSize(200, 200)), QRect(0, 80, 200, 40)), 0);
}

TEST_F(GlobeDisplay, HiddenPresentersHideTheirObjects)
{
    TGPointPresenter *p = ortPresenter(1);
    ort(35, 31, 1, "1,\"Jerusalem\"");
    // The same pick succeeds before hiding, which shows that the null below comes from Hidden.
    EXPECT_NE(globe.ObjectAtDevice(QPoint(100, 100)), nullptr);
    p->Hidden = true;
    EXPECT_EQ(globe.ObjectAtDevice(QPoint(100, 100)), nullptr);
    EXPECT_EQ(globe.RenderToImage(QSize(200, 200)).pixelColor(100, 100), QColor(Qt::white));
}

TEST_F(GlobeDisplay, PresentersKeepTheirTitlesThroughTheirXml)
{
    TGPointPresenter p;
    p.PresenterID = 7;
    p.PointType = 9;
    p.PointSize = 400;
    p.PointUnit = guMeter;
    p.Hidden = true;
    // The title fields get distinctive values, so that one lost in the copy or in the XML can show
    // up in Equals.
    p.TitleFont = TGFont{QStringLiteral("Tahoma"), 1800, guMeter, 0x123456, 0xEEEDD2, 450, 0x24};
    p.TitleAlignment = 5;
    p.TitleOffset = 2000;
    p.TitleOffsetUnit = guMeter;
    std::unique_ptr<TGPresenter> kopie = p.Clone();
    ASSERT_NE(kopie, nullptr);
    EXPECT_TRUE(kopie->Equals(&p));
    TGXML_Element el("Presenter");
    p.SaveToXML(&el);
    std::unique_ptr<TGPresenter> geladen = PresenterFromXML(&el);
    ASSERT_NE(geladen, nullptr);
    EXPECT_TRUE(geladen->Equals(&p));
    EXPECT_EQ(static_cast<TGPointPresenter *>(geladen.get())->TitleFont.Name, u"Tahoma");
    // A default presenter writes none of them.
    TGPolyPresenter leer;
    TGXML_Element e2("Presenter");
    leer.SaveToXML(&e2);
    EXPECT_FALSE(e2.HasAttribute("Hidden"));
    EXPECT_EQ(e2.Element("TitleFont"), nullptr);
}
