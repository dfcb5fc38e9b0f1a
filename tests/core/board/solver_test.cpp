#include "board/solver.h"

#include "board/nummatrix.h"
#include "boardfixture.h"
#include "puzzlecorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <sys/time.h>
#include <utility>
#include <vector>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

std::array<uint8_t, 81> Digits(std::string_view line) {
    std::array<uint8_t, 81> digits{};
    for (size_t i = 0; i < 81; ++i)
        digits[i] = line[i] >= '1' && line[i] <= '9' ? static_cast<uint8_t>(line[i] - '0') : 0;
    return digits;
}

std::string Text(const std::array<uint8_t, 81>& digits) {
    std::string text;
    for (uint8_t d : digits) text += static_cast<char>('0' + d);
    return text;
}

// Written apart from the solver on purpose: every unit is listed by hand and must hold each of
// 1-9 once, and every digit of the puzzle must be kept.
::testing::AssertionResult IsSolutionOf(const std::array<uint8_t, 81>& solution,
                                        std::string_view puzzle, bool cross) {
    std::vector<std::vector<int>> units;
    for (int k = 0; k < 9; ++k) {
        std::vector<int> row, col, box;
        for (int j = 0; j < 9; ++j) {
            row.push_back(k * 9 + j);
            col.push_back(j * 9 + k);
            box.push_back((k / 3 * 3 + j / 3) * 9 + k % 3 * 3 + j % 3);
        }
        units.insert(units.end(), {row, col, box});
    }
    if (cross) {
        std::vector<int> main, anti;
        for (int k = 0; k < 9; ++k) {
            main.push_back(k * 10);
            anti.push_back(k * 9 + 8 - k);
        }
        units.insert(units.end(), {main, anti});
    }
    for (const std::vector<int>& unit : units) {
        unsigned seen = 0;
        for (int i : unit) {
            const int d = solution[static_cast<size_t>(i)];
            if (d < 1 || d > 9) return ::testing::AssertionFailure() << "cell " << i << " is " << d;
            seen |= 1u << d;
        }
        if (seen != 0x3FE)
            return ::testing::AssertionFailure()
                   << "a unit through cell " << unit[0] << " repeats a digit in " << Text(solution);
    }
    for (size_t i = 0; i < 81; ++i)
        if (puzzle[i] >= '1' && puzzle[i] <= '9' && puzzle[i] - '0' != solution[i])
            return ::testing::AssertionFailure() << "given at cell " << i << " changed";
    return ::testing::AssertionSuccess();
}

// An open board but for these digits at these cells.
std::string Cells(std::initializer_list<std::pair<int, char>> placed) {
    std::string puzzle(81, '.');
    for (const auto& [cell, digit] : placed) puzzle[static_cast<size_t>(cell)] = digit;
    return puzzle;
}

struct TCase {
    const char* Name;
    std::string Puzzle;
    bool Cross;
    TSolutionCount Expected;
};

const TCase kCases[] = {
    {"hard_unique",
     ".3...21...1..75.2.......3.....42...154.....322...56.....9.......2.98..5...42...9.", false,
     TSolutionCount::One},
    // One wrong digit that clashes with no given: only the search finds there is no way out.
    {"hard_with_wrong_digit",
     "43...21...1..75.2.......3.....42...154.....322...56.....9.......2.98..5...42...9.", false,
     TSolutionCount::None},
    {"solved_grid", kSolution, false, TSolutionCount::One},
    // The four cells of a rectangle over two boxes, blanked: their two digits can swap.
    {"swappable_rectangle",
     "53467891267219534819834256785976.42.42685.79.713924856961537284287419635345286179", false,
     TSolutionCount::Several},
    {"clash_in_row", Cells({{0, '5'}, {8, '5'}}), false, TSolutionCount::None},
    {"clash_in_column", Cells({{4, '7'}, {76, '7'}}), false, TSolutionCount::None},
    {"clash_in_box", Cells({{0, '2'}, {20, '2'}}), false, TSolutionCount::None},
    // The other two 1s give each unit of the first a 1: unless the clash is seen when the givens
    // go in, only a search of hours shows that the first cell has no digit left.
    {"clash_covered_in_every_unit", Cells({{55, '1'}, {59, '1'}, {64, '1'}}), false,
     TSolutionCount::None},
    {"same_digit_on_diagonal", Cells({{0, '5'}, {80, '5'}}), false, TSolutionCount::Several},
    {"empty", Cells({}), false, TSolutionCount::Several},
    {"cross_unique",
     ".......98..6.894..1..5............8.4..2....7............9.48..6.........3..75...", true,
     TSolutionCount::One},
    // The same clues leave the plain puzzle open: the diagonals must count.
    {"cross_clues_without_cross",
     ".......98..6.894..1..5............8.4..2....7............9.48..6.........3..75...", false,
     TSolutionCount::Several},
    {"cross_one_clue_less",
     "........8..6.894..1..5............8.4..2....7............9.48..6.........3..75...", true,
     TSolutionCount::Several},
    {"cross_with_wrong_digit",
     "3......98..6.894..1..5............8.4..2....7............9.48..6.........3..75...", true,
     TSolutionCount::None},
    {"cross_clash_on_diagonal", Cells({{0, '5'}, {80, '5'}}), true, TSolutionCount::None},
    {"cross_clash_on_antidiagonal", Cells({{8, '3'}, {40, '3'}}), true, TSolutionCount::None},
    // Row and column rules alone force a second 5 into the falling diagonal's last cell.
    {"cross_diagonal_repeat_forced", Cells({{0, '5'}, {15, '5'}, {34, '5'}, {57, '5'}, {64, '5'}}),
     true, TSolutionCount::None},
    // A valid plain grid whose main diagonal repeats digits.
    {"solved_grid_under_cross", kSolution, true, TSolutionCount::None},
    {"cross_empty", Cells({}), true, TSolutionCount::Several},
};

