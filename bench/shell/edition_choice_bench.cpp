// The edition choice of 50 loaded works: the structure lines (a group of
// ten and forty editions at the top) reconciled with the works, the ribbon
// combo and translation order 1 filled, and the edition chosen.
#include "bench/widget_bench_main.h"
#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/translation_order.h"
#include "core/vocabulary/work_catalogue.h"
#include "shell/ui/edition_choice.h"
#include "tests/support/fixture_works.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Times how the edition choice takes over the structure lines of fifty works and then selects an
// entry. Werke builds small works into a temporary directory, loads them through one handler and
// notes their Bible numbers in slot order; BM_Textauswahl turns the numbers into lines and hands
// them to the manager with a combo box and a Reihenfolge. The catalogue and the error state are
// shared beyond this fixture, so descriptors are changed before the handler loads them and errors
// are cleared after each load.
constexpr int kWerke = 50;

// A small translation order of its own.
class Reihenfolge : public IReihenfolge {
public:
    int32_t GetItems(int I) const override { return l.at(I); }
    void SetItems(int I, int32_t V) override { l[size_t(I)] = V; }
    int Count() const override { return int(l.size()); }
    void Clear() override { l.clear(); }
    int IndexOf(int32_t B) const override
    {
        const auto it = std::find(l.begin(), l.end(), B);
        return it == l.end() ? -1 : int(it - l.begin());
    }
    void Delete(int I) override { l.erase(l.begin() + I); }
    int Add(int32_t B) override
    {
        l.push_back(B);
        return int(l.size()) - 1;
    }
    std::vector<int32_t> l;
};

// Fifty fixture works of the catalogue's Bible numbers, each a few verses.
struct Werke {
    QTemporaryDir dir;
    TBibHandler *h = nullptr;
    std::vector<int32_t> nummern;
    int kandidaten = 0;

    Werke()
    {
        TBibPfade pfade;
        pfade[size_t(5)] = dir.path();
        const std::vector<FixtureVerse> verse = syntheticBible(40);
        std::vector<int32_t> kandidaten;
        for (int i = 1;
             i <= GlobalDescHandler->DescAnzahl() && int(kandidaten.size()) < kWerke + 20; ++i) {
            TBibDesc *d = GlobalDescHandler->HoleBibDesc(i);
            // Passes over unusable descriptors and numbers already built. A number whose build
            // failed is not in the list, so a later descriptor with the same number may still be
            // tried.
            if (!d || d->BibNr <= 0 || d->Kompname.isEmpty()
                || std::find(kandidaten.begin(), kandidaten.end(), d->BibNr) != kandidaten.end())
                continue;
            GlobalDescHandler->BibDescInData(i);
            d = GlobalDescHandler->HoleBibDesc(i);
            d->BawAnz = 0;
            registriereFixtureBibel(d->Kompname);
            if (buildFixtureWorks(dir.path(), d->Kompname, verse, *d))
                kandidaten.push_back(d->BibNr);
        }
        // The local list hides the member of the same name, hence this->; the member keeps just
        // the count for the skip message.
        this->kandidaten = int(kandidaten.size());
        h = InitBibHandler(false, false, nullptr);
        // Some kinds of the catalogue need files of their own: the others stand in.
        for (size_t i = 0; i < kandidaten.size() && int(h->AnzBib()) < kWerke; ++i) {
            h->CreateOne(kandidaten[i], TBibPfadeIndex(5), pfade);
            LoescheFehler();
        }
        h->CreateAbschluss(false);
        LoescheFehler();
        for (int u = 1; u <= int(h->AnzBib()); ++u)
            nummern.push_back(h->BibNrAnhandUebers(uint8_t(u)));
    }
};

void BM_Textauswahl(benchmark::State &state)
{
    // Built on the first call and kept, because the framework may call this function several times
    // while it looks for an iteration count.
    static Werke *w = new Werke;
    if (int(w->h->AnzBib()) < kWerke) {
        const std::string grund = "fewer than 50 works loaded: " + std::to_string(w->h->AnzBib())
                                  + " of " + std::to_string(w->kandidaten);
        state.SkipWithError(grund.c_str());
        return;
    }
    QStringList zeilen{QStringLiteral("0,K,1,\"Urtexte\"")};
    // Index 9 still gives "1,T,number" inside the group, index 10 the first "0,T,number" at the
    // top level.
    for (size_t i = 0; i < w->nummern.size(); ++i)
        zeilen << QStringLiteral("%1,T,%2").arg(i < 10 ? 1 : 0).arg(w->nummern[i]);
    TTaAuswahlMgrDx m;
    QComboBox combo;
    Reihenfolge r;
    for (auto _ : state) {
        // Manager, combo and order outlive the pass, so from the second pass on this call meets
        // what the one before left in them.
        m.DatenUebernehmen(&combo, &r, zeilen);
        m.SetIndex(&combo, 0);
        benchmark::DoNotOptimize(m.AktU);
    }
    state.counters["works"] = double(w->h->AnzBib());
    state.counters["items"] = combo.count();
}

BENCHMARK(BM_Textauswahl)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return widgetBenchMain(argc, argv); }
