// Generating the word index of a full-size work: the synthetic work of 31,102
// verses (the size of the King James text), and the sample King James work
// (VESK_SAMPLE_DIR, bash tools/make-sample.sh) in process and as a whole
// process that opens the work read-write, builds word index 1 and ends.
// VESK_BENCH_SMOKE=1 shrinks the synthetic work.

#include "tests/support/fixture_works.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Set in the child process of the whole-process benchmark: the folder of the
// copied sample.
constexpr char kEinmalVariable[] = "VESK_GENBAW_ONCE";

void peakRss(benchmark::State &state)
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MiB"] = double(ru.ru_maxrss) / 1024.0;
}

// Word index 1 built once a round; false when a run failed.
bool genBawRounds(benchmark::State &state, TBibel &werk)
{
    for (auto _ : state) {
        LoescheFehler();
        werk.GenBaw(1, false);
        if (HoleFehler() != 0) {
            state.SkipWithError("GenBaw");
            return false;
        }
    }
    return true;
}

void BM_GenBawFullWork(benchmark::State &state)
{
    const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
    QTemporaryDir dir;
    TBibDesc desc = fixtureDescriptor(QStringLiteral("voll"), 401, 1, 76);
    desc.BawAnz = 1;
    desc.KonDesc[0] = fixtureKonDesc();
    FixtureWork fw;
    if (!buildFixtureWork(dir.path(), desc.Kompname, QStringLiteral("x"),
                          syntheticBible(smoke ? 1500 : 31102, 3), fw)) {
        state.SkipWithError("fixture");
        return;
    }
    auto werk = openFixtureBibel(dir.path(), desc, true);
    if (!werk) {
        state.SkipWithError("open");
        return;
    }
    genBawRounds(state, *werk);
    peakRss(state);
}
BENCHMARK(BM_GenBawFullWork)->Unit(benchmark::kMillisecond);

// The descriptor of the sample, with the word index the sample is made with.
TBibDesc sampleDescriptor()
{
    TBibDesc desc;
    const TBibDescTabelle tabelle = StandardBibDescTabelle();
    for (TBibDesc *d : tabelle.Zeilen)
        if (d && d->Kompname == QLatin1String("KJV"))
            desc = *d;
    if (desc.BawAnz == 0) {
        desc.BawAnz = 1;
        desc.KonDesc[0] = fixtureKonDesc();
    }
    return desc;
}

// A private copy of the sample's files; false when there is no sample.
bool copySample(const QString &ziel)
{
    const QString quelle = qEnvironmentVariable("VESK_SAMPLE_DIR");
    if (quelle.isEmpty())
        return false;
    for (const char *ext : {"evt", "bax", "baw", "inh"}) {
        const QString name = QStringLiteral("KJV.") + QLatin1String(ext);
        if (!QFile::copy(quelle + QLatin1Char('/') + name, ziel + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The child process: open, build, end. 0 on success.
int genBawOnce(int argc, char **argv, const QString &folder)
{
    QCoreApplication app(argc, argv);
    TBibDesc desc = sampleDescriptor();
    auto werk = openFixtureBibel(folder, desc, true);
    if (!werk)
        return 2;
    LoescheFehler();
    werk->GenBaw(1, false);
    return HoleFehler() == 0 ? 0 : 1;
}

void BM_GenBawSample(benchmark::State &state)
{
    QTemporaryDir dir;
    if (!copySample(dir.path())) {
        state.SkipWithError("VESK_SAMPLE_DIR names no sample");
        return;
    }
    const QByteArray vorher = readAll(dir.filePath(QStringLiteral("KJV.baw")));
    TBibDesc desc = sampleDescriptor();
    auto werk = openFixtureBibel(dir.path(), desc, true);
    if (!werk) {
        state.SkipWithError("open");
        return;
    }
    if (!genBawRounds(state, *werk))
        return;
    if (readAll(dir.filePath(QStringLiteral("KJV.baw"))) != vorher)
        state.SkipWithError("the new index differs from the sample's");
    peakRss(state);
}
BENCHMARK(BM_GenBawSample)->Unit(benchmark::kMillisecond);

void BM_GenBawSampleProcess(benchmark::State &state)
{
    QTemporaryDir dir;
    if (!copySample(dir.path())) {
        state.SkipWithError("VESK_SAMPLE_DIR names no sample");
        return;
    }
    const QByteArray vorher = readAll(dir.filePath(QStringLiteral("KJV.baw")));
    const QString programm = QCoreApplication::applicationFilePath();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kEinmalVariable), dir.path());
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programm, {});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
    }
    if (readAll(dir.filePath(QStringLiteral("KJV.baw"))) != vorher)
        state.SkipWithError("the new index differs from the sample's");
}
BENCHMARK(BM_GenBawSampleProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const QString einmal = qEnvironmentVariable(kEinmalVariable);
    if (!einmal.isEmpty())
        return genBawOnce(argc, argv, einmal);
    // QProcess and the application path need an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
