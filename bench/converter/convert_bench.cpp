// Converting an address-card table of 100,000 records into the packet.

#include "converter/program/norvex_conversion.h"
#include "tests/converter/table_writer.h"

// The benchmark builds its table with the tests' table writer.
#include "tests/converter/table_writer.cpp"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdlib>

namespace {

int recordCount() { return std::getenv("VESK_BENCH_SMOKE") ? 2000 : 100000; }

const QString &tableFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        tw::TableDesign design;
        design.fields = tw::addressCardFields();
        const int n = recordCount();
        design.records.reserve(n);
        for (int i = 0; i < n; ++i) {
            design.records.push_back(tw::addressRecord(
                {"Herr", "Mustermann " + QByteArray::number(i), "Max", "Kirchenmusiker",
                 "Hauptstr. 1", "12345 Musterstadt", "0123/456789", std::nullopt, "St. Nikolai"},
                {i % 2 == 0, i % 3 == 0, false}));
            design.records.back().deleted = i % 50 == 7;
        }
        return tw::writeTable(dir.path(), "Adresskartei", design);
    }();
    if (!written)
        std::abort();
    static const QString path = dir.path();
    return path;
}

void BM_ConvertTable(benchmark::State &state)
{
    const QString folder = tableFolder();
    for (auto _ : state) {
        NorvexConversion conversion;
        QString error;
        if (!conversion.convert(folder, &error))
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(conversion.packetRows().size());
    }
    state.SetItemsProcessed(state.iterations() * recordCount());
}
BENCHMARK(BM_ConvertTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
