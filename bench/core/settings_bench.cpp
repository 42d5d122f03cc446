// Reading a settings file of realistic size, looking up every key in section
// order (the engine starts each search at the last hit), and splitting the
// comma lists the settings hold.
#include "core/ini_engine.h"
#include "core/parameter_tokenizer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times parsing a settings text, reading each of its keys, and splitting a quoted comma list. The
// first two work on the same generated text of 40 sections with 50 keys, 2000 entries in all, or
// 200 with the smoke variable set. The text is built before the timed loops, so its cost stays out
// of the results.
int sections() { return std::getenv("VESK_BENCH_SMOKE") ? 4 : 40; }
constexpr int kKeys = 50;

QString settingsText()
{
    QString text;
    for (int s = 0; s < sections(); ++s) {
        text += QStringLiteral("[Abschnitt%1]\r\n").arg(s);
        // Section 2, key 7 becomes Schluessel7=Wert 2,7,"a,b", a value with commas both inside and
        // outside quotes.
        for (int k = 0; k < kKeys; ++k)
            text += QStringLiteral("Schluessel%1=Wert %2,%3,\"a,b\"\r\n").arg(k).arg(s).arg(k);
        text += QStringLiteral("; Kommentar\r\n\r\n");
    }
    return text;
}

void BM_ParseSettings(benchmark::State &state)
{
    const QString text = settingsText();
    for (auto _ : state) {
        TStringIni ini(text);
        benchmark::DoNotOptimize(ini.HasChanged());
    }
    // QString holds UTF-16, two bytes per unit, hence the factor 2.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_ParseSettings);

void BM_ReadEveryKey(benchmark::State &state)
{
    TStringIni ini(settingsText());
    for (auto _ : state) {
        for (int s = 0; s < sections(); ++s) {
            // Section and key names are asked for in lower case although the text capitalises
            // them, so a hit depends on matching that ignores case.
            ini.SetCurSubKey(QStringLiteral("abschnitt%1").arg(s));
            for (int k = 0; k < kKeys; ++k)
                benchmark::DoNotOptimize(
                    ini.ReadString(QStringLiteral("schluessel%1").arg(k), QString()));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * sections() * kKeys);
}
BENCHMARK(BM_ReadEveryKey);

void BM_SplitCommaList(benchmark::State &state)
{
    QString line;
    for (int i = 0; i < 100; ++i)
        line += QStringLiteral("%1,\"Text, mit \"\"Komma\"\"\",").arg(i);
    for (auto _ : state) {
        // Extraction uses the tokenizer up until Ende() is true, so each iteration needs a new
        // one.
        TExtractParameter p(line);
        int n = 0;
        while (!p.Ende()) {
            benchmark::DoNotOptimize(p.ExtractNextParameterStringKA());
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SplitCommaList);

} // namespace

BENCHMARK_MAIN();
