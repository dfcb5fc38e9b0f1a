#pragma once
// The puzzle files of the shared corpus (tests/support/puzzlecorpus.h) for the benchmarks, and the
// median they report.
#include "board/puzzleline.h"
#include "puzzlecorpus.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <time.h>
#include <vector>

namespace ravelo {

struct TPuzzleFile {
    std::string Name;
    bool Cross = false;
    std::vector<TPuzzleLine> Puzzles;
};

// Every file that has puzzles; a missing or empty file is left out (the caller says so).
inline std::vector<TPuzzleFile> LoadCorpus() {
    const TCorpus corpus = SharedCorpus();
    std::vector<TPuzzleFile> files;
    for (const TPuzzleKind& kind : kPuzzleKinds) {
        std::vector<std::string> lines;
        try {
            lines = corpus.Lines(std::string(kind.Name) + ".txt");
        } catch (const std::runtime_error&) {
            continue;
        }
        TPuzzleFile file{kind.Name, kind.Cross, {}};
        std::string error;
        TPuzzleLine puzzle;
        for (const std::string& line : lines)
            if (TPuzzleLine::Parse(line, puzzle, error) == TPuzzleLine::TKind::Puzzle)
                file.Puzzles.push_back(puzzle);
        if (!file.Puzzles.empty()) files.push_back(std::move(file));
    }
    return files;
}

inline double Median(std::vector<double>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

inline double WallMicros() {
    return std::chrono::duration<double, std::micro>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processor time of the calling thread: for the A/B comparisons, where another process on the
// machine should count against neither side.
inline double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The value below which a share q (0-1) of the values lie.
inline double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

// Times each puzzle on its own while the file's puzzles are taken in turn (so nothing stays
// warm from a repeat of the same puzzle), ten rounds over the file; each puzzle's time is the
// median of its rounds, and the result the median over the puzzles. handle(i) does puzzle i.
template <class THandle>
double MedianPerPuzzleMicros(std::size_t puzzles, THandle handle, double (*clock)() = WallMicros) {
    constexpr int kRounds = 10;
    std::vector<std::vector<double>> rounds(puzzles);
    for (int k = 0; k < kRounds; ++k) {
        for (std::size_t i = 0; i < puzzles; ++i) {
            const double start = clock();
            handle(i);
            rounds[i].push_back(clock() - start);
        }
    }
    std::vector<double> times;
    for (std::vector<double>& r : rounds) times.push_back(Median(r));
    return Median(times);
}

} // namespace ravelo
