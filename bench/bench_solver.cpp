// The exact solver proving uniqueness (counting to 2) over every puzzle file of the corpus,
// beside the headless analysis run of the same puzzles, so the two read side by side. Each
// iteration handles one puzzle, the file's puzzles taken in turn; the counter median_us is the
// median over the puzzles of each puzzle's median wall time over ten rounds, as in
// bench_engine.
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
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
