// The whole Norvex process converting an address-card table of 100,000
// records: start, conversion, packet written, end. The program is the one
// built beside this benchmark (apps/Norvex/Norvex), or VESK_NORVEX.

#include "bench/converter/bench_table.h"

#include "tests/converter/table_writer.cpp"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString norvexProgram()
{
    if (const char *given = std::getenv("VESK_NORVEX"))
        return QString::fromLocal8Bit(given);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + QStringLiteral("/../apps/Norvex/Norvex");
}

void BM_NorvexProcess(benchmark::State &state)
{
    const QString folder = benchTableFolder();
    const QString program = norvexProgram();
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("Norvex not built");
        return;
    }
    for (auto _ : state) {
        QFile::remove(folder + QStringLiteral("/Adresskartei.xml"));
        QProcess p;
        p.start(program, {folder});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError(p.readAllStandardError().constData());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * benchRecordCount());
}
BENCHMARK(BM_NorvexProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
