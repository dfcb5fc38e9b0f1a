#include "files/initfile.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "files/commafile.h"
#include "files/stringcsv.h"

namespace ravelo {
namespace {

// The settings end at a NUL byte, as a text editor would show them.
std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// ASCII letters lowered, stepping by whole Shift-JIS characters so trail bytes stay as they are.
std::string FoldCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); i = NextCharPos(out, i)) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// True when the line's key (the text before its first "=") is foldedKey, case folded.
bool HasKey(std::string_view line, const std::string& foldedKey) {
    const std::size_t eq = line.find('=');
    return eq == foldedKey.size() && FoldCase(line.substr(0, eq)) == foldedKey;
}

bool ParseAll(const std::vector<std::string>& fields, std::size_t from, int32_t* out,
              std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!TryTextToInteger(fields[from + i], out[i])) return false;
    return true;
}

} // namespace

std::string FontValue(const TFontSpec& font) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "$%06X", static_cast<unsigned>(font.Color));
    const int pitch = font.Pitch == TFontPitch::Variable ? 1
                      : font.Pitch == TFontPitch::Fixed  ? 2
                                                         : 0;
    return JoinCommaText({font.Name, std::to_string(font.Charset & 0xFF), colour,
                          std::to_string(font.Style & 15), std::to_string(font.Size),
                          std::to_string(pitch)});
}

bool ApplyFontValue(std::string_view value, TFontSpec& font) {
    const std::vector<std::string> fields = SplitCommaText(value);
    if (fields.size() != 6) return false;
    // charset, colour, style, size, pitch: all or nothing, so a damaged line changes nothing.
    int32_t n[5];
    if (!ParseAll(fields, 1, n, 5)) return false;
    font.Name = fields[0];
    font.Charset = n[0];
    font.Color = static_cast<uint32_t>(n[1]);
    font.Style = n[2] & 15; // the fonts are fresh when read: the stored set is the style
    font.Size = n[3];
    font.Pitch = n[4] == 1   ? TFontPitch::Variable
                 : n[4] == 2 ? TFontPitch::Fixed
                             : TFontPitch::Default;
    return true;
}

std::string WindowValue(TWindowState state, const TWindowRect& rect) {
    const int code = static_cast<int>(state);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d", code >= 0 && code <= 2 ? code : 0,
                  static_cast<int>(rect.Left), static_cast<int>(rect.Top),
                  static_cast<int>(rect.Right), static_cast<int>(rect.Bottom));
    return buf;
}

bool ParseWindowValue(std::string_view value, TWindowState& state, TWindowRect& rect) {
    state = TWindowState::Normal;
    rect = TWindowRect{};
    const std::vector<std::string> fields = SplitCommaText(value);
    int32_t n[5];
    if (fields.size() != 5 || !ParseAll(fields, 0, n, 5) || n[0] < 0 || n[0] > 2) return false;
    state = static_cast<TWindowState>(n[0]);
    rect = TWindowRect{n[1], n[2], n[3], n[4]};
    return true;
}

TInitFile::TInitFile(std::string fileName) : FFileName(std::move(fileName)) {
    if (FFileName.empty()) return;
    std::string content;
    FReadResult = ReadWholeFile(FFileName, content, FReadError);
    if (FReadResult == TReadResult::Ok) {
        const std::string_view read = UpToNul(content);
        FLines = SplitTextLines(read);
        if (read.size() < content.size()) {
            // The NUL is on the last line read, or starts the next one.
            const bool startsLine = read.empty() || read.back() == '\n' || read.back() == '\r';
            FNulLine = static_cast<int>(FLines.size()) + (startsLine ? 1 : 0);
        }
    }
    FModified = false;
}

void TInitFile::SetText(std::string_view text) {
    FLines = SplitTextLines(UpToNul(text));
}

std::string TInitFile::Text() const {
    std::string content;
    for (const std::string& line : FLines) content += line + "\r\n";
    return content;
}

TInitFile::~TInitFile() {
    std::string error;
    Flush(error);
}

long TInitFile::Find(std::string_view key) const {
    const std::string wanted = FoldCase(key);
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (HasKey(FLines[i], wanted)) return static_cast<long>(i);
    return -1;
}

std::string TInitFile::ReadString(std::string_view key, std::string_view defaultValue) const {
    const long i = Find(key);
    if (i < 0) return std::string(defaultValue);
    const std::string& line = FLines[static_cast<std::size_t>(i)];
    return line.substr(line.find('=') + 1);
}

void TInitFile::WriteString(std::string_view key, std::string_view value) {
    const long i = Find(key);
    if (i >= 0) {
        // Later lines with the same key go too: the save sorts the lines, and a leftover that
        // sorted first would be read next time in place of the value stored now.
        const std::string wanted = FoldCase(key);
        for (std::size_t k = FLines.size(); k-- > static_cast<std::size_t>(i) + 1;) {
            if (HasKey(FLines[k], wanted)) FLines.erase(FLines.begin() + static_cast<long>(k));
        }
    }
    if (value.empty()) {
        if (i >= 0) FLines.erase(FLines.begin() + i);
    } else {
        std::string line = std::string(key) + "=" + std::string(value);
        if (i >= 0)
            FLines[static_cast<std::size_t>(i)] = std::move(line);
        else
            FLines.push_back(std::move(line));
    }
    FModified = true;
}

int32_t TInitFile::ReadInteger(std::string_view key, int32_t defaultValue) const {
    int32_t value = defaultValue;
    // A hand-edited value that is no number keeps the default, so start-up never fails on it.
    if (!TryTextToInteger(ReadString(key, ""), value)) return defaultValue;
    return value;
}

void TInitFile::WriteInteger(std::string_view key, int32_t value) {
    WriteString(key, std::to_string(value));
}

void TInitFile::ReadFont(std::string_view key, TFontSpec& font,
                         std::string_view defaultText) const {
    ApplyFontValue(ReadString(key, defaultText), font);
}

void TInitFile::WriteFont(std::string_view key, const TFontSpec& font) {
    WriteString(key, FontValue(font));
}

void TInitFile::ReadWindowInfo(std::string_view key, TWindowState& state, TWindowRect& rect) const {
    ParseWindowValue(ReadString(key, ""), state, rect);
}

void TInitFile::WriteWindowInfo(std::string_view key, TWindowState state, const TWindowRect& rect) {
    WriteString(key, WindowValue(state, rect));
}

void TInitFile::Sort() {
    // Lowered ASCII in byte order: stable and independent of the machine's locale, and
    // "_" and the other marks come before the letters as in a locale's order.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(FLines.size());
    for (std::string& line : FLines) keyed.emplace_back(FoldCase(line), std::move(line));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) FLines[i] = std::move(keyed[i].second);
}

bool TInitFile::Flush(std::string& error) {
    if (FFileName.empty() || !FModified) return true;
    FModified = false;
    if (FReadResult == TReadResult::Failed) {
        error = FReadError;
        return false;
    }
    if (FNulLine > 0) {
        std::string copy;
        // Without the copy, replacing the file would lose what follows the NUL.
        if (!KeepDamagedOriginal(FFileName, copy, error) && ::access(FFileName.c_str(), F_OK) == 0)
            return false;
        FNulLine = 0;
    }
    return WriteFileAtomically(FFileName, Text(), error);
}

} // namespace ravelo
