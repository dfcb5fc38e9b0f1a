// Making one new puzzle of each rating, plain and cross, from a generator seeded once: each
// iteration is one puzzle. Puzzles differ much in cost (rating 2 often needs several full
// grids), so the counters give the median and the 90th percentile of the single puzzles'
// wall times, and the mean number of grids dug per puzzle.
#include "board/generator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace ravelo;

namespace {

void BM_Generate(benchmark::State& state) {
    const auto rating = static_cast<TRating>(state.range(0));
    const bool cross = state.range(1) != 0;
    TPuzzleGenerator generator(12345);
    std::vector<double> millis;
    long grids = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto made = generator.Generate(cross, rating);
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!made) {
            state.SkipWithError("no puzzle of the rating within the attempts");
            break;
        }
        grids += made->Attempts;
        benchmark::DoNotOptimize(made->Digits);
    }
    if (millis.empty()) return;
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p90_ms"] = millis[millis.size() * 9 / 10];
    state.counters["grids"] = static_cast<double>(grids) / static_cast<double>(millis.size());
    state.SetLabel(cross ? "cross" : "plain");
}

} // namespace

BENCHMARK(BM_Generate)
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->ArgNames({"rating", "cross"})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
