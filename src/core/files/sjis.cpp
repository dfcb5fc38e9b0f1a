#include "files/sjis.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace ravelo {
namespace {

std::string Convert(std::string_view in, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw TConversionError(std::string("no converter from ") + from + " to " + to);
    std::string out;
    out.resize(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t done = 0;
    for (;;) {
        char* dst = out.data() + done;
        size_t dstLeft = out.size() - done;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        done = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        iconv_close(cd);
        const size_t at = in.size() - srcLeft;
        if (std::string_view(to) == "CP932")
            throw TConversionError(
                "the text holds a character that Shift-JIS cannot store (at byte " +
                std::to_string(at) + ")");
        throw TConversionError("the text is not valid " + std::string(from) + " (at byte " +
                               std::to_string(at) + ")");
    }
    iconv_close(cd);
    out.resize(done);
    return out;
}

} // namespace

std::string SjisToUtf8(std::string_view sjis) {
    return Convert(sjis, "CP932", "UTF-8");
}

std::string Utf8ToSjis(std::string_view utf8) {
    return Convert(utf8, "UTF-8", "CP932");
}

bool FitsSjis(std::string_view utf8) {
    try {
        Utf8ToSjis(utf8);
        return true;
    } catch (const TConversionError&) {
        return false;
    }
}

namespace {

// A character the message can show as it is: printable ASCII, half-width kana, or a lead byte
// with a trail byte that CP932 maps to a character.
bool Printable(std::string_view ch) {
    const auto b = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return (b >= 0x20 && b < 0x7F) || (b >= 0xA1 && b <= 0xDF);
    const auto t = static_cast<unsigned char>(ch[1]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    try {
        SjisToUtf8(ch);
        return true;
    } catch (const TConversionError&) {
        return false;
    }
}

} // namespace

std::string QuoteForMessage(std::string_view field, std::size_t maxChars) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t chars = 0, i = 0;
    for (std::size_t next = 0; i < field.size() && chars < maxChars; i = next, ++chars) {
        next = NextCharPos(field, i);
        const std::string_view ch = field.substr(i, next - i);
        if (Printable(ch)) {
            out += ch;
            continue;
        }
        for (const char c : ch) {
            const auto b = static_cast<unsigned char>(c);
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    if (i < field.size()) out += "...";
    return out;
}

const std::string& Sjis(const char* utf8Literal) {
    static std::mutex lock;
    static std::map<const char*, std::string> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(utf8Literal);
    if (it == cache.end()) it = cache.emplace(utf8Literal, Utf8ToSjis(utf8Literal)).first;
    return it->second;
}

} // namespace ravelo
