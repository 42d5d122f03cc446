// The sample map as the map window shows it: the map of the Bible lands
// (shorelines, lakes, rivers from the database, the places with their
// titles, the grid) drawn into a 1400 x 900 picture, and the area query of
// the visible rectangle over the database's layers. The sample module of
// VESK_SAMPLE_DIR is used when it is built, else a database of the same size
// written from generated shorelines. VESK_BENCH_SMOKE=1 shrinks the data.

#include "maps/front/road_presenters.h"
#include "maps/front/sample_map.h"
#include "maps/sdb/page_cache.h"
#include "maps/ui/globe_handler.h"
#include "tests/support/test_application.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

bool smoke() { return std::getenv("VESK_BENCH_SMOKE") != nullptr; }

// Segments about the size of GSHHG's low resolution between 30°E-40°E and
// 28°N-36°N: 80 shore pieces of 4 points, 510 river pieces of 3.5.
QByteArray erfundeneUfer(int n, int punkte, double dx)
{
    QByteArray t;
    for (int k = 0; k < n; ++k) {
        t += "> Shore Bin # " + QByteArray::number(k) + ", Level " + (k % 5 == 0 ? "2" : "1")
             + "\n";
        const double x = 30.5 + (k * 7 % 90) / 10.0, y = 28.5 + (k * 11 % 70) / 10.0;
        for (int i = 0; i < punkte; ++i)
            t += QByteArray::number(x + i * dx, 'f', 4) + ' '
                 + QByteArray::number(y + std::sin(i) * dx, 'f', 4) + '\n';
    }
    return t;
}

struct Karte {
    QTemporaryDir dir;
    QString ordner;
    std::unique_ptr<TGlobe5> globe;
    std::unique_ptr<TGlobeHandler> h;

    Karte()
    {
        testApplication("map_display_bench");
        RegisterRoadPresenterClasses();
        sdbSetDurableWrites(false);
        const QString probe = qEnvironmentVariable("VESK_SAMPLE_DIR");
        if (!smoke() && !probe.isEmpty() && QFile::exists(QDir(probe).filePath("Kelvo_0802.sdb"))) {
            ordner = probe;
        } else {
            ordner = dir.path();
            QString fehler;
            const int n = smoke() ? 5 : 1;
            writeSampleMapDatabase(readGmtText(erfundeneUfer(80 / n, 4, 0.05)),
                                   readGmtText(erfundeneUfer(510 / n, 4, 0.03)), ordner, fehler);
            QList<SampleMapPlace> orte;
            for (int i = 1; i <= 22; ++i)
                orte.append({i, 34.5 + (i % 5) * 0.3, 31 + (i / 5) * 0.4,
                             QStringLiteral("Ort %1").arg(i), QStringLiteral("Alt %1").arg(i)});
            QFile f(QDir(ordner).filePath("Orte.txt"));
            f.open(QIODevice::WriteOnly);
            f.write(samplePlaceList(orte));
            f.close();
            QFile m(QDir(ordner).filePath("Israel.map"));
            m.open(QIODevice::WriteOnly);
            QByteArray text = "M,30.5,33.8,34,37\r\n";
            for (int i = 1; i <= 22; ++i)
                text += "+," + QByteArray::number(i) + "\r\n";
            m.write(text);
        }
        globe = std::make_unique<TGlobe5>();
        globe->SetViewportSize(QSize(1400, 900));
        const QString o = ordner;
        h = std::make_unique<TGlobeHandler>(
            nullptr, nullptr,
            [o](uint8_t, const QString &Datei, QByteArray &Stream) {
                QFile f(QDir(o).filePath(Datei));
                if (!f.open(QIODevice::ReadOnly))
                    return false;
                Stream = f.readAll();
                return true;
            },
            1, QDir(ordner).filePath("Kelvo_0802.sdb"), globe.get());
        h->InitPlaceLayer();
        QFile m(QDir(ordner).filePath("Israel.map"));
        m.open(QIODevice::ReadOnly);
        h->ReadActualDatasetFromStream(m.readAll());
        globe->GraticulePosition = gpFront;
        globe->OnRender = [this](QPainter &p) { h->DoOnRender(p, true); };
    }
    ~Karte()
    {
        h.reset();
        globe.reset();
        GlobalMapHandler.reset();
        GlobalDmSpatialDatabase.reset();
    }
};

void RenderSampleMapWithDatabaseLayers(benchmark::State &state)
{
    Karte k;
    QImage image(QSize(1400, 900), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        k.globe->Render(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RenderSampleMapWithDatabaseLayers)->Unit(benchmark::kMillisecond);

void AreaQueryOfTheVisibleRectangle(benchmark::State &state)
{
    Karte k;
    const TGMER sichtbar = k.globe->VisibleMER();
    size_t gefunden = 0;
    for (auto _ : state) {
        gefunden = 0;
        for (TGGlobeLayer *l : k.h->DatabaseLayers()) {
            std::unique_ptr<TGObjectIterator> it(l->Source->NewIterator(sichtbar));
            gefunden += it->Keys.size();
        }
        benchmark::DoNotOptimize(gefunden);
    }
    state.counters["objects"] = double(gefunden);
}
BENCHMARK(AreaQueryOfTheVisibleRectangle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
