#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomicfile.h"

namespace ravelo {

enum class TWindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A window rectangle in screen pixels; Right and Bottom are exclusive (Left + width).
struct TWindowRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const TWindowRect&) const = default;
};

enum class TFontPitch { Default = 0, Variable = 1, Fixed = 2 };

// A font as the settings keep it, free of any toolkit; the window side turns it into a QFont.
// Color is the 32-bit colour code: 0x80000000 | index is a system colour (0x80000008, the
// default, is the window-text colour), anything else is 0x00BBGGRR with red in the low byte.
struct TFontSpec {
    static constexpr int32_t Bold = 1;
    static constexpr int32_t Italic = 2;
    static constexpr int32_t Underline = 4;
    static constexpr int32_t StrikeOut = 8;
    static constexpr uint32_t WindowTextColor = 0x80000008u;

    std::string Name = "Sans Serif"; // face name, CP932
    int32_t Charset = 1;             // 1 default, 128 Shift-JIS; the file keeps the low 8 bits
    uint32_t Color = WindowTextColor;
    int32_t Style = 0; // sum of Bold, Italic, Underline, StrikeOut
    int32_t Size = 9;  // points
    TFontPitch Pitch = TFontPitch::Default;
    bool operator==(const TFontSpec&) const = default;
};

// The font value: face, charset, "$" colour (upper-case hex, at least six digits), style bits,
// size and pitch, as one comma-text line.
std::string FontValue(const TFontSpec& font);
// Applies a font value of exactly six well-formed fields; otherwise the font is left as it was
// and the result is false.
bool ApplyFontValue(std::string_view value, TFontSpec& font);

// The window value: state code, left, top, right, bottom.
std::string WindowValue(TWindowState state, const TWindowRect& rect);
// Parses a window value of exactly five integers with a state 0–2. Anything else (a wrong
// field count, a malformed number, an unknown state) gives state normal and rectangle 0, 0, 0, 0
// (no stored position), and the result is false.
bool ParseWindowValue(std::string_view value, TWindowState& state, TWindowRect& rect);

// The settings file as a list of "KEY=value" lines without sections: read whole when created,
// written whole (through an atomic write, CR LF after every line) when flushed or destroyed if
// anything was stored. Keys compare without regard to ASCII case; the first line with a key is
// the one read and replaced; lines of other keys and lines without a key are kept. Owns its
// lines.
class TInitFile {
public:
    // Reads the file if it exists. An empty name neither reads nor writes.
    explicit TInitFile(std::string fileName);
    // Writes the lines if anything was stored; a failure is dropped (call Flush to see it).
    ~TInitFile();
    TInitFile(const TInitFile&) = delete;
    TInitFile& operator=(const TInitFile&) = delete;

    int32_t ReadInteger(std::string_view key, int32_t defaultValue) const;
    void WriteInteger(std::string_view key, int32_t value);
    // A key line with nothing after "=" gives the empty text, not the default.
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;
    // Replaces the key's first line, or appends one; an empty value removes it. Later lines
    // with the same key are removed either way, so the value stored is the one read next.
    void WriteString(std::string_view key, std::string_view value);
    void ReadFont(std::string_view key, TFontSpec& font, std::string_view defaultText) const;
    void WriteFont(std::string_view key, const TFontSpec& font);
    void ReadWindowInfo(std::string_view key, TWindowState& state, TWindowRect& rect) const;
    void WriteWindowInfo(std::string_view key, TWindowState state, const TWindowRect& rect);
    // Case-insensitive ascending order of the whole lines.
    void Sort();

    // Writes the file if anything was stored and clears Modified, also after a failure (so a
    // failure is met once). A file that existed but could not be read is not overwritten, so
    // the lines that could not be read are not lost; one read only up to a NUL is first kept
    // beside it (KeepDamagedOriginal), and not replaced when that fails. False with the
    // reason on failure.
    bool Flush(std::string& error);

    // The lines from a text's bytes (see SplitTextLines), and the bytes a save writes.
    void SetText(std::string_view text);
    std::string Text() const;

    bool Modified() const { return FModified; }
    const std::vector<std::string>& Lines() const { return FLines; }
    const std::string& FileName() const { return FFileName; }
    // How reading at creation went, and the system's message when it failed.
    TReadResult ReadResult() const { return FReadResult; }
    const std::string& ReadError() const { return FReadError; }
    // The line (from 1) at whose NUL reading stopped; 0 when the file held none, and again
    // once a save kept the original.
    int NulLine() const { return FNulLine; }

private:
    // Index of the first line with the key, or -1.
    long Find(std::string_view key) const;

    std::string FFileName;
    std::vector<std::string> FLines;
    bool FModified = false;
    TReadResult FReadResult = TReadResult::Missing;
    std::string FReadError;
    int FNulLine = 0;
};

} // namespace ravelo
