// Area queries through the R-tree of a layer holding 100,000 point objects
// (each query returns about 50 objects). VESK_BENCH_SMOKE=1 shrinks the data.

#include "maps/sdb/spatial_database.h"
#include "tests/maps/scattered_points.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

constexpr int32_t kSide = 100000000; // about 18.5 degrees

bool smoke() { return std::getenv("VESK_BENCH_SMOKE") != nullptr; }

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TGSpatialDatabase> db;
    TGSDBLayer *layer = nullptr;
    int objects = 0;

    // Points posted one by one in random order, or imported from a reader.
    Fixture(int count, bool imported) : objects(count)
    {
        sdbSetDurableWrites(false);
        db = std::make_unique<TGSpatialDatabase>();
        db->SetDataSourceName(dir.filePath(QStringLiteral("bench.sdb")).toStdString());
        db->SetActive(true);
        if (imported) {
            ScatteredPoints reader(count, kSide, 1);
            layer = db->SDBLayers().LayerByID(db->ImportLayer(&reader));
            return;
        }
        db->CreateLayer("Punkte");
        layer = db->SDBLayers().LayerByName("Punkte");
        std::mt19937 rng(1);
        for (int i = 0; i < count; ++i) {
            TGSDBDataLink link(layer, 0);
            const int32_t x = int32_t(rng() % uint32_t(kSide)),
                          y = int32_t(rng() % uint32_t(kSide));
            link.SetMER(TGMER{x, y, 1, 1});
            link.SetCentroid(TGPointLL{x, y, 0});
            link.Post();
        }
        db->Flush();
    }
};

Fixture &fixture()
{
    static Fixture f(smoke() ? 5000 : 100000, false);
    return f;
}

// Squares holding about 50 of the objects each.
void runAreaQueries(benchmark::State &state, TGSDBLayer *layer, int objects)
{
    const int32_t side = int32_t(double(kSide) * std::sqrt(50.0 / objects));
    std::mt19937 rng(2);
    std::vector<uint32_t> found;
    int64_t hits = 0;
    for (auto _ : state) {
        const TGMER area{int32_t(rng() % uint32_t(kSide - side)),
                         int32_t(rng() % uint32_t(kSide - side)), side, side};
        layer->SpatialIndex()->Search(area, 0, found);
        hits += int64_t(found.size());
    }
    state.counters["objects_per_query"] = benchmark::Counter(double(hits)
                                                             / double(state.iterations()));
}

void BM_InsertPoints(benchmark::State &state)
{
    const int count = smoke() ? 2000 : 20000;
    for (auto _ : state) {
        Fixture f(count, false);
        benchmark::DoNotOptimize(f.layer->ObjectCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InsertPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AreaQuery(benchmark::State &state)
{
    Fixture &f = fixture();
    runAreaQueries(state, f.layer, f.objects);
}
BENCHMARK(BM_AreaQuery)->Iterations(10000);

// The same after the index was rebuilt, as compaction and layer copies do.
void BM_AreaQueryRebuiltIndex(benchmark::State &state)
{
    Fixture &f = fixture();
    static bool rebuilt = false;
    if (!rebuilt) {
        f.layer->RebuildSpatialIndex();
        rebuilt = true;
    }
    runAreaQueries(state, f.layer, f.objects);
}
BENCHMARK(BM_AreaQueryRebuiltIndex)->Iterations(10000);

// A layer straight after ImportLayer, with no rebuild of its own.
void BM_AreaQueryImportedLayer(benchmark::State &state)
{
    static Fixture f(smoke() ? 5000 : 100000, true);
    runAreaQueries(state, f.layer, f.objects);
}
BENCHMARK(BM_AreaQueryImportedLayer)->Iterations(10000);

} // namespace

BENCHMARK_MAIN();
