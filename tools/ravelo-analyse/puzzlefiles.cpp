#include "puzzlefiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace ravelo {

TPuzzleFileStatus ForEachPuzzle(const std::string& file,
                                const std::function<void(const TPuzzleLine&)>& each,
                                std::string& error) {
    std::ifstream stream;
    std::istream* in = &std::cin;
    std::string name = "standard input";
    if (file != "-") {
        stream.open(file, std::ios::binary);
        if (!stream) {
            error = std::strerror(errno);
            return TPuzzleFileStatus::Unreadable;
        }
        in = &stream;
        name = file;
    }
    TPuzzleFileStatus status = TPuzzleFileStatus::Good;
    std::string line, reason;
    TPuzzleLine puzzle;
    for (long number = 1; std::getline(*in, line); ++number) {
        switch (TPuzzleLine::Parse(line, puzzle, reason)) {
        case TPuzzleLine::TKind::Skipped:
            break;
        case TPuzzleLine::TKind::Malformed:
            std::cerr << "ravelo-analyse: " << name << ":" << number << ": " << reason << "\n";
            status = TPuzzleFileStatus::Malformed;
            break;
        case TPuzzleLine::TKind::Puzzle:
            each(puzzle);
            break;
        }
    }
    return status;
}

} // namespace ravelo
