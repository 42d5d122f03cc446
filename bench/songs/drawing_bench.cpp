// Drawing a laid-out page of a four-verse hymn with chords: on the
// recording surface (the drawing alone) and through QPainter onto an image
// with the notation and text fonts.
#include "tests/songs/page_image.h"

#include "bench/songs/song_bench_main.h"
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

int bars() { return std::getenv("VESK_BENCH_SMOKE") ? 4 : 12; }

void BM_DrawHymnPageRecorded(benchmark::State &state)
{
    auto song = page_image::hymnWithChords(bars());
    TDimensions dims = page_image::pageDimensions();
    RecordingSurface surface;
    TLiededitDraw draw;
    draw.Calc(&surface, &dims, song.get());
    for (auto _ : state) {
        surface.calls.clear();
        draw.Draw(&surface, &dims, song.get());
        benchmark::DoNotOptimize(surface.calls.data());
    }
    state.counters["primitives"] = double(surface.calls.size());
}
BENCHMARK(BM_DrawHymnPageRecorded)->Unit(benchmark::kMicrosecond);

void BM_DrawHymnPagePainted(benchmark::State &state)
{
    auto song = page_image::hymnWithChords(bars());
    TDimensions dims = page_image::pageDimensions();
    TLiededitDraw draw;
    QImage img = page_image::renderPage(*song, dims, draw, 1200);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(1200.0 / dims.XSize, 1200.0 / dims.XSize);
        PainterSurface surface(&p);
        draw.Draw(&surface, &dims, song.get());
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_DrawHymnPagePainted)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return songBenchMain(argc, argv); }
