// The headless analysis run and Check over every puzzle file of the corpus. Each benchmark
// iteration handles one puzzle (the file's puzzles taken in turn), reusing one board: clear,
// type the givens, run; the time per iteration is so the mean per puzzle. "Type" measures the
// clearing and typing alone. The counter median_us is the median per puzzle (see benchcorpus.h). On
// a busy machine compare the CPU column (processor time of the mean puzzle) with the wall times.
#include "benchcorpus.h"
#include "board/analysis.h"
#include "board/puzzleline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace ravelo;

namespace {

enum class TCommand { Type, Run, Check };

void Handle(TNumMatrix& board, TAnalysisRun& run, const TPuzzleFile& file, const TPuzzleLine& p,
            TCommand command) {
    board.ClearAll();
    board.Cross = file.Cross;
    p.TypeInto(board);
    if (command == TCommand::Run)
        run.Execute(board);
    else if (command == TCommand::Check)
        Check(board);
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
    // Without puzzles the benchmark would report nothing and look like a success.
    if (Corpus().size() != 7) {
        std::fprintf(stderr, "bench_engine: puzzle files missing or empty in %s\n",
                     RAVELO_PUZZLES_DIR);
        std::exit(2);
    }
    for (const TPuzzleFile& file : Corpus()) {
        benchmark::RegisterBenchmark(("Type/" + file.Name).c_str(), Bench, &file, TCommand::Type)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Run/" + file.Name).c_str(), Bench, &file, TCommand::Run)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Check/" + file.Name).c_str(), Bench, &file, TCommand::Check)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
