// Word and mask queries against the word index of a Bible-sized work (66
// books, 31,102 verses made by the fixture builder, the index by the test
// index writer with bit-packed lists): a rare word, a word in more than
// 25,000 verses and a prefix mask.
#include "tests/support/baw_test_writer.h"
#include "tests/support/fixture_work.h"
#include "textengine/wordindex/concordance_query.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// Times concordance queries of different breadth on one index file. The constructor builds and
// opens a work, collects its words with their passages, adjusts that collection, writes it out as
// an index and opens a concordance on it. The benchmarks differ only in the query they pass to
// abfrage, which runs it through the shared concordance. An early return in the constructor leaves
// ok false, and abfrage then skips.
struct Index {
    QTemporaryDir dir;
    FixtureWork fixture;
    TBibDesc desc;
    std::unique_ptr<FixtureTextWork> werk;
    // Declared after werk, whose raw pointer it receives: members are destroyed in reverse order,
    // so the concordance goes before the work.
    std::unique_ptr<TKonkordanz> konk;
    QByteArray selten;
    size_t haeufigVerse = 0;
    bool ok = false;

    Index()
    {
        const bool smoke = std::getenv("VESK_BENCH_SMOKE") != nullptr;
        const std::vector<FixtureVerse> verse = syntheticBible(smoke ? 1500 : 31102);
        QString error;
        if (!dir.isValid()
            || !buildFixtureWork(dir.path(), QStringLiteral("Synth"),
                                 QStringLiteral("Dateiname=Synth.evt"), verse, fixture, &error))
            return;
        desc = fixtureDescriptor(QStringLiteral("Synth"), 9100, 1, 76);
        werk = openFixtureWork(dir.path(), &desc);
        std::vector<TStelle> st;
        for (const FixtureVerse &v : verse)
            st.push_back(TStelle::Create(0, v.B, v.K, v.V));
        auto woerter = sammleIndexWoerter(*werk, st);
        // "UND" stands in five of six verses.
        std::vector<TStelle> &und = woerter["UND"];
        und.clear();
        // Leaves out positions 5, 11, 17 and so on; of 31102 verses 5183 drop out and 25919
        // remain, in their original order.
        for (size_t i = 0; i < st.size(); ++i)
            if (i % 6 != 5)
                und.push_back(st[i]);
        haeufigVerse = und.size();
        // Takes the first word that stands in a single passage. If there is none, selten stays
        // empty and ok becomes false below.
        for (const auto &[w, l] : woerter) {
            if (l.size() == 1) {
                selten = w;
                break;
            }
        }
        BawTestOptionen opt;
        opt.flags = 0x0004;
        const QString datei = dir.path() + QStringLiteral("/Synth.baw");
        if (!schreibeBawTestDatei(datei, alsTestWoerter(woerter, BawTestWort::Liste::Gepackt), opt,
                                  werk->MBax(), &error))
            return;
        konk = std::make_unique<TKonkordanz>(datei, false, werk.get(), false, false);
        ok = HoleFehler() == 0 && !selten.isEmpty();
    }
};

Index &index()
{
    static Index i;
    return i;
}

void abfrage(benchmark::State &state, const QByteArray &query)
{
    Index &i = index();
    if (!i.ok) {
        state.SkipWithError("index not built");
        return;
    }
    // One result object serves all passes, and the counters after the loop read what the last pass
    // left in it.
    auto erg = NeuesErgebnisStd();
    for (auto _ : state) {
        i.konk->AltAngabe2Liste(query, 1, erg, true);
        if (HoleFehler() != 0) {
            state.SkipWithError("query failed");
            return;
        }
        benchmark::DoNotOptimize(erg->GetListe()->Count());
    }
    state.counters["verses"] = double(erg->GetListe()->Count());
    state.counters["words"] = double(erg->GetWoerter()->Count());
}

// The argument is evaluated before abfrage starts, so a first build of the index happens here,
// ahead of the timed loop.
void BM_RareWord(benchmark::State &state) { abfrage(state, index().selten); }
BENCHMARK(BM_RareWord)->Unit(benchmark::kMicrosecond);

void BM_FrequentWord(benchmark::State &state) { abfrage(state, "UND"); }
BENCHMARK(BM_FrequentWord)->Unit(benchmark::kMicrosecond);

void BM_PrefixMask(benchmark::State &state) { abfrage(state, "HERR*"); }
BENCHMARK(BM_PrefixMask)->Unit(benchmark::kMicrosecond);

// With the star in front there is no fixed beginning by which a sorted word list could be
// narrowed, unlike "HERR*".
void BM_WholeIndexMask(benchmark::State &state) { abfrage(state, "*LICH"); }
BENCHMARK(BM_WholeIndexMask)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
