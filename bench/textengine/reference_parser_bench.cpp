// Parsing typed references against a Bible-sized work: single verses,
// ranges and lists of three, mixed.

#include "tests/support/fixture_passes.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/passage_labels.h"
#include "textengine/format/verse_index.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Times the parsing of a fixed mix of typed references by AnsiStAngabe2Liste. The constructor
// writes a list of verse positions, generates the verse index from it, opens a work on both and
// then draws references at random, keeping those the parser accepts. It runs once, at the first
// call of setup(), so the timed loop does nothing but parse the kept texts. A smoke run shortens
// the list of references, not the work.
struct Setup {
    QTemporaryDir dir;
    TBibDesc desc;
    std::unique_ptr<FixturePassWork> werk;
    std::vector<QByteArray> angaben;

    Setup()
    {
        const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
        const std::vector<FixtureVerse> verses = syntheticBible(31102);
        QByteArray pass;
        int32_t pos = 0;
        for (const FixtureVerse &v : verses) {
            pass += QByteArray::number(v.B) + ' ' + QByteArray::number(v.K) + ' '
                    + QByteArray::number(v.V) + ' ' + QByteArray::number(pos) + "\r\n";
            // Each verse is given 60 units of room, so the positions run 0, 60, 120 and rise
            // strictly.
            pos += 60;
        }
        QFile f(dir.path() + QStringLiteral("/Bench.ps2"));
        if (f.open(QIODevice::WriteOnly))
            f.write(pass);
        // Closed before Generate reads the file by its name, so that no buffered lines are
        // missing.
        f.close();
        TBax bax;
        bax.Generate(f.fileName(), 0);
        bax.WriteFile(dir.path() + QStringLiteral("/Bench.bax"));
        LoescheFehler();
        desc = fixtureDescriptor(QStringLiteral("Bench"), 9500, 1, 76);
        werk = openFixturePassWork(dir.path(), &desc, false);
        werk->MBax();

        const int anzahl = smoke ? 100 : 1000;
        // A linear congruential generator with a fixed start, so every run draws the same
        // references. The product wraps at 32 bits, and the shift drops the low bits, which repeat
        // soonest. From 7 the first state is 1025555898, shifted 4006077, which gives index 25021
        // among 31102 verses; n must not be 0.
        uint32_t s = 7;
        auto zufall = [&s](size_t n) {
            s = s * 1664525u + 1013904223u;
            return size_t((s >> 8) % n);
        };
        auto einzel = [&](const FixtureVerse &v) {
            return QStringLiteral("%1 %2,%3").arg(StandardBuchKurzname(v.B)).arg(v.K).arg(v.V);
        };
        int versuche = 0;
        // The limit of ten tries per wanted reference ends the loop even if the parser turns many
        // down; the list is then shorter.
        while (int(angaben.size()) < anzahl && versuche++ < anzahl * 10) {
            const FixtureVerse &v = verses[zufall(verses.size())];
            QString text;
            // The kind follows the number of accepted texts, not of tries, so a rejected kind is
            // drawn again and 1000 references split into 334, 333 and 333.
            switch (angaben.size() % 3) {
            case 0:
                text = einzel(v);
                break;
            case 1:
                text = einzel(v) + QStringLiteral("-") + QString::number(v.V + 1);
                break;
            default: {
                const FixtureVerse &w = verses[zufall(verses.size())];
                const FixtureVerse &x = verses[zufall(verses.size())];
                text = einzel(v) + QStringLiteral("; ") + einzel(w) + QStringLiteral("-")
                       + QString::number(w.V + 1) + QStringLiteral("; ") + StandardBuchKurzname(x.B)
                       + QLatin1Char(' ') + QString::number(x.K);
            }
            }
            QByteArray a = text.toLatin1();
            // The parser works on a copy, so the text that is kept stays as it was built.
            QByteArray probe = a;
            TStelle def = TStelle::Create(1, 1, 1, 1);
            TOperatorenStellenListe sl;
            // Cleared before each try, so that HoleFehler below speaks of this text alone.
            LoescheFehler();
            werk->AnsiStAngabe2Liste(probe, def, 0, sl);
            if (HoleFehler() == 0)
                angaben.push_back(a);
        }
        LoescheFehler();
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void BM_ParseMixedReferences(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        for (const QByteArray &a : s.angaben) {
            QByteArray text = a;
            // Default passage and result list start afresh for each text, so no reference depends
            // on the one before it.
            TStelle def = TStelle::Create(1, 1, 1, 1);
            TOperatorenStellenListe sl;
            s.werk->AnsiStAngabe2Liste(text, def, 0, sl);
            benchmark::DoNotOptimize(sl.Count());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.angaben.size()));
    state.counters["references"] = double(s.angaben.size());
}
BENCHMARK(BM_ParseMixedReferences)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
