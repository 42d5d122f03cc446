// Fetching and laying out display text: the whole of Psalm 119 (176
// verses), and one screen of a search result with 500 hits, with
// fixed-width metrics.

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "bibhandler/display/display_model.h"

#include "core/font_registry.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Times two paths of the display code over one synthetic Bible: stepping line by line through a
// long chapter, and laying out one screen of a long hit list. Both benchmarks share a lazily built
// Setup, which writes the work to a temporary folder, loads it into the global handler and
// supplies fixed-width fonts. Each then wraps its passages in a result, hands that to a display
// object and times only the loop that follows. If loading failed, both skip with an error; main
// releases the Setup after the run.
class FesteBreite : public IFontCanvas {
public:
    void SetFont(const TFont &) override {}
    TTextMetrics GetTextMetrics() override { return {16, 12, 8}; }
    int32_t CharWidth(char16_t c) override { return c == u' ' ? 4 : 8; }
    int32_t TextWidth(const QString &T) override { return int32_t(T.size()) * 8; }
};

// Psalms 1-150: Psalm 119 with 176 verses, the others with 20.
std::vector<FixtureVerse> psalmen()
{
    // 149 psalms of 20 verses and one of 176 give 3156 entries. Chapter and verse numbers stay
    // below 256, so the casts to uint8_t lose nothing. Book 19 must match the book number in the
    // passages the benchmarks ask for.
    std::vector<FixtureVerse> v;
    for (int k = 1; k <= 150; ++k) {
        const int n = k == 119 ? 176 : 20;
        for (int vers = 1; vers <= n; ++vers)
            v.push_back({19, uint8_t(k), uint8_t(vers),
                         QStringLiteral(
                             "Wohl denen, die ohne Tadel leben, die im Gesetz des HERRN wandeln! "
                             "Wohl denen, die sich an seine Mahnungen halten, Psalm %1 Vers %2.")
                             .arg(k)
                             .arg(vers)});
    }
    return v;
}

// The order of the members matters: fonts holds a pointer to canvas and is declared after it, so
// it is destroyed first. dir outlives the handler, because the destructor body runs before any
// member goes.
struct Setup {
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;
    FesteBreite canvas;
    TMyFonts fonts;
    bool ok = false;

    Setup()
    {
        const auto verse = psalmen();
        pfade[size_t(exExe)] = dir.path() + "/programm";
        pfade[size_t(exData)] = dir.path() + "/kompdata";
        // The same verses are built twice, as "referenz" in the program folder and as "Bibel57"
        // below the data folder. The second build is left out if the first fails.
        ok = baue(pfade[size_t(exExe)], QStringLiteral("referenz"), verse)
             && baue(pfade[size_t(exData)] + "/bibel57", QStringLiteral("Bibel57"), verse);
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        // The classes and the fixture Bible are registered before WerkeLaden, which has to find
        // them when it loads "Bibel57".
        RegistriereBibelKlassen();
        registriereFixtureBibel(QStringLiteral("Bibel57"));
        fonts.SetCanvas(&canvas);
        if (ok)
            WerkeLaden({QStringLiteral("Bibel57=%")}, pfade, &orders, true);
        LoescheFehler();
        // The outcome of loading is judged by its effect: the handler must exist and give number
        // 57 for 1, the number in the name of the fixture work.
        ok = ok && GlobalBibHandler && GlobalBibHandler->BibNrAnhandUebers(1) == 57;
    }
    ~Setup() { DoneBibHandler(); }

    static bool baue(const QString &ordner, const QString &kompname,
                     const std::vector<FixtureVerse> &verse)
    {
        QDir().mkpath(ordner);
        FixtureWork w;
        QString fehler;
        if (!buildFixtureWork(ordner, kompname, QStringLiteral("Bench"), verse, w, &fehler)) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
            return false;
        }
        return true;
    }
};

// Freed from main, not at exit: the handler reports through the per-thread
// last error, which is gone by the time static destructors run.
std::unique_ptr<Setup> gSetup;

