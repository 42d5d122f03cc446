// Laying out a song: column room, line breaks, systems, verses and the note
// geometry, on the fixed-width surface so that only the layout is timed.
#include "songs/ui/notation_font.h"
#include "songs/ui/painter_surface.h"
#include "tests/songs/layout_fixture.h"

#include "bench/songs/song_bench_main.h"
#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace layout_fixture;

namespace {

bool smoke() { return std::getenv("VESK_BENCH_SMOKE") != nullptr; }

void layoutOf(benchmark::State &state, int bars, int verses, bool chords)
{
    auto song = hymn(bars, verses, chords);
    TDimensions dims;
    dims.InitDimensions(false);
    dims.HoeheFix = false;
    dims.MasseBerechnen();
    for (int n = 1; n <= kLiedSchriften; ++n)
        dims.LiedSchrift[n].IstEin = true;
    song->Titel = "Lobe den Herren, den m\xE4"
                  "chtigen K\xF6nig der Ehren";
    Layout l;
    for (auto _ : state) {
        l.run(*song, dims);
        benchmark::DoNotOptimize(dims.YSize);
    }
    state.counters["height"] = dims.YSize;
}

// A four-verse hymn with chords, twelve bars, on one A4 page.
void BM_HymnWithChords(benchmark::State &state) { layoutOf(state, smoke() ? 4 : 12, 4, true); }
BENCHMARK(BM_HymnWithChords)->Unit(benchmark::kMicrosecond);

// A score of 200 bars with one verse.
void BM_TwoHundredBars(benchmark::State &state) { layoutOf(state, smoke() ? 8 : 200, 1, false); }
BENCHMARK(BM_TwoHundredBars)->Unit(benchmark::kMicrosecond);

// Growth with the bars: the counters show the time per bar stays flat.
void BM_Bars(benchmark::State &state)
{
    layoutOf(state, int(state.range(0)), 1, false);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Bars)->Arg(50)->Arg(100)->Arg(200)->Complexity()->Unit(benchmark::kMicrosecond);

// The hymn measured with the notation and text fonts themselves.
void BM_HymnWithRealFonts(benchmark::State &state)
{
    auto song = hymn(smoke() ? 4 : 12, 4, true);
    TDimensions dims;
    dims.InitDimensions(false);
    dims.HoeheFix = false;
    for (int n = 1; n <= kLiedSchriften; ++n)
        dims.LiedSchrift[n].IstEin = true;
    PainterSurface surface(nullptr);
    TLiededitDraw calc;
    for (auto _ : state) {
        calc.Calc(&surface, &dims, song.get());
        benchmark::DoNotOptimize(dims.YSize);
    }
    state.counters["height"] = dims.YSize;
}
BENCHMARK(BM_HymnWithRealFonts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return songBenchMain(argc, argv); }
