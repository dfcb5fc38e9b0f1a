#include "board/cellstack.h"

#include "board/unitanalysis.h"

namespace ravelo {

const std::array<uint16_t, 36> kPairTable = kPairMasks;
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
    AnalyseUnitKernel(w, count, counters);
}

} // namespace ravelo
