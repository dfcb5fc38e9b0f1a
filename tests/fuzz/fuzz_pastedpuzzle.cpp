// Feeds arbitrary bytes to the paste reader as the clipboard's html and text (split at the
// first 0xFF byte; the first byte chooses the cross rule): nothing may crash or hang, a
// refusal always says why, and a puzzle read comes back the same through its 81-digit line.
#include "board/puzzletext.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace ravelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool cross = data[0] & 1;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = rest.find('\xFF');
    const std::string_view html = rest.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? "" : rest.substr(cut + 1);

    std::array<uint8_t, 81> digits{};
    std::string error;
    if (!ReadPastedPuzzle(html, text, cross, digits, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    std::string line;
    for (const uint8_t d : digits) {
        if (d > 9) std::abort();
        line += d ? char('0' + d) : '.';
    }
    std::array<uint8_t, 81> again{};
    if (!ReadPuzzleText(line, cross, again, error) || again != digits) std::abort();
    return 0;
}
