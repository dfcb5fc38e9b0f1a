#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace ravelo {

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

// CP932 bytes of a UTF-8 literal that is known to fit (the program's own captions and messages).
const std::string& Sjis(const char* utf8Literal);

} // namespace ravelo
