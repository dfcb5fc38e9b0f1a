#include "board/solver.h"

#include "board/nummatrix.h"
#include "boardfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace ravelo;
using namespace ravelo::testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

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
    // A valid plain grid whose main diagonal repeats digits.
    {"solved_grid_under_cross", kSolution, true, TSolutionCount::None},
    {"cross_empty", Cells({}), true, TSolutionCount::Several},
};

class SolverCases : public ::testing::TestWithParam<TCase> {};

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

// The corpus promises one solution per puzzle and gives it; a missing or empty corpus must not
// pass as checked.
TEST(Solver, AgreesWithEveryCorpusSolution) {
    const fs::path dir = RAVELO_PUZZLES_DIR;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int puzzles = 0, files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.ends_with(".txt") || name.ends_with(".sol.txt"))
            continue;
        const std::string stem = name.substr(0, name.size() - 4);
        const bool cross = stem == "cross";
        std::ifstream in(entry.path()), sol(dir / (stem + ".sol.txt"));
        ASSERT_TRUE(sol) << "no solutions beside " << name;
        ++files;
        std::string line, expected;
        for (int n = 1; std::getline(in, line); ++n) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ASSERT_TRUE(std::getline(sol, expected)) << name << " has more puzzles than solutions";
            if (!expected.empty() && expected.back() == '\r') expected.pop_back();
            ASSERT_EQ(81u, line.size()) << name << ":" << n;
            const TSolveResult r = SolveDigits(Digits(line), cross);
            EXPECT_EQ(1, r.Count) << name << ":" << n;
            EXPECT_EQ(expected, Text(r.Solution)) << name << ":" << n;
            EXPECT_TRUE(IsSolutionOf(r.Solution, line, cross)) << name << ":" << n;
            ++puzzles;
        }
        EXPECT_FALSE(std::getline(sol, expected)) << name << " has more solutions than puzzles";
    }
    EXPECT_GT(files, 0) << "no puzzle files in " << dir;
    EXPECT_GT(puzzles, 0) << "no puzzles in " << dir;
}
