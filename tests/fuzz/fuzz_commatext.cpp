// Comma-text split and join over arbitrary bytes: no crash, no read out of bounds, and a list
// comes back from its line or is refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/commafile.h"
#include "files/stringcsv.h"

using namespace ravelo;
using Items = std::vector<std::string>;

namespace {

// An item that no line can carry: a line break or NUL, or half a character at its end (whose
// lead byte would swallow the comma or quote behind it).
bool Unwritable(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); i = NextCharPos(s, i))
        if (s[i] == '\r' || s[i] == '\n' || s[i] == '\0' || (IsLeadByte(s[i]) && i + 1 == s.size()))
            return true;
    return false;
}

// Joining and splitting keeps a list unless its last item is empty; a list with an item no
// line can carry is refused.
void CheckRoundTrip(const Items& items) {
    const bool unwritable = std::any_of(items.begin(), items.end(), Unwritable);
    std::string line;
    try {
        line = JoinCommaText(items);
    } catch (const TUnwritableField&) {
        if (!unwritable) std::abort();
        return;
    }
    if (unwritable) std::abort();
    if (items.size() > 1 && items.back().empty()) return;
    if (SplitCommaText(line) != items) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const Items split = SplitCommaText(text);
    for (const std::string& s : split)
        if (s.find('\0') != std::string::npos) std::abort();
    CheckRoundTrip(split);

    // The bytes as a list of items, NUL separating them.
    Items items;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i)
        if (i == size || text[i] == '\0') {
            items.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    CheckRoundTrip(items);

    // The field readers on whatever came out.
    TStringCSV csv(text);
    // A number past 32 bits is the one failure of the lenient readers.
    const auto lenient = [](auto read) {
        try {
            read();
        } catch (const TNumberRangeError&) {
        }
    };
    for (std::size_t i = 0; i <= csv.Count(); ++i) {
        csv.FieldText(i);
        lenient([&] { csv.FieldInteger(i); });
        if (i == csv.Count()) break;
        lenient([&] { csv.FieldIntegerAfterColon(i); });
        try {
            csv.FieldId(i);
        } catch (const TNotIntegerError&) {
        }
        int32_t v = 0;
        TryTextToInteger(csv[i], v);
        lenient([&] { ParseSigned(csv[i]); });
    }
    const int32_t id = static_cast<int32_t>(size * 2654435761u);
    TStringCSV ids;
    ids.AddHexId(id, 'N');
    ids.AddInteger(-id);
    TStringCSV again(ids.CommaText());
    if (again.FieldId(0) != id ||
        again.FieldInteger(1) != static_cast<int32_t>(0u - static_cast<uint32_t>(id)))
        std::abort();
    return 0;
}