// Built on the first call and then reused, since the library may call a benchmark function several
// times while it settles on an iteration count. A run that executes neither benchmark builds
// nothing.
Setup &setup()
{
    if (!gSetup)
        gSetup = std::make_unique<Setup>();
    return *gSetup;
}

// Wraps ranges in a result that takes over the list. Range mode is set before the first range goes
// in; a single verse is passed as a range whose two ends are equal.
std::shared_ptr<IErgebnis> ergebnis(const std::vector<TStellenBereich> &Bereiche)
{
    auto e = NeuesErgebnis(0);
    auto l = std::make_unique<TOperatorenStellenListe>();
    l->SetModeBereich(true);
    for (const auto &b : Bereiche)
        l->PutLastBereich(b);
    l->SetSLSorted(true);
    e->SetListe(std::move(l));
    return e;
}

TStil vorlage()
{
    TStil s;
    s.Arten = 0x1FF;
    s.Vers = kVersStelle | kVersListOnly | kVersLinie;
    return s;
}

void BM_Psalm119FetchAndLayout(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ok) {
        state.SkipWithError("no fixture");
        return;
    }
    auto a = std::make_unique<TAnzObj>();
    a->SetFonts(&s.fonts);
    a->SetStil(vorlage());
    a->TakeList(*ergebnis({{TStelle::Create(1, 19, 119, 1), TStelle::Create(1, 19, 119, 176)}}));
    // With letters 8 wide, a line of 600 has room for 75 of them.
    a->Textbreite = 600;
    int zeilen = 0;
    for (auto _ : state) {
        a->DrawInitSettings();
        zeilen = 0;
        // Until the line after the chapter's last verse: the end of the text
        // starts as a passage of its own on the same verse.
        bool letzterVers = false;
        // The bound ends the loop even if the end of the chapter is never recognised; a "lines"
        // counter of 5000 therefore means that the end was missed.
        while (zeilen < 5000) {
            a->LineCalc();
            if (a->AktZ.Stelle.V == 176 && a->AktZ.NrASt == 0) {
                // Leaving here comes before the increment, so the line that starts the end of the
                // text is not counted.
                if (letzterVers)
                    break;
                letzterVers = true;
            }
            a->LineToNext();
            ++zeilen;
        }
        LoescheFehler();
        benchmark::DoNotOptimize(a->AktZ);
    }
    state.counters["lines"] = zeilen;
}
BENCHMARK(BM_Psalm119FetchAndLayout)->Unit(benchmark::kMillisecond);

void BM_ScreenOf500Hits(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ok) {
        state.SkipWithError("no fixture");
        return;
    }
    std::vector<TStellenBereich> treffer;
    for (int i = 0; i < 500; ++i) {
        // The step of 7 shares no factor with 150, so the hits jump through all psalms: i = 1
        // gives psalm 8 verse 2, i = 22 gives psalm 5 verse 3. Verses stay within 1 to 20, which
        // every psalm has. The pairs repeat after 300 hits, so i = 300 is psalm 1 verse 1 again.
        const TStelle st = TStelle::Create(1, 19, uint8_t(1 + (i * 7) % 150), uint8_t(1 + i % 20));
        treffer.push_back({st, st});
    }
    auto erg = ergebnis(treffer);
    erg->GetListe()->Bereinigen();
    auto a = std::make_unique<TAnzObj>();
    a->SetFonts(&s.fonts);
    a->SetStil(vorlage());
    a->TakeList(*erg);
    a->Textbreite = 600;
    int n = 0;
    for (auto _ : state) {
        n = a->Layout(TPoint{255, 50});
        benchmark::DoNotOptimize(a->ZInfo);
    }
    state.counters["lines"] = n;
}
BENCHMARK(BM_ScreenOf500Hits)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of using BENCHMARK_MAIN, because the Setup has to be released before main
// returns. The early return on unknown arguments comes before any benchmark has run, so there is
// nothing to release yet.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gSetup.reset();
    return 0;
}
