#pragma once
#include "board/cellstack.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ravelo {

// The number of candidates of each 9-bit mask (the build targets CPUs without a popcount
// instruction, where the library call costs more than this lookup).
inline constexpr std::array<uint8_t, 512> kCandidateCount = [] {
    std::array<uint8_t, 512> table{};
    for (unsigned m = 1; m < 512; ++m) table[m] = static_cast<uint8_t>(table[m >> 1] + (m & 1));
    return table;
}();

inline constexpr std::array<uint16_t, 36> kPairMasks = [] {
    std::array<uint16_t, 36> table{};
    size_t n = 0;
    for (unsigned mask = 0; mask <= kAllDigits; ++mask)
        if (kCandidateCount[mask] == 2) table[n++] = static_cast<uint16_t>(mask);
    return table;
}();

// The pair-table index of the mask with bits h > l.
constexpr size_t PairIndex(int h, int l) {
    return static_cast<size_t>(h * (h - 1) / 2 + l);
}

inline int CandidateCount(uint16_t word) {
    return kCandidateCount[word & kAllDigits];
}

inline bool HasExactCopiesIn(const uint16_t* words, size_t count, int n, uint16_t word) {
    if (n < 2) return false;
    int copies = 0;
    for (size_t i = 0; i < count; ++i) copies += words[i] == word;
    return copies == n;
}

// Naked identical sets: a word with n >= 2 candidates that occurs exactly n times takes its
// digits from every other word. Later words see what earlier ones removed.
inline void NakedSets(uint16_t* w, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint16_t a = w[i];
        if (!HasExactCopiesIn(w, count, CandidateCount(a), a)) continue;
        for (size_t j = 0; j < count; ++j)
            if (w[j] != a) w[j] &= static_cast<uint16_t>(~a);
    }
}

#if defined(__SSE2__)
template <int R> inline __m128i RotateLanes(__m128i v) {
    return _mm_or_si128(_mm_srli_si128(v, 2 * R), _mm_slli_si128(v, 16 - 2 * R));
}

// Candidates per 16-bit lane, for words whose bits 9-15 are cleared.
inline __m128i LaneCandidateCount(__m128i x) {
    x = _mm_sub_epi16(x, _mm_and_si128(_mm_srli_epi16(x, 1), _mm_set1_epi16(0x5555)));
    x = _mm_add_epi16(_mm_and_si128(x, _mm_set1_epi16(0x3333)),
                      _mm_and_si128(_mm_srli_epi16(x, 2), _mm_set1_epi16(0x3333)));
    x = _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(x, 4)), _mm_set1_epi16(0x0F0F));
    return _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), _mm_set1_epi16(0x1F));
}
#endif

// The same for the nine words of a unit. Most units hold no naked set, so all nine words are
// first tested at once on the unchanged words; the words before the first one that qualifies
// would not have changed anything, and the scan goes on one by one from there.
inline void NakedSets9(uint16_t* w) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i last = _mm_set1_epi16(static_cast<short>(w[8]));
    __m128i copies = _mm_set1_epi16(1);
    copies = _mm_sub_epi16(copies, _mm_cmpeq_epi16(v, RotateLanes<1>(v)));
    copies = _mm_sub_epi16(copies, _mm_cmpeq_epi16(v, RotateLanes<2>(v)));
    copies = _mm_sub_epi16(copies, _mm_cmpeq_epi16(v, RotateLanes<3>(v)));
    copies = _mm_sub_epi16(copies, _mm_cmpeq_epi16(v, RotateLanes<4>(v)));
    copies = _mm_sub_epi16(copies, _mm_cmpeq_epi16(v, RotateLanes<5>(v)));
    copies = _mm_sub_epi16(copies, _mm_cmpeq_epi16(v, RotateLanes<6>(v)));
    copies = _mm_sub_epi16(copies, _mm_cmpeq_epi16(v, RotateLanes<7>(v)));
    const __m128i equalLast = _mm_cmpeq_epi16(v, last);
    copies = _mm_sub_epi16(copies, equalLast);
    const __m128i n = LaneCandidateCount(_mm_and_si128(v, _mm_set1_epi16(kAllDigits)));
    const __m128i qualifies =
        _mm_and_si128(_mm_cmpeq_epi16(copies, n), _mm_cmpgt_epi16(n, _mm_set1_epi16(1)));
    unsigned lanes =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(qualifies, _mm_setzero_si128()))) &
        0xFF;
    const unsigned lastCopies =
        1 + kCandidateCount[static_cast<unsigned>(_mm_movemask_epi8(
                                _mm_packs_epi16(equalLast, _mm_setzero_si128()))) &
                            0xFF];
    const int lastN = CandidateCount(w[8]);
    if (lastN >= 2 && static_cast<int>(lastCopies) == lastN) lanes |= 0x100;
    if (!lanes) return;
    for (size_t i = static_cast<size_t>(std::countr_zero(lanes)); i < 9; ++i) {
#else
    for (size_t i = 0; i < 9; ++i) {
#endif
        const uint16_t a = w[i];
        if (!HasExactCopiesIn(w, 9, CandidateCount(a), a)) continue;
        for (size_t j = 0; j < 9; ++j)
            if (w[j] != a) w[j] &= static_cast<uint16_t>(~a);
    }
}

