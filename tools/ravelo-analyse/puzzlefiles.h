#pragma once
#include "board/puzzleline.h"

#include <functional>
#include <string>

namespace ravelo {

enum class TPuzzleFileStatus { Good, Malformed, Unreadable };

// Reads the puzzle lines of a file ("-" is standard input) and hands each puzzle to each. A
// malformed line is reported on standard error as "file:line: reason" and skipped. Unreadable:
// the file could not be opened, nothing was read, and error holds the system's message; the
// caller reports it, so that it can put its pending output first.
TPuzzleFileStatus ForEachPuzzle(const std::string& file,
                                const std::function<void(const TPuzzleLine&)>& each,
                                std::string& error);

} // namespace ravelo
