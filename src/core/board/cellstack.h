#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravelo {

// Cell word layout: bits 0-8 candidates (bit 8 is digit 1, bit 0 digit 9), bits 14-15 origin.
inline constexpr uint16_t kAllDigits = 0x1FF;
inline constexpr uint16_t kOriginBits = 0xC000;
inline constexpr uint16_t kGivenOrigin = 0x8000;
inline constexpr uint16_t kEnteredOrigin = 0x4000;
inline constexpr uint16_t kDeducedOrigin = 0xC000;

// The candidate bit of digit 1..9.
constexpr uint16_t DigitBit(int digit) {
    return static_cast<uint16_t>(0x200 >> digit);
}
// The candidate bit of digit index 0..8 (digit index + 1).
constexpr uint16_t DigitIndexBit(int index) {
    return static_cast<uint16_t>(0x100 >> index);
}
constexpr bool HasOrigin(uint16_t word) {
    return (word & kOriginBits) != 0;
}
// The candidates of an open word, 0 for a fixed one; and the other way round. Written without
// a condition, as the scans use them on every word.
constexpr unsigned OpenCandidates(uint16_t word) {
    return word & kAllDigits & (0u - static_cast<unsigned>(word < 0x4000));
}
constexpr unsigned FixedCandidates(uint16_t word) {
    return word & kAllDigits & (0u - static_cast<unsigned>(word >= 0x4000));
}

// The 36 two-digit masks in ascending order, and the six lines of a box (three box rows, then
// three box columns) over the positions of a box in reading order, position 0 being bit 8.
extern const std::array<uint16_t, 36> kPairTable;
extern const std::array<uint16_t, 6> kLineTable;

// An ordered list of cell words: the board's scratch list for one scan (a unit, or a cell and
// its peers) and its undo stack of whole-board snapshots. Owns its words and the 36 byte
// counters of the unit analysis.
class TCellStack {
public:
    std::array<uint8_t, 36> Counters{};

    void Clear() { Words.clear(); }
    bool IsEmpty() const { return Words.empty(); }
    size_t Count() const { return Words.size(); }
    void Push(uint16_t word) { Words.push_back(word); }
    uint16_t Pop();
    uint16_t TakeFirst();
    bool Drop(size_t n);
    uint16_t Item(ptrdiff_t index) const;
    void SetItem(ptrdiff_t index, uint16_t word);
    bool IsFixedItem(ptrdiff_t index) const { return HasOrigin(Item(index)); }
    uint16_t FreeDigits() const;

    // Bulk access for whole snapshots.
    void PushRange(const uint16_t* words, size_t n) { Words.insert(Words.end(), words, words + n); }
    const uint16_t* Data() const { return Words.data(); }
    void Reserve(size_t n) { Words.reserve(n); }

    // The unit analysis on the current words (normally the nine words of one unit).
    void ClearCounters() { Counters.fill(0); }
    bool HasExactCopies(int n, uint16_t word) const;
    int BoxLineOf(int digitIndex) const;
    void AnalyseUnit();

private:
    std::vector<uint16_t> Words;
};

// The unit analysis on a plain array of words, shared by TCellStack::AnalyseUnit and the
// board's fast path: naked identical sets, hidden singles, hidden pairs. counters ends holding
// the per-pair counts.
void AnalyseUnitWords(uint16_t* words, size_t count, std::array<uint8_t, 36>& counters);

// The line-table index (0-5) to which the two or three open places of the digit are confined
// among nine box words in reading order, else -1.
int BoxLineOfWords(const uint16_t* words, int digitIndex);

} // namespace ravelo
