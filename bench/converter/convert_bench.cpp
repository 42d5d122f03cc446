// Converting an address-card table of 100,000 records into the packet.

#include "bench/converter/bench_table.h"
#include "converter/program/norvex_conversion.h"

// The benchmark builds its table with the tests' table writer.
#include "tests/converter/table_writer.cpp"

#include <benchmark/benchmark.h>

namespace {

void BM_ConvertTable(benchmark::State &state)
{
    const QString folder = benchTableFolder();
    for (auto _ : state) {
        NorvexConversion conversion;
        QString error;
        if (!conversion.convert(folder, &error))
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(conversion.packetRows().size());
    }
    state.SetItemsProcessed(state.iterations() * benchRecordCount());
}
BENCHMARK(BM_ConvertTable)->Unit(benchmark::kMillisecond);

// As the command line converts: the rows go straight into the packet.
void BM_ConvertTableStreamed(benchmark::State &state)
{
    const QString folder = benchTableFolder();
    for (auto _ : state) {
        NorvexConversion conversion;
        conversion.setKeepRows(false);
        QString error;
        if (!conversion.convert(folder, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * benchRecordCount());
}
BENCHMARK(BM_ConvertTableStreamed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
