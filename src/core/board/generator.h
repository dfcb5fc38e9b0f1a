#pragma once
#include "board/solver.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace ravelo {

// How far the program's own deduction gets with a puzzle that has exactly one solution, its
// givens typed into a new board:
// - ByCheck (1): Check, repeated while it fixes more cells, solves it: singles and the unit
//   analysis alone, each Check starting again from the fixed digits.
// - ByRun (2): repeated Check stalls, but the analysis run (its forced-digit passes between
//   rounds of the unit analysis) solves it.
// - BySearch (3): the analysis run stops with open cells; only the exact solver (guessing)
//   finishes it.
// Interleaving Check with runs adds nothing: Check starts from the fixed digits and the run
// keeps every candidate it has taken away, so a board the run leaves is one Check leaves too.
enum class TRating : uint8_t { ByCheck = 1, ByRun = 2, BySearch = 3 };

// A puzzle's solutions (capped at 2) and, when there is exactly one, its rating.
struct TPuzzleRating {
    TSolutionCount Solutions = TSolutionCount::None;
    TRating Rating = TRating::BySearch; // meaningful only for TSolutionCount::One
};

// digits: 0 for an open cell, 1-9 a given. With cross both main diagonals hold 1-9 as well.
TPuzzleRating RatePuzzle(const std::array<uint8_t, 81>& digits, bool cross);

// The rating alone, for givens already known to have exactly one solution.
TRating RateUniquePuzzle(const std::array<uint8_t, 81>& digits, bool cross);

struct TGeneratedPuzzle {
    std::array<uint8_t, 81> Digits{}; // 0 for an open cell
    TRating Rating = TRating::ByCheck;
    int Attempts = 0; // digs of full grids until one had the asked rating
};

// Makes new puzzles from a seeded random source, so that a seed always gives the same
// sequence. Each puzzle has exactly one solution (proved by the exact solver) and the asked
// rating: a random full grid is dug in random order, a given going only while the solution
// stays unique and the rating stays at or below the one asked. A grid is dug up to 16 times,
// the digs sharing the first 40 cells of their order. Rating 3 puzzles are therefore
// minimal; rating 1 and 2 puzzles are minimal among the puzzles of at most their rating.
class TPuzzleGenerator {
public:
    // Digs before Generate gives up; rating 2 needs the most.
    static constexpr int kDefaultAttempts = 500;

    explicit TPuzzleGenerator(uint32_t seed) : Random(seed) {}

    // Nothing when no puzzle of the rating turned up within maxAttempts grids.
    std::optional<TGeneratedPuzzle> Generate(bool cross, TRating rating,
                                             int maxAttempts = kDefaultAttempts);

    // A random full grid (every row, column, box, and with cross both diagonals, holding 1-9).
    std::array<uint8_t, 81> RandomSolution(bool cross);

private:
    std::mt19937 Random;
};

} // namespace ravelo