class SolverCases : public ::testing::TestWithParam<TCase> {};

// For a child process: past its processor-time budget, SIGPROF ends it before it exits 0.
[[noreturn]] void SolveAllCasesWithin(long seconds) {
    const itimerval budget{{0, 0}, {seconds, 0}};
    ::setitimer(ITIMER_PROF, &budget, nullptr);
    for (const TCase& c : kCases) SolveDigits(Digits(c.Puzzle), c.Cross);
    std::_Exit(0);
}

} // namespace

TEST_P(SolverCases, CountsAndSolves) {
    const TCase& c = GetParam();
    const TSolveResult r = SolveDigits(Digits(c.Puzzle), c.Cross);
    EXPECT_EQ(c.Expected, r.Kind());
    EXPECT_EQ(c.Expected == TSolutionCount::None  ? 0
              : c.Expected == TSolutionCount::One ? 1
                                                  : 2,
              r.Count);
    if (r.Count > 0)
        EXPECT_TRUE(IsSolutionOf(r.Solution, c.Puzzle, c.Cross));
    else
        EXPECT_EQ(std::string(81, '0'), Text(r.Solution));
}

INSTANTIATE_TEST_SUITE_P(Puzzles, SolverCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                             return std::string(info.param.Name);
                         });

// Every case needs little search; a lost shortcut turns some into a search of hours. A child gets
// two seconds of processor time for them all, so such a fault fails here at once and not at the
// test run's timeout.
TEST(Solver, AnswersEveryCaseWithLittleSearch) {
    EXPECT_EXIT(SolveAllCasesWithin(2), ::testing::ExitedWithCode(0), "");
}

TEST(Solver, CountsUpToTheCapAndNoFurther) {
    const std::string rectangle =
        "53467891267219534819834256785976.42.42685.79.713924856961537284287419635345286179";
    struct TCapCase {
        std::string Puzzle;
        int Cap, Expected;
    } cases[] = {
        {Cells({}), 1, 1}, {Cells({}), 2, 2}, {Cells({}), 37, 37}, {Cells({}), 0, 1},
        {rectangle, 1, 1}, {rectangle, 2, 2}, {rectangle, 50, 2},  {kSolution, 50, 1},
    };
    for (const TCapCase& c : cases) {
        const TSolveResult r = SolveDigits(Digits(c.Puzzle), false, c.Cap);
        EXPECT_EQ(c.Expected, r.Count) << c.Puzzle << " cap " << c.Cap;
        EXPECT_TRUE(IsSolutionOf(r.Solution, c.Puzzle, false)) << c.Puzzle << " cap " << c.Cap;
    }
}

TEST(Solver, DigitsOutOfRangeHaveNoSolution) {
    std::array<uint8_t, 81> digits = Digits(kSolution);
    digits[40] = 10;
    EXPECT_EQ(TSolutionCount::None, SolveDigits(digits, false).Kind());
}

// The generator's grids: full and valid under either rule, the same for a seed and seldom the
// same for two.
TEST(Solver, RandomGridsAreFullValidAndFollowTheSeed) {
    for (const bool cross : {false, true}) {
        std::vector<std::array<uint8_t, 81>> grids;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            grids.push_back(RandomGrid(cross, seed * 0x9E3779B97F4A7C15u));
            EXPECT_TRUE(IsSolutionOf(grids.back(), Cells({}), cross)) << "seed " << seed;
        }
        EXPECT_EQ(grids[0], RandomGrid(cross, 0x9E3779B97F4A7C15u));
        std::sort(grids.begin(), grids.end());
        EXPECT_EQ(grids.end(), std::adjacent_find(grids.begin(), grids.end()));
    }
}

