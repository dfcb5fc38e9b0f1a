#include "files/messages.h"

#include "files/sjis.h"

#include <cstdio>
#include <vector>

namespace ravelo {
namespace {

std::string Escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += buf;
    }
    return out;
}

// One CP932 character, escaped when it is a control character: a name must not add lines.
std::string Shown(std::string_view ch) {
    const auto b = static_cast<unsigned char>(ch[0]);
    return ch.size() == 1 && (b < 0x20 || b == 0x7F) ? Escaped(ch) : std::string(ch);
}

// The length of the UTF-8 sequence at pos, or 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x06 ? 2
                               : (lead >> 4) == 0x0E ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || pos + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// The path as the characters a message shows, one entry each.
std::vector<std::string> ShownCharacters(std::string_view path) {
    std::vector<std::string> shown;
    try {
        const std::string sjis = Utf8ToSjis(path);
        for (std::size_t i = 0; i < sjis.size();) {
            const std::size_t next = NextCharPos(sjis, i);
            shown.push_back(Shown(std::string_view(sjis).substr(i, next - i)));
            i = next;
        }
        return shown;
    } catch (const TConversionError&) {
    }
    // Not every character converts (a name made elsewhere): each is looked at alone.
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t length = Utf8Length(path, i);
        const std::string_view ch = path.substr(i, length ? length : 1);
        try {
            shown.push_back(length ? Shown(Utf8ToSjis(ch)) : Escaped(ch));
        } catch (const TConversionError&) {
            shown.push_back(Escaped(ch));
        }
        i += ch.size();
    }
    return shown;
}

} // namespace

std::string PathForMessage(std::string_view path, std::size_t maxChars) {
    const std::vector<std::string> shown = ShownCharacters(path);
    std::string out;
    if (shown.size() <= maxChars || maxChars < 3) {
        for (const std::string& ch : shown) out += ch;
        return out;
    }
    // The end names the file, so it keeps the larger part.
    const std::size_t head = (maxChars - 1) / 3, tail = maxChars - 1 - head;
    for (std::size_t i = 0; i < head; ++i) out += shown[i];
    out += Sjis("…");
    for (std::size_t i = shown.size() - tail; i < shown.size(); ++i) out += shown[i];
    return out;
}

std::string FileMessage(const std::string& headline, std::string_view path,
                        const std::string& reason) {
    std::string text = headline + "\n" + PathForMessage(path);
    if (!reason.empty()) text += "\n" + reason;
    return text;
}

} // namespace ravelo
