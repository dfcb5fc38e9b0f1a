#include "board/cellstack.h"

#include <bit>

namespace ravelo {

namespace {

constexpr std::array<uint16_t, 36> MakePairTable() {
    std::array<uint16_t, 36> table{};
    size_t n = 0;
    for (unsigned mask = 0; mask <= kAllDigits; ++mask)
        if (std::popcount(mask) == 2) table[n++] = static_cast<uint16_t>(mask);
    return table;
}

int CandidateCount(uint16_t word) {
    return std::popcount(static_cast<unsigned>(word & kAllDigits));
}

bool HasExactCopiesIn(const uint16_t* words, size_t count, int n, uint16_t word) {
    if (n < 2) return false;
    int copies = 0;
    for (size_t i = 0; i < count; ++i) copies += words[i] == word;
    return copies == n;
}

} // namespace

const std::array<uint16_t, 36> kPairTable = MakePairTable();
const std::array<uint16_t, 6> kLineTable = {0x1C0, 0x038, 0x007, 0x124, 0x092, 0x049};

uint16_t TCellStack::Pop() {
    if (Words.empty()) return 0;
    const uint16_t word = Words.back();
    Words.pop_back();
    return word;
}

uint16_t TCellStack::TakeFirst() {
    if (Words.empty()) return 0;
    const uint16_t word = Words.front();
    Words.erase(Words.begin());
    return word;
}

bool TCellStack::Drop(size_t n) {
    Words.resize(n >= Words.size() ? 0 : Words.size() - n);
    return Words.empty();
}

uint16_t TCellStack::Item(ptrdiff_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Words.size()) return 0;
    return Words[static_cast<size_t>(index)];
}

void TCellStack::SetItem(ptrdiff_t index, uint16_t word) {
    if (index < 0 || static_cast<size_t>(index) >= Words.size()) return;
    Words[static_cast<size_t>(index)] = word;
}

uint16_t TCellStack::FreeDigits() const {
    uint16_t fixed = 0;
    for (uint16_t word : Words)
        if (HasOrigin(word)) fixed |= word;
    return static_cast<uint16_t>(~fixed & kAllDigits);
}

bool TCellStack::HasExactCopies(int n, uint16_t word) const {
    return HasExactCopiesIn(Words.data(), Words.size(), n, word);
}

int TCellStack::BoxLineOf(int digitIndex) const {
    std::array<uint16_t, 9> box{};
    for (size_t i = 0; i < box.size(); ++i) box[i] = Item(static_cast<ptrdiff_t>(i));
    return BoxLineOfWords(box.data(), digitIndex);
}

void TCellStack::AnalyseUnit() {
    AnalyseUnitWords(Words.data(), Words.size(), Counters);
}

int BoxLineOfWords(const uint16_t* words, int digitIndex) {
    const uint16_t bit = DigitIndexBit(digitIndex);
    unsigned pattern = 0;
    int count = 0;
    for (int i = 0; i < 9; ++i) {
        pattern <<= 1;
        if (!HasOrigin(words[i]) && (words[i] & bit)) {
            pattern |= 1;
            ++count;
        }
    }
    if (count != 2 && count != 3) return -1;
    for (int j = 0; j < 6; ++j)
        if ((pattern & kLineTable[j]) && !(pattern & ~kLineTable[j])) return j;
    return -1;
}

void AnalyseUnitWords(uint16_t* w, size_t count, std::array<uint8_t, 36>& counters) {
    // Naked identical sets: later words see what earlier ones removed.
    for (size_t i = 0; i < count; ++i) {
        const uint16_t a = w[i];
        if (!HasExactCopiesIn(w, count, CandidateCount(a), a)) continue;
        for (size_t j = 0; j < count; ++j)
            if (w[j] != a) w[j] &= static_cast<uint16_t>(~a);
    }

    // Per-digit counts over the open words, kept as bit-sliced "seen once / twice / thrice" sets.
    unsigned ones = 0, twos = 0, threes = 0;
    for (size_t i = 0; i < count; ++i) {
        if (HasOrigin(w[i])) continue;
        const unsigned x = w[i] & kAllDigits;
        threes |= twos & x;
        twos |= ones & x;
        ones |= x;
    }
    const uint16_t singles = static_cast<uint16_t>(ones & ~twos);
    const uint16_t pairs = static_cast<uint16_t>(twos & ~threes);

    // A pair counts only where both of its digits have exactly two places, so pairs outside
    // the two-place digits stay at 0 and need no scan.
    counters.fill(0);
    if (std::popcount(static_cast<unsigned>(pairs)) >= 2) {
        for (size_t t = 0; t < kPairTable.size(); ++t) {
            const uint16_t p = kPairTable[t];
            if ((p & pairs) != p) continue;
            uint8_t n = 0;
            for (size_t i = 0; i < count; ++i) n += (w[i] & p) == p;
            counters[t] = n;
        }
    }

    if (singles)
        for (size_t i = 0; i < count; ++i)
            if (!HasOrigin(w[i]) && (w[i] & singles)) w[i] &= singles;

    for (size_t t = 0; t < kPairTable.size(); ++t) {
        if (counters[t] != 2) continue;
        const uint16_t p = kPairTable[t];
        for (size_t i = 0; i < count; ++i)
            if ((w[i] & p) == p) w[i] = p;
    }
}

} // namespace ravelo
