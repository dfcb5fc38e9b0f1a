#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ravelo {

// True for the first byte of a two-byte Shift-JIS character.
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The offset just past the character that starts at pos (pos < text.size()): a lead byte
// takes its trail byte with it, unless it is the last byte of the text.
constexpr std::size_t NextCharPos(std::string_view text, std::size_t pos) {
    return pos +
           (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1);
}

// The bridge between the model's Shift-JIS (CP932) byte strings and UTF-8, used at the edge
// of the user interface and for file names on disk. Nothing is ever silently replaced.

// Thrown when a text cannot be converted; what() names the problem in plain words.
class TConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// CP932 → UTF-8. Bytes that are no CP932 character throw TConversionError.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 → CP932. A character that CP932 cannot hold (an emoji, say) throws TConversionError.
std::string Utf8ToSjis(std::string_view utf8);

// True when the UTF-8 text can be stored as CP932.
bool FitsSjis(std::string_view utf8);

// A field of a damaged file as a message can quote it (CP932): bytes that are no Shift-JIS
// character and control characters become \xNN, and a long field is cut after maxChars
// characters with "..." behind it, so the message around it stays readable and short.
std::string QuoteForMessage(std::string_view field, std::size_t maxChars = 40);

// CP932 bytes of a UTF-8 literal that is known to fit (the program's own captions and messages).
const std::string& Sjis(const char* utf8Literal);

} // namespace ravelo
