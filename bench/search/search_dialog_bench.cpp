// From the search dialog's "An&zeigen" to the result list placed in a text
// window, on the sample King James work (VESK_SAMPLE_DIR): one word, two
// words with AND, a prefix mask and a phrase. Without the sample a
// synthetic Bible stands in, its terms built from its own index words.
#include "bench/sample_handler.h"
#include "bench/widget_bench_main.h"
#include "bibhandler/display/passage_text_fetcher.h"
#include "core/ui/history_combo.h"
#include "core/vocabulary/last_error.h"
#include "search/ui/search_dialog.h"
#include "shell/ui/text_display_widget.h"
#include "textengine/lists/search_result.h"
#include "textengine/works/bible_work.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

struct Umgebung {
    QTemporaryDir dir;
    TBibHandler *h = nullptr;
    bool sample = false;
    std::vector<QString> begriffe;
    std::unique_ptr<TWidgetTextanzeige> anzeige;

    Umgebung()
    {
        const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
        h = benchHandlerLaden(dir.path(), smoke ? 1500 : 31102, sample);
        if (!h || h->AnzBib() == 0)
            return;
        if (sample) {
            begriffe = {QStringLiteral("love"), QStringLiteral("love God"), QStringLiteral("lov*"),
                        QStringLiteral("\"love one another\"")};
        } else {
            QStringList w;
            if (TKonkordanz *k = h->GetBibel(1)->GetKon(1))
                k->AlleWoerter(&w);
            if (w.size() < 3)
                return;
            const QString a = w[w.size() / 3], b = w[w.size() / 2];
            begriffe = {a, a + u' ' + b, a.left(2) + u'*', u'"' + a + u' ' + b + u'"'};
        }
        anzeige = std::make_unique<TWidgetTextanzeige>(nullptr);
        anzeige->AfterConstruction();
        anzeige->CreateMdi();
        anzeige->resize(800, 600);
        anzeige->show();
        LoescheFehler();
    }
};

Umgebung &umgebung()
{
    static Umgebung *u = new Umgebung;
    return *u;
}

// The dialog with the term of the benchmark's argument in its term field.
struct Suche {
    explicit Suche(const QString &Begriff) : d(nullptr, false, data(), erg, QString())
    {
        d.HistoryComboBegriffsangabe->setEditText(Begriff);
    }
    static TAngabeDlgData &data()
    {
        static TAngabeDlgData dd;
        dd.Art = 3;
        return dd;
    }
    // "An&zeigen" with the input changed; false when the dialog stayed open.
    bool anzeigen()
    {
        d.Changed = true;
        d.setResult(0);
        d.BitBtnAnzeigenClick();
        return d.result() == 1;
    }
    IErgebnisPtr erg = NeuesErgebnisStd();
    TAngabe2Dlg d;
};

// The term of the argument, or null (the benchmark skipped) without a work.
const QString *begriffVon(benchmark::State &state)
{
    Umgebung &u = umgebung();
    if (u.begriffe.size() < 4) {
        state.SkipWithError("work not loaded");
        return nullptr;
    }
    return &u.begriffe[size_t(state.range(0))];
}

void BM_AnzeigenBisTextfenster(benchmark::State &state)
{
    const QString *begriff = begriffVon(state);
    if (!begriff)
        return;
    Umgebung &u = umgebung();
    Suche s(*begriff);
    // A template of the settings' defaults: every text kind, the passage in
    // front of each verse of the list.
    TStil stil;
    stil.Arten = 0xFFFFA7FFu;
    stil.Vers = kVersStelle | kVersListOnly | kVersLinie;
    int stellen = 0;
    for (auto _ : state) {
        if (!s.anzeigen()) {
            state.SkipWithError("search failed");
            return;
        }
        u.anzeige->TakeList(s.erg, &stil);
        QApplication::processEvents();
        stellen = s.erg->GetListe()->Count();
        benchmark::DoNotOptimize(stellen);
    }
    state.SetLabel(begriff->toStdString());
    state.counters["passages"] = stellen;
}
BENCHMARK(BM_AnzeigenBisTextfenster)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The dialog's part alone: the evaluation up to the closed dialog.
void BM_AnzeigenOhneTextfenster(benchmark::State &state)
{
    const QString *begriff = begriffVon(state);
    if (!begriff)
        return;
    Suche s(*begriff);
    for (auto _ : state) {
        if (!s.anzeigen()) {
            state.SkipWithError("search failed");
            return;
        }
        benchmark::DoNotOptimize(s.erg->GetListe()->Count());
    }
    state.SetLabel(begriff->toStdString());
}
BENCHMARK(BM_AnzeigenOhneTextfenster)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return widgetBenchMain(argc, argv); }
