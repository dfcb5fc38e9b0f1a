#include "board/puzzletext.h"
#include "board/nummatrix.h"

namespace ravelo {

namespace {

// Which unit of what kind holds two of the same digit, for the user; empty when none does.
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

} // namespace

bool ReadPuzzleText(std::string_view text, bool cross, std::array<uint8_t, 81>& digits,
                    std::string& error) {
    std::array<uint8_t, 81> read{};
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
    error = FirstClash(read, cross);
    if (!error.empty()) return false;
    digits = read;
    return true;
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
