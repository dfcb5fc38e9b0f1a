#include "board/cellstack.h"

#include "boardfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

TCellStack StackOf(const std::vector<uint16_t>& words) {
    TCellStack s;
    for (uint16_t w : words) s.Push(w);
    return s;
}

std::vector<uint16_t> WordsOf(const TCellStack& s) {
    std::vector<uint16_t> words;
    for (size_t i = 0; i < s.Count(); ++i) words.push_back(s.Item(static_cast<ptrdiff_t>(i)));
    return words;
}

} // namespace

TEST(CellStack, ToleratesBadIndexesAndEmptyPops) {
    TCellStack s;
    EXPECT_EQ(0, s.Pop());
    EXPECT_EQ(0, s.TakeFirst());
    EXPECT_TRUE(s.Drop(5));
    s = StackOf({1, 2, 3});
    EXPECT_EQ(0, s.Item(-1));
    EXPECT_EQ(0, s.Item(3));
    s.SetItem(3, 9);
    s.SetItem(-1, 9);
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3}), WordsOf(s));
    EXPECT_EQ(1, s.TakeFirst());
    EXPECT_EQ(3, s.Pop());
    EXPECT_FALSE(s.Drop(0));
    EXPECT_TRUE(s.Drop(4));
}

TEST(CellStack, FreeDigitsIgnoresOpenWords) {
    const TCellStack s = StackOf({Given(1), Entered(5), Deduced(9), M({2, 3}), kAllDigits});
    EXPECT_EQ(M({2, 3, 4, 6, 7, 8}), s.FreeDigits());
    EXPECT_TRUE(s.IsFixedItem(1));
    EXPECT_FALSE(s.IsFixedItem(3));
}

TEST(CellStack, PairTableIsAscendingTwoBitMasks) {
    EXPECT_EQ(0x003, kPairTable.front());
    EXPECT_EQ(0x005, kPairTable[1]);
    EXPECT_EQ(0x011, kPairTable[6]);
    EXPECT_EQ(0x180, kPairTable.back());
}

TEST(CellStack, HasExactCopiesNeedsExactlyNEqualWords) {
    const TCellStack s =
        StackOf({M({1, 2}), M({1, 2}), M({1, 2, 3}), M({1, 2, 3}), M({1, 2, 3}), Given(4)});
    EXPECT_TRUE(s.HasExactCopies(2, M({1, 2})));
    EXPECT_TRUE(s.HasExactCopies(3, M({1, 2, 3})));
    EXPECT_FALSE(s.HasExactCopies(2, M({1, 2, 3})));
    EXPECT_FALSE(s.HasExactCopies(1, Given(4)));
    EXPECT_FALSE(s.HasExactCopies(2, M({1, 2}) | kGivenOrigin));
}

struct TUnitCase {
    const char* What;
    std::array<uint16_t, 9> Before, After;
};

