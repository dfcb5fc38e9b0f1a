#include "board/puzzletext.h"
#include "board/nummatrix.h"

#include <algorithm>
#include <vector>

namespace ravelo {

std::string FirstClash(const std::array<uint8_t, 81>& digits, bool cross) {
    // The unit's name: "%" stands for its number.
    const auto check = [&](const char* kind, int number, auto cellOf) -> std::string {
        unsigned seen = 0;
        for (int k = 0; k < 9; ++k) {
            const int d = digits[static_cast<size_t>(cellOf(k))];
            if (d == 0) continue;
            if (seen & (1u << d)) {
                std::string unit = kind;
                if (const size_t at = unit.find('%'); at != std::string::npos)
                    unit.replace(at, 1, std::to_string(number));
                return unit + "に" + std::to_string(d) + "が2つあります";
            }
            seen |= 1u << d;
        }
        return {};
    };
    for (int u = 0; u < 9; ++u) {
        std::string clash = check("%行目", u + 1, [u](int k) { return u * 9 + k; });
        if (clash.empty()) clash = check("%列目", u + 1, [u](int k) { return k * 9 + u; });
        if (clash.empty())
            clash = check("%番目のブロック", u + 1,
                          [u](int k) { return (u / 3 * 3 + k / 3) * 9 + u % 3 * 3 + k % 3; });
        if (!clash.empty()) return clash;
    }
    if (!cross) return {};
    std::string clash = check("右下がりの対角線", 0, [](int k) { return k * 10; });
    if (clash.empty()) clash = check("右上がりの対角線", 0, [](int k) { return k * 8 + 8; });
    return clash;
}

std::string DigitsLine(const std::array<uint8_t, 81>& digits) {
    std::string line;
    for (const uint8_t d : digits) line += d ? static_cast<char>('0' + d) : '.';
    return line;
}

namespace {

bool Accept(const std::array<uint8_t, 81>& read, bool cross, std::array<uint8_t, 81>& digits,
            std::string& error) {
    error = FirstClash(read, cross);
    if (!error.empty()) return false;
    digits = read;
    return true;
}

// The cells in board order, everything else passed over; the reader of one line and of a
// drawn grid.
bool ReadCells(std::string_view text, std::array<uint8_t, 81>& read, std::string& error) {
    size_t cells = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '|' || c == '-' || c == '+')
            continue;
        if (c != '.' && (c < '0' || c > '9')) {
            const bool printable = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F &&
                                   static_cast<unsigned char>(c) < 0x80;
            error = printable ? std::string("「") + c + "」は盤面のマスとして読めません"
                              : "盤面のマスとして読めない文字があります";
            return false;
        }
        if (cells < read.size()) read[cells] = c == '.' ? 0 : static_cast<uint8_t>(c - '0');
        ++cells;
    }
    if (cells != read.size()) {
        error = "マスが" + std::to_string(cells) + "個あります（81個必要です）";
        return false;
    }
    return true;
}

// The character at i, i moved past it; a byte that starts no character is U+FFFD.
char32_t NextChar(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const size_t length = lead >= 0xF8   ? 0
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    if (length == 0 || s.size() - i < length) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = c << 6 | (next & 0x3Fu);
    }
    // An over-long form could pass for a digit.
    if (c < (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u)) c = 0xFFFD;
    i += length;
    return c;
}

// Web pages pad cells with no-break and ideographic spaces as well.
bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x3000 || c == 0xFEFF;
}

// 0-9 for an ASCII or a full-width digit, else -1.
int DigitValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 0xFF10 && c <= 0xFF19) return static_cast<int>(c - 0xFF10);
    return -1;
}

// What a table cell holds so far: nothing but blanks, one digit, or anything else.
struct TCellText {
    int Digit = -1;
    bool Other = false;
    void Add(char32_t c) {
        if (IsBlank(c)) return;
        const int d = DigitValue(c);
        if (d >= 0 && Digit < 0 && !Other)
            Digit = d;
        else
            Other = true;
    }
    // The given digit, 0 for an open cell.
    uint8_t Given() const { return !Other && Digit > 0 ? static_cast<uint8_t>(Digit) : 0; }
};

