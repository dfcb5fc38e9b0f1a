#pragma once
#include <array>
#include <cstdint>

namespace ravelo {

class TNumMatrix;

// How many solutions a set of fixed digits has, told apart only as far as a uniqueness check
// needs.
enum class TSolutionCount : uint8_t { None, One, Several };

// What a solve found: the number of solutions, never more than the cap it was given, and the
// first of them as 81 digits 1-9 in board order (all 0 when there is none).
struct TSolveResult {
    int Count = 0;
    std::array<uint8_t, 81> Solution{};

    // Only tells One from Several when the cap was at least 2.
    TSolutionCount Kind() const {
        return Count == 0   ? TSolutionCount::None
               : Count == 1 ? TSolutionCount::One
                            : TSolutionCount::Several;
    }
};

// Exact solving of a puzzle by search: counts its solutions up to the cap (at least 1) and keeps
// the first one. digits holds 0 for an open cell and 1-9 for a fixed one; any other value, or
// fixed digits that clash, give no solution. With cross, both main diagonals hold 1-9 as well.
TSolveResult SolveDigits(const std::array<uint8_t, 81>& digits, bool cross, int cap = 2);

// A full grid (every row, column, box, and with cross both diagonals, holding 1-9): the first
// solution of an open board by a search that starts each guess at a digit drawn from the seed.
// The same seed gives the same grid.
std::array<uint8_t, 81> RandomGrid(bool cross, uint64_t seed);

// The same for the board's fixed digits (given, entered or deduced) under its cross flag. The
// candidates of its open cells play no part: a solution need not agree with them.
TSolveResult SolveBoard(const TNumMatrix& board, int cap = 2);

} // namespace ravelo
