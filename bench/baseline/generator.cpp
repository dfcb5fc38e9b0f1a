// The generator as it stood before its grids came from one randomised solve and its digs
// shared a prefix, kept frozen (with the frozen solver) for the benchmarks' comparison.
#include "baseline/generator.h"

#include "baseline/solver.h"
#include "board/analysis.h"
#include "board/nummatrix.h"

#include <algorithm>
#include <numeric>

namespace ravelo::baseline {

namespace {

// Rates on one board that it reuses, since the generator rates a puzzle for every given it
// tries to take away.
class TRater {
public:
    TRating Rate(const std::array<uint8_t, 81>& digits, bool cross) {
        if (SolvedByCheck(digits, cross)) return TRating::ByCheck;
        return SolvedByRun(digits, cross) ? TRating::ByRun : TRating::BySearch;
    }

    bool AtMost(const std::array<uint8_t, 81>& digits, bool cross, TRating rating) {
        switch (rating) {
        case TRating::ByCheck:
            return SolvedByCheck(digits, cross);
        case TRating::ByRun:
            return SolvedByRun(digits, cross) || SolvedByCheck(digits, cross);
        case TRating::BySearch:
            break;
        }
        return true;
    }

private:
    void TypeGivens(const std::array<uint8_t, 81>& digits, bool cross) {
        Board.ClearAll();
        Board.Cross = cross;
        for (int i = 0; i < 81; ++i)
            if (const int d = digits[static_cast<size_t>(i)])
                Board.SetCell(i, DigitBit(d) | kGivenOrigin);
    }

    bool SolvedByCheck(const std::array<uint8_t, 81>& digits, bool cross) {
        TypeGivens(digits, cross);
        // Each Check that goes on fixes a cell, and one that fixes none leaves the board as
        // the next would.
        for (int fixed = Board.FixedCount(); fixed < 81;) {
            Check(Board);
            const int now = Board.FixedCount();
            if (now == fixed) break;
            fixed = now;
        }
        return Board.IsSolved();
    }

    bool SolvedByRun(const std::array<uint8_t, 81>& digits, bool cross) {
        TypeGivens(digits, cross);
        Run.Execute(Board);
        return Board.IsSolved();
    }

    TNumMatrix Board;
    TAnalysisRun Run;
};

bool Unique(const std::array<uint8_t, 81>& digits, bool cross) {
    return SolveDigits(digits, cross, 2).Count == 1;
}

// Takes away the givens in this order wherever the solution stays unique and the rating at or
// below the one asked.
void Dig(std::array<uint8_t, 81>& puzzle, const std::array<int, 81>& order, bool cross,
         TRating rating, TRater& rater) {
    for (const int i : order) {
        uint8_t& cell = puzzle[static_cast<size_t>(i)];
        const uint8_t digit = cell;
        if (digit == 0) continue;
        cell = 0;
        if (!Unique(puzzle, cross) || !rater.AtMost(puzzle, cross, rating)) cell = digit;
    }
}

} // namespace

std::array<uint8_t, 81> TPuzzleGenerator::RandomSolution(bool cross) {
    // A few random givens that still leave a solution, then the solver's first solution of
    // them, its digits renamed at random: the solver alone would always fill alike.
    std::array<uint8_t, 81> digits{};
    std::array<int, 81> cells;
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), Random);
    std::uniform_int_distribution<int> anyDigit(1, 9);
    constexpr int kSeeds = 11;
    for (int k = 0, placed = 0; k < 81 && placed < kSeeds; ++k) {
        uint8_t& cell = digits[static_cast<size_t>(cells[static_cast<size_t>(k)])];
        const int first = anyDigit(Random);
        for (int step = 0; step < 9; ++step) {
            cell = static_cast<uint8_t>((first + step - 1) % 9 + 1);
            if (SolveDigits(digits, cross, 1).Count == 1) break;
            cell = 0;
        }
        placed += cell != 0;
    }
    TSolveResult solved = SolveDigits(digits, cross, 1);
    std::array<uint8_t, 10> rename;
    std::iota(rename.begin(), rename.end(), uint8_t{0});
    std::shuffle(rename.begin() + 1, rename.end(), Random);
    for (uint8_t& d : solved.Solution) d = rename[d];
    return solved.Solution;
}

std::optional<TGeneratedPuzzle> TPuzzleGenerator::Generate(bool cross, TRating rating,
                                                           int maxAttempts) {
    TRater rater;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        std::array<uint8_t, 81> puzzle = RandomSolution(cross);
        std::array<int, 81> order;
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), Random);
        Dig(puzzle, order, cross, rating, rater);
        if (rater.Rate(puzzle, cross) == rating && Unique(puzzle, cross))
            return TGeneratedPuzzle{puzzle, rating, attempt};
    }
    return std::nullopt;
}

} // namespace ravelo::baseline