// The unit analysis on any number of words, counting the pairs into counters as it goes.
inline void AnalyseUnitKernel(uint16_t* w, size_t count, std::array<uint8_t, 36>& counters) {
    NakedSets(w, count);

    // Per-digit counts over the open words, kept as bit-sliced "seen once / twice / thrice" sets.
    unsigned ones = 0, twos = 0, threes = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned x = OpenCandidates(w[i]);
        threes |= twos & x;
        twos |= ones & x;
        ones |= x;
    }
    const uint16_t singles = static_cast<uint16_t>(ones & ~twos);
    const uint16_t pairs = static_cast<uint16_t>(twos & ~threes);

    // A pair counts only where both of its digits have exactly two places, so pairs outside
    // the two-place digits stay at 0 and need no scan.
    counters.fill(0);
    if (kCandidateCount[pairs] >= 2) {
        for (size_t t = 0; t < kPairMasks.size(); ++t) {
            const uint16_t p = kPairMasks[t];
            if ((p & pairs) != p) continue;
            uint8_t n = 0;
            for (size_t i = 0; i < count; ++i) n += (w[i] & p) == p;
            counters[t] = n;
        }
    }

    if (singles)
        for (size_t i = 0; i < count; ++i)
            if (!HasOrigin(w[i]) && (w[i] & singles)) w[i] &= singles;

    for (size_t t = 0; t < kPairMasks.size(); ++t) {
        if (counters[t] != 2) continue;
        const uint16_t p = kPairMasks[t];
        for (size_t i = 0; i < count; ++i)
            if ((w[i] & p) == p) w[i] = p;
    }
}

// The same on the nine words of a unit, without the counters: two digits that each have
// exactly two open places form a hidden pair when their places are the same two words.
inline void AnalyseUnit9(uint16_t* w) {
    NakedSets9(w);

    unsigned ones = 0, twos = 0, threes = 0;
    for (size_t i = 0; i < 9; ++i) {
        const unsigned x = OpenCandidates(w[i]);
        threes |= twos & x;
        twos |= ones & x;
        ones |= x;
    }
    const unsigned singles = ones & ~twos;
    const unsigned pairs = twos & ~threes;
    const bool maybePairs = kCandidateCount[pairs] >= 2;
    if (!singles && !maybePairs) return;

#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i zero = _mm_setzero_si128();
    const __m128i open =
        _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(kOriginBits))), zero);
    const __m128i candidates = _mm_and_si128(v, _mm_and_si128(open, _mm_set1_epi16(kAllDigits)));
    const unsigned last = OpenCandidates(w[8]);
#endif

    // Places of each two-place digit (bit i: word i), taken before the singles step.
    unsigned places[9] = {};
    if (maybePairs) {
        for (unsigned x = pairs; x; x &= x - 1) {
            const int d = std::countr_zero(x);
#if defined(__SSE2__)
            const __m128i bit = _mm_set1_epi16(static_cast<short>(1u << d));
            const __m128i holds = _mm_cmpeq_epi16(_mm_and_si128(candidates, bit), bit);
            places[d] =
                (static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(holds, zero))) & 0xFF) |
                ((last >> d & 1u) << 8);
#else
            for (size_t i = 0; i < 9; ++i)
                if (!HasOrigin(w[i]) && (w[i] >> d & 1u)) places[d] |= 1u << i;
#endif
        }
    }

    if (singles) {
#if defined(__SSE2__)
        const __m128i mask = _mm_set1_epi16(static_cast<short>(singles));
        const __m128i kept = _mm_and_si128(v, mask);
        const __m128i shares = _mm_andnot_si128(
            _mm_cmpeq_epi16(_mm_and_si128(candidates, mask), zero), _mm_set1_epi16(-1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w),
                         _mm_or_si128(_mm_and_si128(shares, kept), _mm_andnot_si128(shares, v)));
        if (last & singles) w[8] &= static_cast<uint16_t>(singles);
#else
        for (size_t i = 0; i < 9; ++i)
            if (!HasOrigin(w[i]) && (w[i] & singles)) w[i] &= static_cast<uint16_t>(singles);
#endif
    }

    if (!maybePairs) return;
    // Table order: ascending masks, so by the higher bit, then the lower one.
    for (unsigned hi = pairs; hi; hi &= hi - 1) {
        const int h = std::countr_zero(hi);
        for (unsigned lo = pairs & ((1u << h) - 1); lo; lo &= lo - 1) {
            const int l = std::countr_zero(lo);
            if (places[l] != places[h]) continue;
            const uint16_t p = static_cast<uint16_t>((1u << h) | (1u << l));
            for (size_t i = 0; i < 9; ++i)
                if ((w[i] & p) == p) w[i] = p;
        }
    }
}

} // namespace ravelo
