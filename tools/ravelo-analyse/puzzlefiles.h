#pragma once
#include "board/puzzleline.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ravelo {

enum class TPuzzleFileStatus { Good, Malformed, Unreadable };

// The longest line read as a puzzle line, without its line end; a longer one is malformed.
constexpr std::size_t kMaxPuzzleLineBytes = 64 * 1024;

// Reads the puzzle lines of a file ("-" is standard input) and hands each puzzle to each. A
// malformed line, also one longer than kMaxPuzzleLineBytes, is reported on standard error as
// "file:line: reason" and skipped. Unreadable: the file could not be opened, is no regular
// file (a folder, a FIFO, a device) or failed while being read, and error holds the reason;
// the caller reports it, so that it can put its pending output first.
TPuzzleFileStatus ForEachPuzzle(const std::string& file,
                                const std::function<void(const TPuzzleLine&)>& each,
                                std::string& error);

} // namespace ravelo
