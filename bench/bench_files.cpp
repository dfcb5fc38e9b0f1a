// Opening and writing a full quiz book: every key from 0 to 999-15, each quiz a whole board
// (the longest cell text: 81 fixed cells) and a names text of four entries.
#include "files/quizlist.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ravelo;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Given digits from the puzzle, the rest of the solution as deduced digits.
std::string BoardText(const std::string& puzzle, const std::string& solution) {
    std::array<uint16_t, 81> cells{};
    for (size_t i = 0; i < 81; ++i) {
        const int d = solution[i] - '0';
        cells[i] = static_cast<uint16_t>((puzzle[i] == '.' ? 0xC000 : 0x8000) | (0x200 >> d));
    }
    return CellsToText(cells);
}

class TBookFile {
public:
    explicit TBookFile(const std::string& folder) {
        std::string tmpl = folder + "/ravelo-bench-XXXXXX";
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder in " + folder);
        Dir = tmpl;
        Path = Dir + "/full.npm";
        const auto puzzles = ReadLines(RAVELO_PUZZLES_DIR "/hard.txt");
        const auto solutions = ReadLines(RAVELO_PUZZLES_DIR "/hard.sol.txt");
        TQuizList list;
        list.OpenBook(Path);
        for (int32_t key = 0; key <= MaxQuizKey; ++key) {
            const size_t k = static_cast<size_t>(key) % puzzles.size();
            list.StoreRecord(
                {key, key & 1, BoardText(puzzles[k], solutions[k]), "A@0:0,B=1:1,C#2:2,D:3:3,"});
        }
        list.WriteBook();
        Bytes = std::filesystem::file_size(Path);
    }
    ~TBookFile() { std::filesystem::remove_all(Dir); }

    std::string Dir, Path;
    uintmax_t Bytes = 0;
};

// range(0): 0 a book on the disk, 1 in memory (/dev/shm), where saving costs no disk sync.
TBookFile& Book(int64_t where) {
    static TBookFile disk("/tmp");
    static TBookFile memory("/dev/shm");
    return where == 0 ? disk : memory;
}

void BM_OpenBook(benchmark::State& state) {
    TBookFile& book = Book(state.range(0));
    for (auto _ : state) {
        TQuizList list;
        list.OpenBook(book.Path);
        if (list.Count() != MaxQuizKey + 1) state.SkipWithError("the book did not read whole");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * book.Bytes));
}
BENCHMARK(BM_OpenBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteBook(benchmark::State& state) {
    TBookFile& book = Book(state.range(0));
    TQuizList list;
    list.OpenBook(book.Path);
    for (auto _ : state) {
        list.Changed = true;
        list.WriteIfChanged();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * book.Bytes));
}
BENCHMARK(BM_WriteBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
