// Drawing a map of the size of the Bible lands into a 1400 x 900 picture:
// 40 smoothed lines and rings of 1,000 points each (about the coastlines,
// lakes and rivers of a low-resolution shoreline set), a road, and the
// graticule with degree labels. VESK_BENCH_SMOKE=1 shrinks the data.

#include "maps/front/road_presenters.h"
#include "maps/geo/point_store.h"
#include "maps/ui/globe.h"
#include "tests/support/test_application.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace {

// Times drawing a generated map into an image. buildMap fills the globe once with a view, one
// layer, two presenters and the objects, which name their presenter by its ID; the timed loop then
// draws that unchanged globe again and again. The number of points per shape drops from 1000 to 50
// in smoke mode, while the number of shapes stays the same.
int pointsPerLine() { return std::getenv("VESK_BENCH_SMOKE") ? 50 : 1000; }

void buildMap(TGlobe5 &globe)
{
    globe.SetViewportSize(QSize(1400, 900));
    globe.SetCentre(PointLLFromDD(35, 32));
    // The picture's height of 900 pixels spans 8 degrees, 112.5 pixels per degree, so its width of
    // 1400 covers about 12.4 degrees.
    globe.SetScale(900.0 / (8.0 * GU_DEGREE));
    globe.GraticulePosition = gpFront;
    globe.DegreeLabels = true;
    TGGlobeLayer *layer = globe.Layers().AddSubLayer(QStringLiteral("Polygon Layer"));
    auto smooth = std::make_unique<TGSmoothPolyPresenter>(&globe);
    smooth->PresenterID = 3;
    smooth->PolyPen = TGPen{0x804000, gpsSolid, 1, guPixel};
    smooth->PolyBrush = TGBrush{0xF0D0A0, gbsSolid};
    // The layer takes ownership, so the presenter is fully set up before the move; smooth is empty
    // afterwards.
    layer->Presenters.Add(std::move(smooth));
    auto road = std::make_unique<TGRoadPresenter>(&globe);
    road->PresenterID = 2;
    road->FRoadPen = TGPen{clLime, gpsSolid, 3, guPixel};
    road->FEdgePixels = 2;
    layer->Presenters.Add(std::move(road));
    const int n = pointsPerLine();
    for (int k = 0; k < 40; ++k) {
        TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
        TGPointStore *ps = poly->GetChains()->Chain(0);
        // Places the shapes in 8 columns and 5 rows; k / 8 is an integer division. For k = 13,
        // column 5 and row 1 give the centre 36.5, 30.0.
        const double cLon = 30.5 + (k % 8) * 1.2, cLat = 28.5 + (k / 8) * 1.5;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            // A radius swinging seven times between 0.4 and 0.6 degrees makes a wavy outline. Its
            // maximum is half the column spacing of 1.2, so neighbours do not overlap.
            const double r = 0.5 + 0.1 * std::sin(7 * a);
            ps->AddDD(cLon + r * std::cos(a), cLat + r * std::sin(a));
        }
        // Even shapes are closed rings and odd ones open lines, 20 of each.
        poly->SetClosed(k % 2 == 0);
        poly->SetPresenterID(3);
        layer->AddObject(poly);
    }
    TGRef<TGMapPoly> street = TGNew<TGMapPoly>();
    // 101 points run diagonally from 31, 29 to 39, 35 degrees, across the grid of shapes.
    for (int i = 0; i <= 100; ++i)
        street->GetChains()->Chain(0)->AddDD(31 + i * 0.08, 29 + i * 0.06);
    street->SetPresenterID(2);
    layer->AddObject(street);
}

void RenderSampleSizedMap(benchmark::State &state)
{
    // Comes before the globe and the painter: the degree labels need fonts, and Qt needs its
    // application object for these.
    testApplication("globe_render_bench");
    TGlobe5 globe;
    buildMap(globe);
    QImage image(QSize(1400, 900), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        globe.Render(painter);
        // Ends the painting before the pixels are read, so the finished picture counts in the
        // measured time.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RenderSampleSizedMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
