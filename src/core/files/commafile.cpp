#include "files/commafile.h"

#include "files/integertext.h"

#include <istream>

namespace ravelo {

TNotIntegerError::TNotIntegerError(const std::string& field)
    : TConversionError("'" + QuoteForMessage(field) + "'" + Sjis(" は整数ではありません")),
      FField(field) {}

TNumberRangeError::TNumberRangeError(const std::string& field)
    : TConversionError("'" + QuoteForMessage(field) + "'" + Sjis(" は範囲外の整数です")),
      FField(field) {}

TUnwritableField::TUnwritableField()
    : std::logic_error(Sjis("内部エラー: 改行、NUL 文字または半端な文字を含む項目は書込めません")) {
}

std::string EncodeField(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    bool quote = false;
    for (std::size_t i = 0, next = 0; i < text.size(); i = next) {
        next = NextCharPos(text, i);
        const char c = text[i];
        if (IsLeadByte(c)) {
            if (next - i < 2) throw TUnwritableField();
            out += text.substr(i, next - i);
            continue;
        }
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
        case '\0':
            // A CR ends the line it is read from, a NUL makes the line damage.
            throw TUnwritableField();
        case '"':
            // Only inside quotes are two quotes one; bare, they would be read as two.
            quote = true;
            out += "\"\"";
            break;
        case ' ':
        case ',':
            quote = true;
            out += c;
            break;
        default:
            out += c;
        }
    }
    return quote ? "\"" + out + "\"" : out;
}

std::string DecodeEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0, next = 0; i < text.size(); i = next) {
        next = NextCharPos(text, i);
        const char c = text[i];
        if (c == '\\' && next < text.size()) {
            const char n = text[next];
            if (n == 't' || n == 'n' || n == '\\') {
                out += n == 't' ? '\t' : n == 'n' ? '\n' : '\\';
                ++next;
                continue;
            }
        }
        out += text.substr(i, next - i);
    }
    return out;
}

std::string FormatRecord(std::initializer_list<TRecordValue> values) {
    std::string out;
    for (const TRecordValue& v : values) {
        out += v.Text();
        out += ',';
    }
    return out;
}

void TCommaFile::SetLine(std::string text) {
    FLine = std::move(text);
    FCursor = 0;
    FHasCursor = true;
}

bool TCommaFile::ReadLine(std::istream& in) {
    std::string line;
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) {
        if (in.bad()) throw std::ios_base::failure("the file cannot be read");
        return false;
    }
    bool any = false;
    for (;;) {
        const auto ch = buf->sbumpc();
        if (ch == std::char_traits<char>::eof()) {
            in.setstate(std::ios_base::eofbit);
            if (!any) return false;
            break;
        }
        any = true;
        if (ch == '\n') break;
        if (ch == '\r') {
            if (buf->sgetc() == '\n') buf->sbumpc();
            break;
        }
        line += static_cast<char>(ch);
    }
    SetLine(std::move(line));
    return true;
}

char TCommaFile::SkipBlanks() {
    if (!FHasCursor) return 0;
    while (FCursor < FLine.size()) {
        const char c = FLine[FCursor];
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ') return c;
        ++FCursor;
    }
    return 0;
}

std::string TCommaFile::NextString() {
    std::string out;
    if (!FHasCursor) return out;
    SkipBlanks();
    const std::size_t n = FLine.size();
    bool quoted = false;
    if (FCursor < n && FLine[FCursor] == '"') {
        quoted = true;
        ++FCursor;
    }
    while (FCursor < n) {
        const char c = FLine[FCursor];
        if (quoted && c == '"') {
            if (FCursor + 1 < n && FLine[FCursor + 1] == '"') {
                out += '"';
                FCursor += 2;
            } else {
                quoted = false;
                ++FCursor;
            }
            continue;
        }
        if (!quoted && c == ',') break;
        const std::size_t next = NextCharPos(FLine, FCursor);
        out.append(FLine, FCursor, next - FCursor);
        FCursor = next;
    }
    if (FCursor < n && FLine[FCursor] == ',') ++FCursor;
    return out;
}

int32_t TCommaFile::NextInteger() {
    const std::string field = NextString();
    if (field.empty()) return 0;
    int32_t value = 0;
    switch (ParseInt32(field, value)) {
    case TIntegerText::Ok:
        return value;
    case TIntegerText::OutOfRange:
        throw TNumberRangeError(field);
    case TIntegerText::NotANumber:
        break;
    }
    throw TNotIntegerError(field);
}

bool TCommaFile::NextBoolean() {
    return NextString() == "1";
}

} // namespace ravelo
