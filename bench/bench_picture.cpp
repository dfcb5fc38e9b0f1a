// Reading a puzzle from a full-screen screenshot: a 1920x1080 desktop of text, buttons and a
// smaller grid around the grid to read, at two cell sizes, with the candidates of a game in
// progress and with compression speckle; and the same desktop with no grid at all, which every
// pass of the grid finder searches in vain. One iteration is one whole read.
#include "picture/puzzlepicture.h"
#include "picturepainter.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

constexpr const char* kScreenPuzzle =
    "..3.2.6..9..3.5..1..18.64....81.29..7.......8..67.82....26.95..8..2.3..9..5.1.3..";

TGridStyle Style(int cell, bool candidates) {
    TGridStyle s;
    s.Cell = cell;
    s.Shade = 225;
    s.Candidates = candidates;
    return s;
}

TGrayPicture Screenshot(int cell, bool candidates, bool rough, bool grids = true) {
    TPicturePainter p(1920, 1080, 236);
    const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans.ttf"));
    p.Fill(0, 0, 1920, 40, 60);
    for (int i = 0; i < 400; ++i)
        p.Glyph(font.Draw(char32_t("Ravelo 123456789 menu"[i % 21]), 12 + i % 3 * 4),
                20 + i * 37 % 1880, 60 + i * 53 % 1000, i % 5 ? 30 : 240);
    for (int i = 0; i < 12; ++i) p.Fill(1300 + i % 3 * 200, 100 + i / 3 * 80, 160, 36, 200);
    if (grids) {
        DrawGrid(p, 1400, 500, std::string(81, '.').replace(4, 1, "5"), Style(cell / 2, false));
        DrawGrid(p, 120, 80, kScreenPuzzle, Style(cell, candidates));
    }
    if (rough) p.Roughen(8, 3);
    return p.Picture;
}

void Read(benchmark::State& state, int cell, bool candidates, bool rough) {
    const TGrayPicture picture = Screenshot(cell, candidates, rough);
    if (!ReadPuzzlePicture(picture).Found) throw std::logic_error("the screenshot does not read");
    for (auto _ : state) benchmark::DoNotOptimize(ReadPuzzlePicture(picture));
}

void NoGrid(benchmark::State& state) {
    const TGrayPicture picture = Screenshot(100, false, false, false);
    if (ReadPuzzlePicture(picture).Found) throw std::logic_error("a grid where there is none");
    for (auto _ : state) benchmark::DoNotOptimize(ReadPuzzlePicture(picture));
}

} // namespace

BENCHMARK_CAPTURE(Read, cells_100, 100, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, cells_40_candidates, 40, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, cells_100_speckled, 100, false, true)->Unit(benchmark::kMillisecond);

BENCHMARK(NoGrid)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