// The board's fixed digits of every origin count, its open cells' candidates do not, and its
// own cross flag picks the rule.
TEST(Solver, SolvesTheFixedDigitsOfABoard) {
    const std::string puzzle =
        ".......98..6.894..1..5............8.4..2....7............9.48..6.........3..75...";
    const std::string solution =
        "254367198376189425189542673567491382491238567823756914715924836642813759938675241";
    TNumMatrix board;
    board.Cross = true;
    Type(board, puzzle.substr(0, 40) + std::string(41, '.'));
    for (int i = 40; i < 81; ++i)
        if (puzzle[static_cast<size_t>(i)] != '.')
            board.SetCell(i, (i % 2 ? Entered(puzzle[static_cast<size_t>(i)] - '0')
                                    : Deduced(puzzle[static_cast<size_t>(i)] - '0')));
    // An open cell narrowed to a digit the solution does not put there.
    board.SetCell(0, M({9}));
    TSolveResult r = SolveBoard(board);
    EXPECT_EQ(TSolutionCount::One, r.Kind());
    EXPECT_EQ(solution, Text(r.Solution));

    board.Cross = false;
    EXPECT_EQ(TSolutionCount::Several, SolveBoard(board).Kind());

    board.SetCell(1, kGivenOrigin | M({1, 2}));
    EXPECT_EQ(TSolutionCount::None, SolveBoard(board).Kind());
}

// Every corpus promises one solution per puzzle and gives it, line by line.
TEST(Solver, AgreesWithEveryCorpusSolution) {
    for (const TCorpus& corpus : Corpora()) {
        for (const TPuzzleKind& kind : kPuzzleKinds) {
            const std::string name = corpus.Name + " " + kind.Name;
            const auto puzzles = corpus.Lines(std::string(kind.Name) + ".txt");
            const auto solutions = corpus.Lines(std::string(kind.Name) + ".sol.txt");
            ASSERT_EQ(puzzles.size(), solutions.size()) << name;
            for (size_t n = 0; n < puzzles.size(); ++n) {
                const std::string& line = puzzles[n];
                ASSERT_EQ(81u, line.size()) << name << ":" << n + 1;
                const TSolveResult r = SolveDigits(Digits(line), kind.Cross);
                EXPECT_EQ(1, r.Count) << name << ":" << n + 1;
                EXPECT_EQ(solutions[n], Text(r.Solution)) << name << ":" << n + 1;
                EXPECT_TRUE(IsSolutionOf(r.Solution, line, kind.Cross)) << name << ":" << n + 1;
            }
        }
    }
}

namespace {

// A plain counter to hold the solver to: the open cell with the fewest digits first, each digit
// tried by scanning the cell's units, no other reasoning.
int ReferenceCount(std::array<uint8_t, 81>& d, bool cross, int cap) {
    auto allowed = [&](int i) {
        unsigned mask = 0x3FE;
        const int r = i / 9, c = i % 9, b = r / 3 * 3 * 9 + c / 3 * 3;
        for (int k = 0; k < 9; ++k) {
            mask &= ~(1u << d[static_cast<size_t>(r * 9 + k)]);
            mask &= ~(1u << d[static_cast<size_t>(k * 9 + c)]);
            mask &= ~(1u << d[static_cast<size_t>(b + k / 3 * 9 + k % 3)]);
            if (cross && r == c) mask &= ~(1u << d[static_cast<size_t>(k * 10)]);
            if (cross && r == 8 - c) mask &= ~(1u << d[static_cast<size_t>(k * 9 + 8 - k)]);
        }
        return mask;
    };
    int best = -1, fewest = 10;
    unsigned bestMask = 0;
    for (int i = 0; i < 81; ++i) {
        if (d[static_cast<size_t>(i)]) continue;
        const unsigned mask = allowed(i);
        const int n = std::popcount(mask);
        if (n < fewest) {
            fewest = n;
            best = i;
            bestMask = mask;
        }
    }
    if (best < 0) return 1;
    int count = 0;
    for (int digit = 1; digit <= 9 && count < cap; ++digit) {
        if (!(bestMask >> digit & 1)) continue;
        d[static_cast<size_t>(best)] = static_cast<uint8_t>(digit);
        count += ReferenceCount(d, cross, cap - count);
        d[static_cast<size_t>(best)] = 0;
    }
    return count;
}

// Two equal givens in a unit: the plain counter starts from a clash-free board.
bool GivensClash(const std::array<uint8_t, 81>& d, bool cross) {
    for (int i = 0; i < 81; ++i)
        for (int j = i + 1; j < 81; ++j) {
            if (!d[static_cast<size_t>(i)] ||
                d[static_cast<size_t>(i)] != d[static_cast<size_t>(j)])
                continue;
            const int ri = i / 9, ci = i % 9, rj = j / 9, cj = j % 9;
            if (ri == rj || ci == cj || (ri / 3 == rj / 3 && ci / 3 == cj / 3)) return true;
            if (cross && ri == ci && rj == cj) return true;
            if (cross && ri == 8 - ci && rj == 8 - cj) return true;
        }
    return false;
}

} // namespace