TEST(CellStack, AnalyseUnit) {
    const TUnitCase cases[] = {
        {"naked pair removes its digits from the rest",
         {M({3, 7}), M({3, 7}), M({1, 3, 7, 9}), M({1, 9}), Given(2), Given(4), Given(5), Given(6),
          Given(8)},
         {M({3, 7}), M({3, 7}), M({1, 9}), M({1, 9}), Given(2), Given(4), Given(5), Given(6),
          Given(8)}},
        {"sets must be identical",
         {M({1, 2, 3}), M({1, 2, 3}), M({1, 2}), Given(4), Given(5), Given(6), Given(7), Given(8),
          Given(9)},
         {M({1, 2, 3}), M({1, 2, 3}), M({1, 2}), Given(4), Given(5), Given(6), Given(7), Given(8),
          Given(9)}},
        {"hidden single stays open with its digit",
         {M({2, 4, 8}), M({1, 2}), M({1, 8}), M({1, 2, 8}), Given(3), Given(5), Given(6), Given(7),
          Given(9)},
         {M({4}), M({1, 2}), M({1, 8}), M({1, 2, 8}), Given(3), Given(5), Given(6), Given(7),
          Given(9)}},
        {"a word with two single digits keeps both",
         {M({1, 2, 3}), M({3, 4}), M({3, 4, 5}), M({3, 4, 6}), Given(7), Given(8), Given(9), 0, 0},
         {M({1, 2}), M({3, 4}), M({5}), M({6}), Given(7), Given(8), Given(9), 0, 0}},
        {"hidden pair",
         {M({2, 5, 6}), M({2, 6, 9}), M({1, 5, 9}), M({1, 5, 9}), Given(3), Given(4), Given(7),
          Given(8), 0},
         {M({2, 6}), M({2, 6}), M({1, 5, 9}), M({1, 5, 9}), Given(3), Given(4), Given(7), Given(8),
          0}},
        {"a naked set empties a word that is a subset of it",
         {M({1, 2}), M({1, 2}), M({1}), M({3, 4, 5, 6, 7, 8, 9}), M({3, 4, 5, 6, 7, 8, 9}),
          M({3, 4, 5, 6, 7, 8, 9}), M({3, 4, 5, 6, 7, 8, 9}), M({3, 4, 5, 6, 7, 8, 9}),
          M({3, 4, 5, 6, 7, 8, 9})},
         {M({1, 2}), M({1, 2}), 0, M({3, 4, 5, 6, 7, 8, 9}), M({3, 4, 5, 6, 7, 8, 9}),
          M({3, 4, 5, 6, 7, 8, 9}), M({3, 4, 5, 6, 7, 8, 9}), M({3, 4, 5, 6, 7, 8, 9}),
          M({3, 4, 5, 6, 7, 8, 9})}},
        {"all open with every digit: nothing to do",
         {kAllDigits, kAllDigits, kAllDigits, kAllDigits, kAllDigits, kAllDigits, kAllDigits,
          kAllDigits, kAllDigits},
         {kAllDigits, kAllDigits, kAllDigits, kAllDigits, kAllDigits, kAllDigits, kAllDigits,
          kAllDigits, kAllDigits}},
    };
    for (const TUnitCase& c : cases) {
        TCellStack s = StackOf({c.Before.begin(), c.Before.end()});
        s.AnalyseUnit();
        EXPECT_EQ((std::vector<uint16_t>{c.After.begin(), c.After.end()}), WordsOf(s)) << c.What;
    }
}

TEST(CellStack, AnalyseUnitLeavesPairCountsInCounters) {
    TCellStack s = StackOf({M({2, 5, 6}), M({2, 6, 9}), M({1, 5, 9}), M({1, 5, 9}), Given(3),
                            Given(4), Given(7), Given(8), 0});
    s.AnalyseUnit();
    for (size_t t = 0; t < kPairTable.size(); ++t)
        EXPECT_EQ(kPairTable[t] == M({2, 6}) ? 2 : 0, s.Counters[t]) << t;
}

struct TBoxLineCase {
    const char* What;
    std::vector<int> Places; // positions 0..8 in reading order holding digit 5 (index 4)
    int Line;
};

TEST(CellStack, BoxLineOf) {
    const TBoxLineCase cases[] = {
        {"two places in the middle row", {3, 5}, 1},
        {"three places in the top row", {0, 1, 2}, 0},
        {"two places in the right column", {2, 8}, 5},
        {"three places in the middle column", {1, 4, 7}, 4},
        {"spread over two rows", {0, 1, 4}, -1},
        {"single place is left to the hidden single", {4}, -1},
        {"four places", {0, 1, 2, 3}, -1},
        {"no place", {}, -1},
    };
    for (const TBoxLineCase& c : cases) {
        TCellStack s;
        for (int i = 0; i < 9; ++i) {
            bool holds = false;
            for (int p : c.Places) holds |= p == i;
            s.Push(holds ? M({1, 5}) : M({1, 2}));
        }
        EXPECT_EQ(c.Line, s.BoxLineOf(4)) << c.What;
    }
    // Fixed words do not count as places.
    TCellStack s = StackOf({M({5, 6}), Given(5), M({5, 7}), 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(0, s.BoxLineOf(4));
    s.SetItem(1, Given(5) | kAllDigits); // a fixed word with odd candidates still does not count
    EXPECT_EQ(0, s.BoxLineOf(4));
}
