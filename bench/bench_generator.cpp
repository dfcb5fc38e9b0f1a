// Making one new puzzle of each rating, plain and cross, from a generator seeded once: each
// iteration is one puzzle. Puzzles differ much in cost (rating 2 often needs several full
// grids), so the counters give the median and the 90th percentile of the single puzzles'
// wall times, and the mean number of grids dug per puzzle.
//
// AB makes the same puzzles' worth with today's generator and the frozen baseline
// (bench/baseline), one puzzle of each in turn, which goes first alternating, timed by thread
// processor time. Counters: base_ms and new_ms, the medians of single puzzles; ratio, new_ms over
// base_ms; ratio_lo, ratio_hi, the least and greatest ratio of the total times over blocks of
// 20 puzzles each; base_grids and new_grids, the grids dug per puzzle.
#include "baseline/generator.h"
#include "benchcorpus.h"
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

void BM_AB(benchmark::State& state) {
    const auto rating = static_cast<TRating>(state.range(0));
    const bool cross = state.range(1) != 0;
    baseline::TPuzzleGenerator base(12345);
    TPuzzleGenerator today(12345);
    std::vector<double> baseMs, newMs;
    long baseGrids = 0, newGrids = 0;
    const auto time = [](auto& generator, bool cross, TRating rating, std::vector<double>& ms,
                         long& grids) {
        const double start = ThreadCpuMicros();
        const auto made = generator.Generate(cross, rating);
        ms.push_back((ThreadCpuMicros() - start) / 1000);
        if (made) grids += made->Attempts;
        return made.has_value();
    };
    for (auto _ : state) {
        const bool todayFirst = newMs.size() % 2 != 0;
        bool made = todayFirst ? time(today, cross, rating, newMs, newGrids) : true;
        made &= time(base, cross, rating, baseMs, baseGrids);
        if (!todayFirst) made &= time(today, cross, rating, newMs, newGrids);
        if (!made) {
            state.SkipWithError("no puzzle of the rating within the attempts");
            return;
        }
    }
    std::vector<double> blocks;
    for (size_t k = 0; k + 20 <= newMs.size(); k += 20) {
        double a = 0, b = 0;
        for (size_t i = k; i < k + 20; ++i) {
            a += baseMs[i];
            b += newMs[i];
        }
        blocks.push_back(b / a);
    }
    const double n = static_cast<double>(newMs.size());
    state.counters["base_ms"] = Quantile(baseMs, 0.5);
    state.counters["new_ms"] = Quantile(newMs, 0.5);
    state.counters["ratio"] = Quantile(newMs, 0.5) / Quantile(baseMs, 0.5);
    state.counters["ratio_lo"] = Quantile(blocks, 0);
    state.counters["ratio_hi"] = Quantile(blocks, 1);
    state.counters["base_grids"] = static_cast<double>(baseGrids) / n;
    state.counters["new_grids"] = static_cast<double>(newGrids) / n;
    state.SetLabel(cross ? "cross" : "plain");
}

} // namespace

BENCHMARK(BM_AB)
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->ArgNames({"rating", "cross"})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Generate)
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->ArgNames({"rating", "cross"})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