// A field of a table copied as text: 0-9 (0 open, as is an empty or blank field or "."),
// -1 when it is no cell.
int FieldValue(std::string_view field) {
    TCellText cell;
    for (size_t i = 0; i < field.size();) {
        const char32_t c = NextChar(field, i);
        cell.Add(c == '.' && cell.Digit < 0 && !cell.Other ? U'0' : c);
    }
    return cell.Other ? -1 : std::max(cell.Digit, 0);
}

std::string CellName(size_t row, size_t col) {
    return std::to_string(row + 1) + "行目" + std::to_string(col + 1) + "列目";
}

enum class TTableText { None, Refused, Read };

// Reads 9 lines of 9 fields, split at tabs when the text has any, else at single blanks.
// Refused (with error) is text of that shape with a field that is no cell, and text of
// several lines, each with a tab, but of the wrong shape; other text is none of the reader's.
TTableText ReadTableText(std::string_view text, std::array<uint8_t, 81>& read, std::string& error) {
    std::array<std::string_view, 9> lines;
    size_t count = 0, emptyBetween = 0;
    bool anyTab = false, everyTab = true;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        // Empty lines before and after the table are no rows of it.
        if (line.empty()) {
            if (count > 0) ++emptyBetween;
            continue;
        }
        for (; emptyBetween > 0; --emptyBetween) {
            if (count < lines.size()) lines[count] = {};
            ++count;
        }
        if (count < lines.size()) lines[count] = line;
        ++count;
        const bool tab = line.find('\t') != std::string_view::npos;
        anyTab = anyTab || tab;
        everyTab = everyTab && tab;
    }
    // One line is more likely a puzzle line with a stray tab than a row of a table.
    const bool speak = anyTab && everyTab && count > 1;
    if (count != lines.size()) {
        if (!speak) return TTableText::None;
        error = "表が" + std::to_string(count) + "行あります（9行必要です）";
        return TTableText::Refused;
    }
    const char separator = anyTab ? '\t' : ' ';
    for (size_t r = 0; r < lines.size(); ++r) {
        const size_t fields =
            1 + static_cast<size_t>(std::count(lines[r].begin(), lines[r].end(), separator));
        if (fields == 9) continue;
        if (!speak) return TTableText::None;
        error = "表の" + std::to_string(r + 1) + "行目のマスが" + std::to_string(fields) +
                "個あります（9個必要です）";
        return TTableText::Refused;
    }
    for (size_t r = 0; r < lines.size(); ++r) {
        std::string_view rest = lines[r];
        for (size_t c = 0; c < 9; ++c) {
            const size_t end = std::min(rest.find(separator), rest.size());
            const std::string_view field = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            const int value = FieldValue(field);
            if (value >= 0) {
                read[r * 9 + c] = static_cast<uint8_t>(value);
                continue;
            }
            std::string_view shown = field;
            while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
            while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
            const bool quotable =
                shown.size() <= 12 && std::none_of(shown.begin(), shown.end(), [](char ch) {
                    return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
                });
            error = "表の" + CellName(r, c) +
                    (quotable ? "の「" + std::string(shown) + "」" : std::string()) +
                    "はマスとして読めません";
            return TTableText::Refused;
        }
    }
    return TTableText::Read;
}

// Enough for a table copied with the page's styles written into every cell.
constexpr size_t kHtmlScanLimit = size_t{4} << 20;
// Deeper tables count as their enclosing cell's content only.
constexpr size_t kTableDepthLimit = 8;

// A table of html as far as it has been read: its rows' cells while every row has 9.
struct THtmlTable {
    std::array<uint8_t, 81> Digits{};
    size_t Rows = 0, Cells = 0;
    bool InRow = false, InCell = false, Bad = false;
    TCellText Cell;

