// Writing and reading the delta-coded chain streams, the point-in-polygon
// test and the rectangle of a large ring.

#include "maps/geo/point_store.h"
#include "maps/geo/stream_reader_writer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Measures chain streams and ring geometry on one generated circle of points. ring builds it
// before timing starts, centred on 35 degrees longitude and 31 degrees latitude with a radius of 2
// degrees. The stream benchmarks run with argument 0 for the plain form and 1 for the 16-bit form;
// the other two use the plain form.
int pointCount() { return std::getenv("VESK_BENCH_SMOKE") ? 2000 : 200000; }

std::unique_ptr<TGChainStore> ring(int n, bool b16)
{
    auto cs = std::make_unique<TGChainStore>();
    TGPointStore *ps = cs->Chain(0);
    // The flag is set while the chain is still empty, before its size and points.
    if (b16)
        ps->Flags |= ps16Bit;
    ps->SetCount(n);
    for (int i = 0; i < n; ++i) {
        // The angle stops one step short of the full circle, so the first point is not repeated.
        // Point 0 lies at 37, 31 degrees and the point a quarter of the way round at 35, 33.
        const double a = 2 * M_PI * i / n;
        ps->PutLL(i, {static_cast<int32_t>(35 * GU_DEGREE + std::cos(a) * 2 * GU_DEGREE),
                      static_cast<int32_t>(31 * GU_DEGREE + std::sin(a) * 2 * GU_DEGREE), 0});
    }
    return cs;
}

void WriteChains(benchmark::State &state)
{
    auto cs = ring(pointCount(), state.range(0) != 0);
    for (auto _ : state) {
        TGMemoryStream ms;
        cs->WriteToStream(&ms);
        benchmark::DoNotOptimize(ms.Size());
    }
    state.SetItemsProcessed(state.iterations() * pointCount());
}
BENCHMARK(WriteChains)->Arg(0)->Arg(1);

void ReadChains(benchmark::State &state)
{
    auto cs = ring(pointCount(), state.range(0) != 0);
    TGMemoryStream ms;
    cs->WriteToStream(&ms);
    for (auto _ : state) {
        // Writing leaves the position at the end, and so does each read; without the rewind there
        // would be nothing to read.
        ms.SetPosition(0);
        TGChainStore back;
        back.ReadFromStream(&ms);
        benchmark::DoNotOptimize(back.Count());
    }
    state.SetItemsProcessed(state.iterations() * pointCount());
}
BENCHMARK(ReadChains)->Arg(0)->Arg(1);

void PointInPolygon(benchmark::State &state)
{
    auto cs = ring(pointCount(), false);
    TGPointStore *ps = cs->Chain(0);
    const TGMER m = ps->PointStoreMER();
    // The point is the centre of the ring, well inside its rectangle, so the rectangle alone
    // cannot decide the answer.
    const TGPointLL p{35 * GU_DEGREE, 31 * GU_DEGREE, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(ps->PointInPolygon(p.iLongX, p.iLatY, MER_HitZone(m, p)));
    state.SetItemsProcessed(state.iterations() * pointCount());
}
BENCHMARK(PointInPolygon);

void RingMER(benchmark::State &state)
{
    auto cs = ring(pointCount(), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(cs->ChainStoreMER());
}
BENCHMARK(RingMER);

} // namespace

BENCHMARK_MAIN();
