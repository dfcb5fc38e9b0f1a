#pragma once
// The puzzle files of the shared corpus for the benchmarks, and the median they report.
#include "board/puzzleline.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace ravelo {

struct TPuzzleFile {
    std::string Name;
    bool Cross = false;
    std::vector<TPuzzleLine> Puzzles;
};

// Every file that has puzzles; a missing file is left out (the caller says so).
inline std::vector<TPuzzleFile> LoadCorpus() {
    std::vector<TPuzzleFile> files;
    for (const char* name : {"easy", "medium", "hard", "expert", "hardest", "seventeen", "cross"}) {
        TPuzzleFile file{name, std::string(name) == "cross", {}};
        std::ifstream in(std::string(RAVELO_PUZZLES_DIR) + "/" + name + ".txt");
        std::string line, error;
        TPuzzleLine puzzle;
        while (std::getline(in, line))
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

} // namespace ravelo
