// The board's unit analysis takes shortcuts (all copies counted at once, hidden pairs found by
// the places of their digits); it must change words exactly as the plain analysis of
// TCellStack does.
#include "board/unitanalysis.h"

#include "board/cellstack.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using namespace ravelo;

namespace {

// Units that are likely to hold naked sets, hidden singles and pairs: few candidates, repeats.
std::array<uint16_t, 9> RandomUnit(std::mt19937& random) {
    std::array<uint16_t, 9> words{};
    std::uniform_int_distribution<int> kind(0, 9), digit(0, 8), bits(0, 3);
    uint16_t previous = 0;
    for (uint16_t& w : words) {
        const int k = kind(random);
        if (k == 0) {
            w = static_cast<uint16_t>(DigitIndexBit(digit(random)) | kGivenOrigin);
        } else if (k == 1 && previous) {
            w = previous; // a copy of the word before
        } else if (k == 2) {
            w = 0;
        } else {
            w = 0;
            for (int n = bits(random) + 1; n > 0; --n) w |= DigitIndexBit(digit(random));
        }
        if (!HasOrigin(w)) previous = w;
    }
    return words;
}

} // namespace

TEST(UnitAnalysis, NineWordPathMatchesThePlainAnalysis) {
    std::mt19937 random(20240601);
    int changed = 0;
    for (int n = 0; n < 50000; ++n) {
        const std::array<uint16_t, 9> before = RandomUnit(random);
        std::array<uint16_t, 9> plain = before, fast = before;
        std::array<uint8_t, 36> counters{};
        AnalyseUnitKernel(plain.data(), plain.size(), counters);
        AnalyseUnit9(fast.data());
        changed += plain != before;
        // Fixed words may differ inside the stack: the board never writes them back.
        for (size_t i = 0; i < 9; ++i) {
            if (HasOrigin(before[i])) continue;
            ASSERT_EQ(plain[i], fast[i]) << "unit " << n << " word " << i;
        }
    }
    EXPECT_GT(changed, 2500) << "the generator should exercise the analysis";
}
