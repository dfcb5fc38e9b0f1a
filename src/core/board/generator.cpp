#include "board/generator.h"

#include "board/analysis.h"
#include "board/nummatrix.h"
#include "board/units.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <span>

namespace ravelo {

namespace {

// IsSolved for the rater's boards, a good deal cheaper: each cell fixed to one digit and each
// unit holding all nine.
bool Solved(const TNumMatrix& board) {
    for (int i = 0; i < 81; ++i) {
        const uint16_t w = board.Cell(i);
        if (!HasOrigin(w) || !std::has_single_bit(static_cast<unsigned>(w & kAllDigits)))
            return false;
    }
    for (int u = 0; u < (board.Cross ? TUnits::kNoUnit : TUnits::kMainDiagonal); ++u) {
        unsigned seen = 0;
        for (const int i : kUnits.Cells[u]) seen |= board.Cell(i);
        if ((seen & kAllDigits) != kAllDigits) return false;
    }
    return true;
}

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
        return Solved(Board);
    }

    bool SolvedByRun(const std::array<uint8_t, 81>& digits, bool cross) {
        TypeGivens(digits, cross);
        Run.Execute(Board);
        return Solved(Board);
    }

    TNumMatrix Board;
    TAnalysisRun Run;
};

bool Unique(const std::array<uint8_t, 81>& digits, bool cross) {
    return SolveDigits(digits, cross, 2).Count == 1;
}

// Takes away the givens in this order wherever the solution stays unique and the rating at or
// below the one asked.
void Dig(std::array<uint8_t, 81>& puzzle, std::span<const int> order, bool cross, TRating rating,
         TRater& rater) {
    for (const int i : order) {
        uint8_t& cell = puzzle[static_cast<size_t>(i)];
        const uint8_t digit = cell;
        if (digit == 0) continue;
        cell = 0;
        if (!Unique(puzzle, cross) || !rater.AtMost(puzzle, cross, rating)) cell = digit;
    }
}

} // namespace

TPuzzleRating RatePuzzle(const std::array<uint8_t, 81>& digits, bool cross) {
    TPuzzleRating result;
    result.Solutions = SolveDigits(digits, cross, 2).Kind();
    if (result.Solutions == TSolutionCount::One) result.Rating = RateUniquePuzzle(digits, cross);
    return result;
}

TRating RateUniquePuzzle(const std::array<uint8_t, 81>& digits, bool cross) {
    TRater rater;
    return rater.Rate(digits, cross);
}

std::array<uint8_t, 81> TPuzzleGenerator::RandomSolution(bool cross) {
    const uint64_t seed = uint64_t{Random()} << 32 | Random();
    return RandomGrid(cross, seed);
}

std::optional<TGeneratedPuzzle> TPuzzleGenerator::Generate(bool cross, TRating rating,
                                                           int maxAttempts) {
    // Most of a grid's digs at rating 2 end at rating 1 and are thrown away; the first cells
    // tried nearly always go, so the digs of a grid share the first kShared of its order and
    // shuffle the rest anew, a grid serving kDigs of them. Each is still one whole dig of the
    // grid in a random order.
    constexpr int kShared = 40, kDigs = 16;
    TRater rater;
    std::array<uint8_t, 81> dug{};
    std::array<int, 81> order;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        if ((attempt - 1) % kDigs == 0) {
            dug = RandomSolution(cross);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), Random);
            Dig(dug, std::span(order).first(static_cast<size_t>(kShared)), cross, rating, rater);
        }
        std::array<uint8_t, 81> puzzle = dug;
        std::shuffle(order.begin() + kShared, order.end(), Random);
        Dig(puzzle, std::span(order).subspan(static_cast<size_t>(kShared)), cross, rating, rater);
        if (rater.Rate(puzzle, cross) == rating && Unique(puzzle, cross))
            return TGeneratedPuzzle{puzzle, rating, attempt};
    }
    return std::nullopt;
}

} // namespace ravelo
