#include "files/stringcsv.h"

#include <cstdio>
#include <stdexcept>

#include "files/commafile.h"
#include "files/integertext.h"

namespace ravelo {
namespace {

bool NeedsQuotes(std::string_view item) {
    // The trail byte of a character is never a quote, comma or blank.
    bool quote = false;
    for (std::size_t i = 0, next = 0; i < item.size(); i = next) {
        next = NextCharPos(item, i);
        const unsigned char c = static_cast<unsigned char>(item[i]);
        // A line break ends the line even inside quotes, a NUL ends the reading, and a lead
        // byte at the end would take the comma or quote behind it.
        if (c == '\r' || c == '\n' || c == 0 || (IsLeadByte(c) && next - i < 2))
            throw TUnwritableField();
        if (c <= 32 || c == '"' || c == ',') quote = true;
    }
    return quote;
}

bool IsBlank(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string JoinCommaText(const std::vector<std::string>& items) {
    if (items.size() == 1 && items[0].empty()) return "\"\"";
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += ',';
        const std::string& item = items[k];
        if (!NeedsQuotes(item)) {
            out += item;
            continue;
        }
        out += '"';
        for (std::size_t i = 0, next = 0; i < item.size(); i = next) {
            next = NextCharPos(item, i);
            out.append(item, i, next - i);
            if (item[i] == '"') out += '"';
        }
        out += '"';
    }
    return out;
}

std::vector<std::string> SplitCommaText(std::string_view line) {
    std::vector<std::string> items;
    // A NUL can never be a trail byte, so cutting the line there keeps whole characters.
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
        line = line.substr(0, nul);
    const std::size_t n = line.size();
    std::size_t p = 0;
    while (p < n && IsBlank(line[p])) ++p;
    while (p < n) {
        std::string item;
        if (line[p] == '"') {
            ++p;
            while (p < n) {
                const char c = line[p];
                if (c == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p; // the closing quote
                    break;
                }
                const std::size_t next = NextCharPos(line, p);
                item += line.substr(p, next - p);
                p = next;
            }
        } else {
            while (p < n && !IsBlank(line[p]) && line[p] != ',') {
                const std::size_t next = NextCharPos(line, p);
                item += line.substr(p, next - p);
                p = next;
            }
        }
        items.push_back(std::move(item));
        while (p < n && IsBlank(line[p])) ++p;
        if (p < n && line[p] == ',') {
            ++p;
            while (p < n && IsBlank(line[p])) ++p;
        }
    }
    return items;
}

int32_t ParseSigned(std::string_view text) {
    // Only the leading number counts: the catalogue has always read "12x" as 12.
    std::size_t end = !text.empty() && text[0] == '-' ? 1 : 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::string_view number = text.substr(0, end);
    int32_t value = 0;
    if (ParseInt32(number, value) == TIntegerText::OutOfRange)
        throw TNumberRangeError(std::string(number));
    return value;
}

bool TryTextToInteger(std::string_view text, int32_t& value) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    const std::string_view number = text.substr(start);
    std::size_t i = 0;
    const std::size_t n = number.size();
    bool negative = false;
    if (i < n && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    bool hex = false;
    if (i < n && (number[i] == '$' || number[i] == 'x' || number[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && number[i] == '0' && (number[i + 1] == 'x' || number[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (!hex) return ParseInt32(number, value) == TIntegerText::Ok;
    if (i == n) return false;
    // Hexadecimal takes any 32-bit pattern, so "$80000008" is negative.
    uint64_t v = 0;
    for (; i < n; ++i) {
        const int d = HexDigit(number[i]);
        if (d < 0) return false;
        v = v * 16u + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFull) return false;
    }
    uint32_t bits = static_cast<uint32_t>(v);
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return true;
}

int32_t TextToInteger(std::string_view text) {
    int32_t value = 0;
    if (!TryTextToInteger(text, value)) throw TNotIntegerError(std::string(text));
    return value;
}

void TStringCSV::AddInteger(int32_t value) {
    FItems.push_back(std::to_string(value));
}

void TStringCSV::AddHexId(int32_t value, char letter) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%08X", letter, static_cast<unsigned>(value));
    FItems.emplace_back(buf);
}

std::string TStringCSV::FieldText(std::size_t index) const {
    return index < FItems.size() ? FItems[index] : std::string();
}

int32_t TStringCSV::FieldInteger(std::size_t index) const {
    return ParseSigned(FieldText(index));
}

int32_t TStringCSV::FieldIntegerAfterColon(std::size_t index) const {
    const std::string& item = FItems.at(index);
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos) return 0;
    return ParseSigned(std::string_view(item).substr(colon + 1));
}

namespace {

// "$" and all but the first byte; built in place, as GCC 12 misreads "$" + std::string at -O3.
std::string HexText(const std::string& item) {
    std::string text(1, '$');
    text.append(item, 1);
    return text;
}

} // namespace

int32_t TStringCSV::FieldId(std::size_t index) const {
    const std::string& item = FItems.at(index);
    if (item.empty()) return 0;
    int32_t value = 0;
    const bool ok = item[0] >= '0' && item[0] <= '9' ? TryTextToInteger(item, value)
                                                     : TryTextToInteger(HexText(item), value);
    if (!ok) throw TNotIntegerError(item);
    return value;
}

} // namespace ravelo
