// The record-line reader over arbitrary lines: no input may crash or read out of bounds, a
// field that is no number ends in TNotIntegerError, and a written field reads back or is
// refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/commafile.h"

using namespace ravelo;

namespace {

// Whether a record line can carry t: no CR (it would end the line), no NUL (damage when read)
// and no lone lead byte at its end (it would take the comma behind it).
bool Writable(const std::string& t) {
    for (std::size_t i = 0, next = 0; i < t.size(); i = next) {
        next = NextCharPos(t, i);
        if (t[i] == '\r' || t[i] == '\0' || (IsLeadByte(t[i]) && next == i + 1)) return false;
    }
    return true;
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

    // Writing then reading gives the text back, or the text is refused.
    if (Writable(text)) {
        TCommaFile back;
        back.SetLine(FormatRecord({text, 7}));
        if (DecodeEscapes(back.NextString()) != text) std::abort();
        if (back.NextInteger() != 7 || back.HasMore()) std::abort();
    } else {
        try {
            EncodeField(text);
            std::abort();
        } catch (const TUnwritableField&) {
        }
    }
    return 0;
}
