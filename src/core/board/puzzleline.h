#pragma once
#include "board/nummatrix.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ravelo {

// One puzzle in the plain line form of the batch tools: 81 characters in board order, '1'-'9'
// a given digit, '0' or '.' an open cell. Owns the 81 digits (0 for an open cell).
struct TPuzzleLine {
    enum class TKind { Puzzle, Skipped, Malformed };

    std::array<uint8_t, 81> Digits{};

    // Blank lines (spaces and tabs only) and lines starting with '#' are Skipped; a trailing
    // CR and trailing blanks are ignored. For a Malformed line, error says what is wrong
    // (without the line number, which the caller knows).
    static TKind Parse(std::string_view line, TPuzzleLine& puzzle, std::string& error);

    // Types the given digits into the board with EnterDigit, in board order, as a user would;
    // open cells are left untouched.
    void TypeInto(TNumMatrix& board) const;
};

// The result columns for a board: its 81 cell words as four upper-case hex digits each,
// a blank, the number of fixed cells, a blank, and "solved" or "open".
std::string ResultLine(const TNumMatrix& board);

} // namespace ravelo
