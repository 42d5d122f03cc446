// Search expressions of two and three words with AND, OR, AND NOT and a
// phrase through the Bible handler against the sample King James work
// (VESK_SAMPLE_DIR). Without the sample a synthetic Bible made by the fixture
// builder stands in, its expressions built from its own index words.
#include "bench/sample_handler.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "core/vocabulary/work_catalogue.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

struct Handler {
    QTemporaryDir dir;
    TBibHandler *h = nullptr;
    std::vector<QString> ausdruecke;
    QString fehler;

    Handler()
    {
        const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
        bool sample = false;
        h = benchHandlerLaden(dir.path(), smoke ? 1500 : 31102, sample, &fehler);
        if (!h)
            return;
        if (sample) {
            ausdruecke = {QStringLiteral("love God"), QStringLiteral("love & God"),
                          QStringLiteral("love;hate"), QStringLiteral("God!Lord"),
                          QStringLiteral("faith hope charity"), QStringLiteral("\"only begotten\""),
                          QStringLiteral("'son of God'"),
                          // The worst case: every verse with both words is read.
                          QStringLiteral("\"the Lord\""),
                          // The same two words without the phrase: the verse lists alone.
                          QStringLiteral("the Lord")};
        } else {
            QStringList woerter;
            if (TKonkordanz *k = h->GetBibel(1)->GetKon(1))
                k->AlleWoerter(&woerter);
            if (woerter.size() < 3)
                return;
            const QString a = woerter[0], b = woerter[woerter.size() / 2], c = woerter.last();
            ausdruecke = {a + ' ' + b,
                          a + QStringLiteral(" & ") + b,
                          a + ';' + b,
                          a + '!' + b,
                          a + ' ' + b + ' ' + c,
                          '"' + a + ' ' + b + '"',
                          '\'' + a + ' ' + c + '\'',
                          '"' + b + ' ' + c + '"',
                          b + ' ' + c};
        }
        LoescheFehler();
    }
};

Handler &handler()
{
    static Handler *h = new Handler;
    return *h;
}

void BM_Ausdruck(benchmark::State &state)
{
    Handler &hd = handler();
    if (!hd.h || hd.h->AnzBib() == 0 || size_t(state.range(0)) >= hd.ausdruecke.size()) {
        state.SkipWithError("work not loaded");
        return;
    }
    const QString ausdruck = hd.ausdruecke[size_t(state.range(0))];
    state.SetLabel(ausdruck.toStdString());
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    for (auto _ : state) {
        LoescheFehler();
        hd.h->BegriffAngabe2ListeU(ausdruck, QString(), indexBit(1), 0, 1, true, 0, *erg);
        benchmark::DoNotOptimize(erg->GetListe()->Count());
    }
    state.counters["verses"] = erg->GetListe()->Count();
}

BENCHMARK(BM_Ausdruck)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
