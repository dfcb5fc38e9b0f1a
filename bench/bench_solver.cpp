// The exact solver proving uniqueness (counting to 2) over every puzzle file of the corpus,
// beside the headless analysis run of the same puzzles, so the two read side by side. Each
// iteration handles one puzzle, the file's puzzles taken in turn; the counter median_us is the
// median over the puzzles of each puzzle's median wall time over ten rounds, as in
// bench_engine.
//
// AB/<file> times today's solver against the frozen baseline (bench/baseline) in the same
// process: each iteration is one round of the whole file with each, by thread processor time,
// which one goes first alternating between rounds. The counters: ratio, the median over the
// rounds of today's time over the baseline's, with ratio_lo and ratio_hi its 10th and 90th
// percentiles; base_us and new_us, the median round's time per puzzle. The two must agree on
// every puzzle first.
#include "baseline/solver.h"
#include "benchcorpus.h"
#include "board/analysis.h"
#include "board/puzzleline.h"
#include "board/solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace ravelo;

namespace {

enum class TCommand { Count, Run };

void Handle(TNumMatrix& board, TAnalysisRun& run, const TPuzzleFile& file, const TPuzzleLine& p,
            TCommand command) {
    if (command == TCommand::Count) {
        benchmark::DoNotOptimize(SolveDigits(p.Digits, file.Cross, 2));
        return;
    }
    board.ClearAll();
    board.Cross = file.Cross;
    p.TypeInto(board);
    run.Execute(board);
    benchmark::DoNotOptimize(board.Cells());
}

void Bench(benchmark::State& state, const TPuzzleFile* file, TCommand command) {
    TNumMatrix board;
    TAnalysisRun run;
    size_t next = 0;
    for (auto _ : state) {
        Handle(board, run, *file, file->Puzzles[next], command);
        if (++next == file->Puzzles.size()) next = 0;
    }
    state.counters["median_us"] = MedianPerPuzzleMicros(file->Puzzles.size(), [&](size_t i) {
        Handle(board, run, *file, file->Puzzles[i], command);
    });
}

void AB(benchmark::State& state, const TPuzzleFile* file) {
    for (const TPuzzleLine& p : file->Puzzles) {
        const TSolveResult a = baseline::SolveDigits(p.Digits, file->Cross, 2);
        const TSolveResult b = SolveDigits(p.Digits, file->Cross, 2);
        if (a.Count != b.Count || a.Solution != b.Solution) {
            state.SkipWithError("the solvers disagree");
            return;
        }
    }
    const auto pass = [&](bool today) {
        const double start = ThreadCpuMicros();
        for (const TPuzzleLine& p : file->Puzzles)
            benchmark::DoNotOptimize(today ? SolveDigits(p.Digits, file->Cross, 2)
                                           : baseline::SolveDigits(p.Digits, file->Cross, 2));
        return ThreadCpuMicros() - start;
    };
    std::vector<double> ratios, base, today;
    for (auto _ : state) {
        const bool todayFirst = ratios.size() % 2 != 0;
        const double first = pass(todayFirst), second = pass(!todayFirst);
        base.push_back(todayFirst ? second : first);
        today.push_back(todayFirst ? first : second);
        ratios.push_back(today.back() / base.back());
    }
    const double n = static_cast<double>(file->Puzzles.size());
    state.counters["ratio"] = Quantile(ratios, 0.5);
    state.counters["ratio_lo"] = Quantile(ratios, 0.1);
    state.counters["ratio_hi"] = Quantile(ratios, 0.9);
    state.counters["base_us"] = Quantile(base, 0.5) / n;
    state.counters["new_us"] = Quantile(today, 0.5) / n;
}

const std::vector<TPuzzleFile>& Corpus() {
    static const std::vector<TPuzzleFile> corpus = LoadCorpus();
    return corpus;
}

const bool kRegistered = [] {
    for (const TPuzzleFile& file : Corpus()) {
        benchmark::RegisterBenchmark(("Count/" + file.Name).c_str(), Bench, &file, TCommand::Count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Run/" + file.Name).c_str(), Bench, &file, TCommand::Run)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("AB/" + file.Name).c_str(), AB, &file)
            ->Iterations(41)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
