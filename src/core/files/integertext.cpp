#include "files/integertext.h"

namespace ravelo {

TIntegerText ParseInt32(std::string_view text, int32_t& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    if (i == text.size()) return TIntegerText::NotANumber;
    // The magnitude of INT32_MIN is one more than INT32_MAX.
    const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t magnitude = 0;
    bool over = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return TIntegerText::NotANumber;
        if (over) continue; // the rest is still read: a later stray byte makes it no number
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
        over = magnitude > limit;
    }
    if (over) return TIntegerText::OutOfRange;
    const auto bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return TIntegerText::Ok;
}

} // namespace ravelo
