#include "board/solver.h"
#include "picture/solutionvouch.h"

#include <gtest/gtest.h>

namespace ravelo::picture {
namespace {

// A puzzle with one solution in which the 3 at cell 32 may also be an 8: that puzzle has one
// solution too, so the solution alone cannot tell them apart.
constexpr const char* kPuzzle =
    ".31.7.........61.....3...7..4..13.....5....9...6...2.5...83.9..4.....5276...5....";

std::array<uint8_t, 81> Digits(const char* line) {
    std::array<uint8_t, 81> digits{};
    for (size_t i = 0; i < 81; ++i) digits[i] = line[i] == '.' ? 0 : uint8_t(line[i] - '0');
    return digits;
}

TDoubtedDigit Doubted(int cell, std::initializer_list<std::pair<int, float>> chances) {
    TDoubtedDigit d{cell, {}};
    for (const auto& [digit, chance] : chances) d.Chances[size_t(digit - 1)] = chance;
    return d;
}

TEST(VouchBySolution, VouchesOnlyForDigitsTheNetworkNamesAndThePuzzleAloneAllows) {
    const std::array<uint8_t, 81> truth = Digits(kPuzzle);
    std::array<uint8_t, 81> eight = truth;
    eight[32] = 8;
    ASSERT_EQ(SolveDigits(truth, false).Kind(), TSolutionCount::One);
    ASSERT_EQ(SolveDigits(eight, false).Kind(), TSolutionCount::One);
    std::array<uint8_t, 81> seven = truth;
    seven[32] = 7;
    ASSERT_NE(SolveDigits(seven, false).Kind(), TSolutionCount::One);

    const struct {
        const char* Name;
        std::vector<TDoubtedDigit> Doubted;
        bool Vouched;
    } cases[] = {
        {"named with little doubt, the other digits ruled out",
         {Doubted(32, {{3, 0.87f}, {2, 0.06f}, {7, 0.05f}}), Doubted(57, {{8, 0.97f}})},
         true},
        {"named with doubt", {Doubted(32, {{3, 0.8f}, {2, 0.2f}})}, false},
        {"named wrongly: not one solution", {Doubted(32, {{7, 0.9f}, {3, 0.005f}})}, false},
        {"another digit with a chance leaves one solution too",
         {Doubted(32, {{3, 0.87f}, {8, 0.05f}})},
         false},
        {"nothing doubted", {}, false},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 81> digits = truth;
        for (const TDoubtedDigit& d : c.Doubted) digits[size_t(d.Cell)] = 0;
        const std::array<uint8_t, 81> sure = digits;
        EXPECT_EQ(VouchBySolution(digits, c.Doubted), c.Vouched) << c.Name;
        EXPECT_EQ(digits, c.Vouched ? truth : sure) << c.Name;
    }
}

} // namespace
} // namespace ravelo::picture
