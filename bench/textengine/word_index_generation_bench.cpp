// Generating the word index of a full-size work (31,102 verses, the size of
// the King James text). VESK_BENCH_SMOKE=1 shrinks the work.

#include "tests/support/fixture_works.h"
#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>

namespace {

void BM_GenBawFullWork(benchmark::State &state)
{
    const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
    QTemporaryDir dir;
    TBibDesc desc = fixtureDescriptor(QStringLiteral("voll"), 401, 1, 76);
    desc.BawAnz = 1;
    desc.KonDesc[0] = fixtureKonDesc();
    FixtureWork fw;
    if (!buildFixtureWork(dir.path(), desc.Kompname, QStringLiteral("x"),
                          syntheticBible(smoke ? 1500 : 31102, 3), fw)) {
        state.SkipWithError("fixture");
        return;
    }
    auto werk = openFixtureBibel(dir.path(), desc, true);
    if (!werk) {
        state.SkipWithError("open");
        return;
    }
    for (auto _ : state) {
        LoescheFehler();
        werk->GenBaw(1, false);
        if (HoleFehler() != 0) {
            state.SkipWithError("GenBaw");
            break;
        }
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MiB"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_GenBawFullWork)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