    void CloseCell() {
        if (!InCell) return;
        InCell = false;
        if (Rows < 9 && Cells < 9) Digits[Rows * 9 + Cells] = Cell.Given();
        ++Cells;
    }
    void OpenCell() {
        CloseCell();
        if (!InRow) OpenRow();
        InCell = true;
        Cell = {};
    }
    // A row without cells is left out, as it shows nothing.
    void CloseRow() {
        CloseCell();
        if (!InRow) return;
        InRow = false;
        if (Cells == 0) return;
        if (Cells != 9 || Rows == 9)
            Bad = true;
        else
            ++Rows;
    }
    void OpenRow() {
        CloseRow();
        InRow = true;
        Cells = 0;
    }
    // An empty 9x9 table is more likely part of the page than the puzzle.
    bool IsPuzzle() {
        CloseRow();
        return !Bad && Rows == 9 &&
               std::any_of(Digits.begin(), Digits.end(), [](uint8_t d) { return d != 0; });
    }
};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The character of the reference at i ("&nbsp;", "&#53;", "&#x35;"), i moved past it; any
// other reference reads as a plain "&", which is no blank and no digit either.
char32_t NextReference(std::string_view html, size_t& i) {
    size_t p = i + 1;
    if (p < html.size() && html[p] == '#') {
        ++p;
        const bool hex = p < html.size() && (html[p] == 'x' || html[p] == 'X');
        if (hex) ++p;
        char32_t value = 0;
        size_t digits = 0;
        for (; p < html.size() && digits < 8; ++p, ++digits) {
            const char c = AsciiLower(html[p]);
            if (c >= '0' && c <= '9')
                value = value * (hex ? 16 : 10) + static_cast<char32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                value = value * 16 + static_cast<char32_t>(c - 'a' + 10);
            else
                break;
        }
        if (digits > 0) {
            i = p < html.size() && html[p] == ';' ? p + 1 : p;
            return value;
        }
    } else {
        size_t end = p;
        while (end < html.size() && end - p < 8 && IsAsciiAlnum(html[end])) ++end;
        const std::string_view name = html.substr(p, end - p);
        if (name == "nbsp" || name == "ensp" || name == "emsp" || name == "thinsp") {
            i = end < html.size() && html[end] == ';' ? end + 1 : end;
            return 0xA0;
        }
    }
    ++i;
    return '&';
}

// Where the end tag of name starts from i on, in any letter case; the end of html if none.
size_t FindEndTag(std::string_view html, size_t i, std::string_view name) {
    for (;;) {
        i = html.find("</", i);
        if (i == std::string_view::npos) return html.size();
        const std::string_view rest = html.substr(i + 2);
        if (rest.size() >= name.size() &&
            std::equal(name.begin(), name.end(), rest.begin(),
                       [](char a, char b) { return a == AsciiLower(b); }) &&
            (rest.size() == name.size() || !IsAsciiAlnum(rest[name.size()])))
            return i;
        i += 2;
    }
}

// The first 9x9 table of html with a given digit; one pass, no backtracking.
bool ReadHtmlTable(std::string_view html, std::array<uint8_t, 81>& read) {
    const bool cut = html.size() > kHtmlScanLimit;
    html = html.substr(0, kHtmlScanLimit);
    std::vector<THtmlTable> open;
    open.reserve(kTableDepthLimit);
    size_t deeper = 0;
    // Text in a nested table belongs to the enclosing cells too: a wrapped digit is still
    // the cell's, a nested grid of candidates makes it open.
    const auto addText = [&open](char32_t c) {
        for (THtmlTable& table : open)
            if (table.InCell) table.Cell.Add(c);
    };
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '&') {
            addText(NextReference(html, i));
            continue;
        }
        if (html[i] != '<') {
            addText(NextChar(html, i));
            continue;
        }
        const std::string_view at = html.substr(i);
        if (at.substr(0, 4) == "<!--") {
            const size_t end = html.find("-->", i + 4);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        if (at.size() > 1 && (at[1] == '!' || at[1] == '?')) {
            const size_t end = html.find('>', i);
            if (end == std::string_view::npos) break;
            i = end + 1;
            continue;
        }
        const bool closing = at.size() > 1 && at[1] == '/';
        const size_t nameStart = i + (closing ? 2 : 1);
        if (nameStart >= html.size() || !IsAsciiLetter(html[nameStart])) {
            addText('<');
            ++i;
            continue;
        }
        size_t nameEnd = nameStart;
        while (nameEnd < html.size() && IsAsciiAlnum(html[nameEnd])) ++nameEnd;
        std::string name;
        if (nameEnd - nameStart <= 8)
            for (size_t k = nameStart; k < nameEnd; ++k) name += AsciiLower(html[k]);
        // To the tag's ">", past quoted attribute values.
        size_t end = nameEnd;
        char quote = 0, last = 0;
        for (; end < html.size(); ++end) {
            const char c = html[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '>') {
                break;
            } else if ((c == '"' || c == '\'') && last == '=') {
                quote = c;
            }
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') last = c;
        }
        if (end >= html.size()) break;
        i = end + 1;
        if (!closing &&
            (name == "script" || name == "style" || name == "textarea" || name == "title")) {
            i = FindEndTag(html, i, name);
            continue;
        }
        if (name == "table") {
            if (!closing) {
                if (open.size() < kTableDepthLimit)
                    open.emplace_back();
                else
                    ++deeper;
            } else if (deeper > 0) {
                --deeper;
            } else if (!open.empty()) {
                if (open.back().IsPuzzle()) {
                    read = open.back().Digits;
                    return true;
                }
                open.pop_back();
            }
            continue;
        }
        if (open.empty() || deeper > 0) continue;
        THtmlTable& table = open.back();
        if (name == "td" || name == "th") {
            if (closing)
                table.CloseCell();
            else
                table.OpenCell();
        } else if (name == "tr") {
            if (closing)
                table.CloseRow();
            else
                table.OpenRow();
        } else if (name == "thead" || name == "tbody" || name == "tfoot") {
            table.CloseRow();
        }
    }
    // Tables left open end with the text; a cut text may have lost their rows.
    if (cut) return false;
    for (auto table = open.rbegin(); table != open.rend(); ++table)
        if (table->IsPuzzle()) {
            read = table->Digits;
            return true;
        }
    return false;
}

} // namespace

