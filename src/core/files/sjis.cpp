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

const std::string& Sjis(const char* utf8Literal) {
    static std::mutex lock;
    static std::map<const char*, std::string> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(utf8Literal);
    if (it == cache.end()) it = cache.emplace(utf8Literal, Utf8ToSjis(utf8Literal)).first;
    return it->second;
}

} // namespace ravelo
