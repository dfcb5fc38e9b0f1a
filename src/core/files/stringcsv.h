#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo {

// Comma text: the string-list comma form used by the catalogue, the settings values, the name
// entries and the copy text. Items that hold a byte 0–32, a double quote or a comma are quoted
// with inner quotes doubled. Scanning steps by whole Shift-JIS characters.

// Joins the items into one line. A single empty item becomes "" (two quotes); an empty last
// item of several is left out, which every reader takes as empty. An item that would read back
// as something else (a CR, LF or NUL, or half a character at its end) throws TUnwritableField
// (files/commafile.h).
std::string JoinCommaText(const std::vector<std::string>& items);

// Splits one line into items. Two commas in a row give an empty item, a final comma none,
// a blank (1–32) ends an unquoted item, and a NUL byte ends the line.
std::vector<std::string> SplitCommaText(std::string_view line);

// An optional "-" and the decimal digits up to the first other byte; 0 without digits. A
// number beyond 32 bits throws TNumberRangeError (files/commafile.h).
int32_t ParseSigned(std::string_view text);

// The toolkit's text-to-integer conversion: leading blanks, an optional sign, then decimal
// digits (must fit a signed 32-bit integer) or hexadecimal digits after "$", "0x", "x" or "X"
// (any 32-bit pattern, so "$80000008" is negative). Nothing may follow. False when the text is
// no such number; value is then untouched.
bool TryTextToInteger(std::string_view text, int32_t& value);

// Same, but throws TNotIntegerError (files/commafile.h) for a text that is no number.
int32_t TextToInteger(std::string_view text);

// A list of strings that is built and read field by field and turned into, or set from, one
// comma-text line. Owns its items.
class TStringCSV {
public:
    TStringCSV() = default;
    explicit TStringCSV(std::string_view commaText) { SetCommaText(commaText); }

    std::size_t Count() const { return FItems.size(); }
    const std::string& operator[](std::size_t i) const { return FItems.at(i); }
    const std::vector<std::string>& Items() const { return FItems; }
    void Add(std::string item) { FItems.push_back(std::move(item)); }
    void Clear() { FItems.clear(); }

    std::string CommaText() const { return JoinCommaText(FItems); }
    void SetCommaText(std::string_view line) { FItems = SplitCommaText(line); }

    // Appends the decimal text of value.
    void AddInteger(int32_t value);
    // Appends letter followed by value as eight upper-case hexadecimal digits (N00000100).
    void AddHexId(int32_t value, char letter);

    // The item at index, or the empty text outside the list.
    std::string FieldText(std::size_t index) const;
    // ParseSigned of FieldText(index).
    int32_t FieldInteger(std::size_t index) const;
    // ParseSigned of the text behind the item's first ":", or 0 without one. The item must
    // exist (std::out_of_range otherwise).
    int32_t FieldIntegerAfterColon(std::size_t index) const;
    // An identifier: empty gives 0; an item beginning with a decimal digit is converted as a
    // decimal number, any other item as hexadecimal behind its first byte (N00000100 → 256).
    // Throws TNotIntegerError when it does not convert, std::out_of_range for a missing item.
    int32_t FieldId(std::size_t index) const;

private:
    std::vector<std::string> FItems;
};

} // namespace ravelo