bool ReadPuzzleText(std::string_view text, bool cross, std::array<uint8_t, 81>& digits,
                    std::string& error) {
    std::array<uint8_t, 81> read{};
    std::string tableError;
    const TTableText table = ReadTableText(text, read, tableError);
    if (table == TTableText::Read) return Accept(read, cross, digits, error);
    // Text that reads both ways reads the same: every field is then one cell.
    if (ReadCells(text, read, error)) return Accept(read, cross, digits, error);
    if (table == TTableText::Refused) error = tableError;
    return false;
}

bool ReadPastedPuzzle(std::string_view html, std::string_view text, bool cross,
                      std::array<uint8_t, 81>& digits, std::string& error) {
    std::array<uint8_t, 81> read{};
    if (ReadHtmlTable(html, read)) return Accept(read, cross, digits, error);
    return ReadPuzzleText(text, cross, digits, error);
}

std::string BoardLine(const TNumMatrix& board, bool givensOnly) {
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i) {
        const TCellKind kind = board.CellKind(i / 9, i % 9);
        if (kind == TCellKind::Open || (givensOnly && kind != TCellKind::Given)) continue;
        const uint16_t mask = board.Candidates(i / 9, i % 9);
        for (int d = 1; d <= 9; ++d)
            if (mask == DigitBit(d)) line[static_cast<size_t>(i)] = static_cast<char>('0' + d);
    }
    return line;
}

std::array<uint8_t, 81> GivenDigits(const TNumMatrix& board) {
    std::array<uint8_t, 81> digits{};
    for (int i = 0; i < 81; ++i) {
        if (board.CellKind(i / 9, i % 9) != TCellKind::Given) continue;
        const uint16_t mask = board.Candidates(i / 9, i % 9);
        for (int d = 1; d <= 9; ++d)
            if (mask == DigitBit(d)) digits[static_cast<size_t>(i)] = static_cast<uint8_t>(d);
    }
    return digits;
}

void EnterPuzzle(TNumMatrix& board, const std::array<uint8_t, 81>& digits) {
    const std::array<uint16_t, 81> before = board.Cells();
    board.ClearAll();
    for (int i = 0; i < 81; ++i)
        if (const int d = digits[static_cast<size_t>(i)])
            board.EnterDigit(i / 9, i % 9, std::string(1, static_cast<char>('0' + d)));
    // Clearing emptied the undo stack: the old cells become the one step back.
    board.UndoStack.PushRange(before.data(), before.size());
}

} // namespace ravelo
