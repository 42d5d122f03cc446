// Text information for «Joh 3,16» and the word "love" over the sample works
// (VESK_SAMPLE_DIR; a synthetic Bible without it): the time to the first
// page and to the complete page. Goals: 50 ms and 500 ms.
#include "bench/sample_handler.h"
#include "core/vocabulary/last_error.h"
#include "search/text_information.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>

namespace {

struct Handler {
    QTemporaryDir dir;
    TBibHandler *h = nullptr;
    Handler()
    {
        const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
        bool sample = false;
        h = benchHandlerLaden(dir.path(), smoke ? 1500 : 31102, sample);
        LoescheFehler();
    }
};

Handler &handler()
{
    static Handler *h = new Handler;
    return *h;
}

const TTextinfoParameter kAnfrage{TStelle::Create(1, 53, 3, 16), QStringLiteral("love")};

// The computation of one front end; false (the benchmark skipped) without a work.
struct Rechnung {
    TTextinfoKfg kfg;
    TTextinfoWork work{&kfg};
    explicit Rechnung(benchmark::State &state)
    {
        kfg.Init();
        ok = handler().h && handler().h->AnzBib() > 0;
        if (!ok)
            state.SkipWithError("work not loaded");
    }
    bool ok = false;
};

void BM_ErsteSeite(benchmark::State &state)
{
    Rechnung r(state);
    if (!r.ok)
        return;
    using Uhr = std::chrono::steady_clock;
    Uhr::time_point start, erste;
    bool gesehen = false;
    r.work.FNeueTextinfoEvent = [&] {
        if (!gesehen)
            erste = Uhr::now();
        gesehen = true;
    };
    for (auto _ : state) {
        gesehen = false;
        start = Uhr::now();
        r.work.DoInfo(kAnfrage);
        state.SetIterationTime(std::chrono::duration<double>(erste - start).count());
    }
}

void BM_GanzeSeite(benchmark::State &state)
{
    Rechnung r(state);
    if (!r.ok)
        return;
    r.work.FNeueTextinfoEvent = [&] { benchmark::DoNotOptimize(r.work.ErgebnisHtml.size()); };
    for (auto _ : state)
        r.work.DoInfo(kAnfrage);
    state.counters["results"] = double(r.work.ErgebnisAnzahl());
}

BENCHMARK(BM_ErsteSeite)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GanzeSeite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
