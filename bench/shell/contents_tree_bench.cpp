// Building the contents tree of the sample King James work (VESK_SAMPLE_DIR):
// the edition node from its structure line and all its books. Without the
// sample a fixture edition of the whole Bible's book range stands in.
#include "bench/sample_handler.h"
#include "bench/widget_bench_main.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/contents_widget.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

struct Handler {
    QTemporaryDir dir;
    TBibHandler *h = nullptr;

    Handler()
    {
        bool sample = false;
        h = benchHandlerLaden(dir.path(), 1500, sample);
        LoescheFehler();
    }
};

void BM_InhaltBaum(benchmark::State &state)
{
    static Handler *hd = new Handler;
    if (!hd->h || hd->h->AnzBib() == 0) {
        state.SkipWithError("work not loaded");
        return;
    }
    const QStringList zeilen = {QStringLiteral("0,K,1,\"Bibeln\""),
                                QStringLiteral("1,T,%1").arg(hd->h->BibNrAnhandUebers(1))};
    TWidgetInhalt w(nullptr);
    int knoten = 0;
    for (auto _ : state) {
        w.SetLines(zeilen);
        QTreeWidgetItem *werk = w.VST2->topLevelItem(0)->child(0);
        w.KinderAufbauen(werk);
        knoten = werk->childCount();
        benchmark::DoNotOptimize(knoten);
    }
    state.counters["books"] = knoten;
}

BENCHMARK(BM_InhaltBaum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return widgetBenchMain(argc, argv); }
