#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/sjis.h"

namespace ravelo {

// Record lines: the comma-separated dialect of the quiz book files. Every value is followed by
// one comma; string fields are escaped (\t, \n, \\) and quoted when they hold a blank, a comma
// or a quote.
// All scanning steps by whole Shift-JIS characters, so a trail byte 0x5C is never a backslash.

// Thrown when a field that must be an integer is not. what() is the CP932 message
// "'<field>' は整数ではありません", ready for a message box through TMessageSink.
class TNotIntegerError : public TConversionError {
public:
    explicit TNotIntegerError(const std::string& field);
    const std::string& Field() const { return FField; }

private:
    std::string FField;
};

// Thrown when a field that must be an integer is a number beyond the signed 32 bits. what() is
// the CP932 message "'<field>' は範囲外の整数です".
class TNumberRangeError : public TConversionError {
public:
    explicit TNumberRangeError(const std::string& field);
    const std::string& Field() const { return FField; }

private:
    std::string FField;
};

// Thrown by the writers for a field that would read back as something else: one holding a CR
// or a NUL, a comma-text item holding a line break, or a field that ends in half a character
// (its lead byte would take the comma behind it). The program never makes such a field, so it
// is an internal error, never a file. what() is CP932 text that never quotes the field, which
// may be a password.
class TUnwritableField : public std::logic_error {
public:
    TUnwritableField();
};

// The escaped and, where it holds a space, a comma or a quote, quoted form of one string
// field. Throws TUnwritableField for a field that no record line can carry.
std::string EncodeField(std::string_view text);

// Undoes the escapes EncodeField wrote: \t, \n and \\; any other backslash stands for itself.
std::string DecodeEscapes(std::string_view text);

// Text handed to FormatRecord unchanged (not escaped, not quoted).
struct TPlainText {
    std::string_view Text;
};

// One value of a record line; the constructor picks the value's kind.
class TRecordValue {
public:
    TRecordValue(int32_t v) : FText(std::to_string(v)) {}
    TRecordValue(int64_t v) : FText(std::to_string(v)) {}
    TRecordValue(bool v) : FText(v ? "1" : "0") {}
    TRecordValue(char c) : FText(1, c) {}
    TRecordValue(const std::string& s) : FText(EncodeField(s)) {}
    TRecordValue(std::string_view s) : FText(EncodeField(s)) {}
    TRecordValue(const char* s) : FText(EncodeField(s)) {}
    TRecordValue(TPlainText p) : FText(p.Text) {}
    const std::string& Text() const { return FText; }

private:
    std::string FText;
};

// Each value's text followed by ","; FormatRecord({17, false, "x y"}) is 17,0,"x y",
std::string FormatRecord(std::initializer_list<TRecordValue> values);

// Reads a record line field by field with a cursor that walks along the line.
// Owns the current line; the cursor is "none" until a line has been set.
class TCommaFile {
public:
    // Makes text the current line and puts the cursor at its first byte.
    void SetLine(std::string text);
    // Reads the next line of the stream (CR LF, lone LF or lone CR end it; the end is not
    // kept). Returns false at the end of the stream. A read failure throws std::ios_base::failure.
    bool ReadLine(std::istream& in);

    // Moves past tab, LF, CR and space; the byte under the cursor (0 at the end or without one).
    char SkipBlanks();
    bool HasMore() const { return FHasCursor && FCursor < FLine.size(); }
    // The next field, quotes resolved, escapes left as they are (see DecodeEscapes).
    std::string NextString();
    // The next field as an integer: empty gives 0, else ParseInt32 of it. A number beyond 32
    // bits throws TNumberRangeError, anything else that is no number TNotIntegerError.
    int32_t NextInteger();
    // True exactly when the next field is "1".
    bool NextBoolean();

    const std::string& Line() const { return FLine; }

private:
    std::string FLine;
    std::size_t FCursor = 0;
    bool FHasCursor = false;
};

} // namespace ravelo
