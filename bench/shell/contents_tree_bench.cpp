// Building the contents tree of the sample King James work (VESK_SAMPLE_DIR):
// the edition node from its structure line and all its books. Without the
// sample a fixture edition of the whole Bible's book range stands in.
#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "shell/ui/contents_widget.h"
#include "tests/support/fixture_works.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct Handler {
    QTemporaryDir dir;
    TBibHandler *h = nullptr;

    Handler()
    {
        const QString sample = qEnvironmentVariable("VESK_SAMPLE_DIR");
        TBibPfade pfade;
        if (!sample.isEmpty() && QFileInfo::exists(sample + QStringLiteral("/KJV.baw"))) {
            registriereFixtureBibel(QStringLiteral("KJV"));
            pfade[size_t(5)] = sample;
            h = InitBibHandler(false, false, nullptr);
            h->CreateOne(400, TBibPfadeIndex(5), pfade);
        } else {
            const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(57);
            GlobalDescHandler->BibDescInData(nr);
            TBibDesc *d = GlobalDescHandler->HoleBibDesc(nr);
            d->BawAnz = 1;
            d->KonDesc[0] = fixtureKonDesc(0x0103);
            d->KonDesc[0].ATyp = 1;
            registriereFixtureBibel(d->Kompname);
            pfade[size_t(5)] = dir.path();
            if (!buildFixtureWorks(dir.path(), QStringLiteral("Synth"), syntheticBible(1500), *d,
                                   nullptr))
                return;
            h = InitBibHandler(false, false, nullptr);
            h->CreateOne(57, TBibPfadeIndex(5), pfade);
        }
        h->CreateAbschluss(false);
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

int main(int argc, char **argv)
{
    // The widget needs an application; no screen is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
