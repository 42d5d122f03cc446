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

void BM_ErsteSeite(benchmark::State &state)
{
    if (!handler().h || handler().h->AnzBib() == 0) {
        state.SkipWithError("work not loaded");
        return;
    }
    TTextinfoKfg kfg;
    kfg.Init();
    TTextinfoWork work(&kfg);
    using Uhr = std::chrono::steady_clock;
    Uhr::time_point start, erste;
    bool gesehen = false;
    work.FNeueTextinfoEvent = [&] {
        if (!gesehen)
            erste = Uhr::now();
        gesehen = true;
    };
    for (auto _ : state) {
        gesehen = false;
        start = Uhr::now();
        work.DoInfo(kAnfrage);
        state.SetIterationTime(std::chrono::duration<double>(erste - start).count());
    }
}

void BM_GanzeSeite(benchmark::State &state)
{
    if (!handler().h || handler().h->AnzBib() == 0) {
        state.SkipWithError("work not loaded");
        return;
    }
    TTextinfoKfg kfg;
    kfg.Init();
    TTextinfoWork work(&kfg);
    work.FNeueTextinfoEvent = [&] { benchmark::DoNotOptimize(work.ErgebnisHtml.size()); };
    for (auto _ : state)
        work.DoInfo(kAnfrage);
    state.counters["results"] = double(work.ErgebnisAnzahl());
}

BENCHMARK(BM_ErsteSeite)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GanzeSeite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
