// The record-line reader over arbitrary lines: no input may crash or read out of bounds, a
// field that is no number ends in TNotIntegerError, and a written field reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/commafile.h"

using namespace ravelo;

namespace {

// What reading FormatRecord({t}) and DecodeEscapes gives back: t without its carriage returns,
// provided t cannot be mistaken for a quoted field and does not end in a lone lead byte.
bool Expected(const std::string& t, std::string& out) {
    bool quoteChar = false, quoted = false;
    for (std::size_t i = 0, next = 0; i < t.size(); i = next) {
        next = NextCharPos(t, i);
        const char c = t[i];
        if (IsLeadByte(c)) {
            if (next == i + 1) return false;
            out.append(t, i, 2);
            continue;
        }
        if (c == '"') quoteChar = true;
        if (c == ' ' || c == ',') quoted = true;
        if (c != '\r') out += c;
    }
    return !quoteChar || quoted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Walk the line with a mix of reads chosen by the line's own bytes.
    TCommaFile f;
    f.SetLine(text);
    std::size_t step = 0;
    while (f.HasMore()) {
        switch (size ? data[step % size] % 4 : 0) {
        case 0:
            DecodeEscapes(f.NextString());
            break;
        case 1:
            try {
                f.NextInteger();
            } catch (const TNotIntegerError& e) {
                if (e.Field().empty()) std::abort();
            } catch (const TNumberRangeError& e) {
                if (e.Field().empty()) std::abort();
            }
            break;
        case 2:
            f.NextBoolean();
            break;
        default:
            f.SkipBlanks();
            f.NextString();
        }
        if (++step > size + 1) std::abort(); // every read moves forward
    }
    if (!f.NextString().empty()) std::abort();

    // The same bytes as a file of lines.
    std::istringstream in(text);
    TCommaFile lines;
    while (lines.ReadLine(in)) {
        while (lines.HasMore()) lines.NextString();
    }

    // Writing then reading gives the text back.
    std::string expected;
    if (Expected(text, expected)) {
        TCommaFile back;
        back.SetLine(FormatRecord({text, 7}));
        if (DecodeEscapes(back.NextString()) != expected) std::abort();
        if (back.NextInteger() != 7 || back.HasMore()) std::abort();
    }
    return 0;
}
