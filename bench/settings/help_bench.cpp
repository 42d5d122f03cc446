// The whole help of the program: compiled from its source into the text
// engine's formats (assembly filter, import, verse index, three word
// indexes) as the first help request does it, and the full-text search for
// a word over the compiled help, as the search page of the help runs it.
#include "core/vocabulary/last_error.h"
#include "settings/help_html.h"
#include "settings/help_work.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray kVerfuegbar = " VeskHelp Deutsch Neu KfgErw Lied Karte Notizen Synopse ";

QByteArray hilfequelle()
{
    QFile f(QStringLiteral(VESK_TEST_DATA "/../../settings/help/Tavro_HilfeStd.ewf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_CompileTheHelp(benchmark::State &state)
{
    const QByteArray quelle = hilfequelle();
    if (quelle.isEmpty()) {
        state.SkipWithError("the help source is missing");
        return;
    }
    QTemporaryDir dir;
    // Each run assembles and compiles afresh, as after a change of the availability.
    for (auto _ : state) {
        HilfeQuelleSchreiben(dir.path(), kVerfuegbar, quelle);
        HilfeUebersetzen(dir.path(), kVerfuegbar);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * quelle.size());
}
BENCHMARK(BM_CompileTheHelp)->Unit(benchmark::kMillisecond);

void BM_SearchAWord(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray quelle = hilfequelle();
    std::unique_ptr<TVeskHelpHtml> w;
    if (!quelle.isEmpty()) {
        HilfeQuelleSchreiben(dir.path(), kVerfuegbar, quelle);
        HilfeUebersetzen(dir.path(), kVerfuegbar);
        w = HilfeOeffnen(dir.path(), false, kVerfuegbar);
    }
    if (!w) {
        state.SkipWithError("the help cannot be opened");
        return;
    }
    const QString wort = state.range(0) == 0 ? QStringLiteral("Fenster") : QStringLiteral("Stell*");
    QStringList woerter;
    QList<QByteArray> titel;
    for (auto _ : state) {
        w->HilfeSuchen(wort, woerter, titel);
        benchmark::DoNotOptimize(titel.size());
    }
    state.counters["Themen"] = double(titel.size());
}
BENCHMARK(BM_SearchAWord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