// The pruning (locked candidates, settled units) must never lose or invent a solution: boards
// with givens taken away (several solutions) or changed (often none) agree with the plain
// counter on how many there are, up to the cap.
TEST(Solver, CountsAgreeWithAPlainSearchOnDamagedPuzzles) {
    std::mt19937 random(20261216);
    int several = 0, none = 0;
    for (const bool cross : {false, true}) {
        const auto corpus = Corpora()[0].Lines(cross ? "cross.txt" : "hardest.txt");
        for (const std::string& line : corpus) {
            std::array<uint8_t, 81> digits = Digits(line);
            std::vector<int> givens;
            for (int i = 0; i < 81; ++i)
                if (digits[static_cast<size_t>(i)]) givens.push_back(i);
            std::shuffle(givens.begin(), givens.end(), random);
            if (random() % 2) {
                for (int k = 0; k < 3; ++k) digits[static_cast<size_t>(givens[k])] = 0;
            } else {
                digits[static_cast<size_t>(givens[0])] =
                    static_cast<uint8_t>(1 + (digits[static_cast<size_t>(givens[0])] % 9));
            }
            std::array<uint8_t, 81> work = digits;
            const int expected = GivensClash(digits, cross) ? 0 : ReferenceCount(work, cross, 3);
            for (const int cap : {1, 2, 3}) {
                const TSolveResult r = SolveDigits(digits, cross, cap);
                EXPECT_EQ(std::min(expected, cap), r.Count) << Text(digits) << " cap " << cap;
                if (r.Count > 0) {
                    EXPECT_TRUE(IsSolutionOf(r.Solution, Text(digits), cross));
                }
            }
            several += expected > 1;
            none += expected == 0;
        }
    }
    EXPECT_GT(several, 10) << "the damage should give puzzles with several solutions";
    EXPECT_GT(none, 10) << "the damage should give puzzles without a solution";
}

// The givens go in by digit, clashes found among them: random boards from random grids, some
// digits changed so that many clash or leave no solution, agree with the plain counter.
TEST(Solver, CountsAgreeWithAPlainSearchOnRandomBoards) {
    std::mt19937 random(20261217);
    int clash = 0, none = 0, several = 0;
    for (int n = 0; n < 8000; ++n) {
        const bool cross = n % 3 == 0;
        std::array<uint8_t, 81> digits = RandomGrid(cross, random() | uint64_t{random()} << 32);
        std::array<int, 81> cells;
        for (int i = 0; i < 81; ++i) cells[static_cast<size_t>(i)] = i;
        std::shuffle(cells.begin(), cells.end(), random);
        const int open = 40 + static_cast<int>(random() % 12);
        for (int k = 0; k < open; ++k)
            digits[static_cast<size_t>(cells[static_cast<size_t>(k)])] = 0;
        for (int k = open, changed = static_cast<int>(random() % 3); changed > 0; ++k, --changed)
            digits[static_cast<size_t>(cells[static_cast<size_t>(k)])] =
                static_cast<uint8_t>(1 + random() % 9);
        std::array<uint8_t, 81> work = digits;
        const bool clashes = GivensClash(digits, cross);
        const int expected = clashes ? 0 : ReferenceCount(work, cross, 3);
        const TSolveResult r = SolveDigits(digits, cross, 3);
        ASSERT_EQ(expected, r.Count) << Text(digits) << (cross ? " cross" : "");
        if (r.Count > 0) {
            EXPECT_TRUE(IsSolutionOf(r.Solution, Text(digits), cross));
        }
        clash += clashes;
        none += !clashes && expected == 0;
        several += expected > 1;
    }
    EXPECT_GT(clash, 500);
    EXPECT_GT(none, 100);
    EXPECT_GT(several, 500);
}
