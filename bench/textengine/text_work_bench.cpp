// Opening a Bible-sized work (66 books, 31,102 verses, made by the fixture
// builder) and reading every verse once.
#include "tests/support/fixture_work.h"
#include "core/vocabulary/last_error.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// Times opening a work and reading its verses, both on one fixture built at the first call of
// werk(). BM_OpenWork opens the files anew in every pass, while BM_ReadAllVerses opens them once
// and times just the reading. If the build fails, ok stays false and both benchmarks are skipped.
struct Werk {
    QTemporaryDir dir;
    FixtureWork fixture;
    TBibDesc desc;
    bool ok = false;

    Werk()
    {
        const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
        const std::vector<FixtureVerse> verse = syntheticBible(smoke ? 1500 : 31102);
        QString error;
        // The directory is tested first, so the builder does not run without a place to write to.
        ok = dir.isValid()
             && buildFixtureWork(dir.path(), QStringLiteral("Synth"),
                                 QStringLiteral("Dateiname=Synth.evt"), verse, fixture, &error);
        desc = fixtureDescriptor(QStringLiteral("Synth"), 9100, 1, 76);
    }
};

Werk &werk()
{
    static Werk w;
    return w;
}

void BM_OpenWork(benchmark::State &state)
{
    Werk &w = werk();
    if (!w.ok) {
        state.SkipWithError("fixture not built");
        return;
    }
    for (auto _ : state) {
        // The work is local to the pass, so its destruction is timed along with the opening.
        auto t = openFixtureWork(w.dir.path(), &w.desc);
        benchmark::DoNotOptimize(t->MBax());
        t->OeffneTextDatei(1);
        if (HoleFehler() != 0)
            state.SkipWithError("open failed");
    }
    state.counters["verses"] = double(w.fixture.verses.size());
}
BENCHMARK(BM_OpenWork)->Unit(benchmark::kMillisecond);

void BM_ReadAllVerses(benchmark::State &state)
{
    Werk &w = werk();
    if (!w.ok) {
        state.SkipWithError("fixture not built");
        return;
    }
    auto t = openFixtureWork(w.dir.path(), &w.desc);
    auto buf = std::make_unique<TTextAnsi>();
    buf->Init();
    int64_t bytes = 0;
    for (auto _ : state) {
        // Starts from 0 in each pass, because the total is multiplied by the iterations at the
        // end: three passes over 4 MB must give 12 MB, not 36.
        bytes = 0;
        for (const FixtureVerse &v : w.fixture.verses) {
            t->HoleStelleInhaltEinzelA(*buf, TStelle::Create(1, v.B, v.K, v.V));
            bytes += buf->Laenge;
        }
        // Asked once per pass rather than per verse, which keeps the check out of the inner loop.
        if (HoleFehler() != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["verses"] = double(w.fixture.verses.size());
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadAllVerses)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
