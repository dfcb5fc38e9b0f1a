#include "board/puzzleline.h"

namespace ravelo {

TPuzzleLine::TKind TPuzzleLine::Parse(std::string_view line, TPuzzleLine& puzzle,
                                      std::string& error) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return TKind::Skipped;
    if (line.front() == '#') return TKind::Skipped;
    if (line.size() != 81) {
        error = "expected 81 cells, found " + std::to_string(line.size()) + " characters";
        return TKind::Malformed;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '.' || (ch >= '0' && ch <= '9')) continue;
        const unsigned char byte = static_cast<unsigned char>(ch);
        std::string shown;
        if (byte >= 0x20 && byte < 0x7F)
            shown = std::string("'") + ch + "'";
        else {
            static const char hex[] = "0123456789ABCDEF";
            shown = std::string("byte 0x") + hex[byte >> 4] + hex[byte & 15];
        }
        error = "character " + std::to_string(i + 1) + " is " + shown +
                ", not a digit 1-9 or an open cell '0' or '.'";
        return TKind::Malformed;
    }
    for (size_t i = 0; i < 81; ++i)
        puzzle.Digits[i] = line[i] == '.' ? 0 : static_cast<uint8_t>(line[i] - '0');
    return TKind::Puzzle;
}

void TPuzzleLine::TypeInto(TNumMatrix& board) const {
    for (int i = 0; i < 81; ++i) {
        const uint8_t d = Digits[static_cast<size_t>(i)];
        if (d == 0) continue;
        const char text[1] = {static_cast<char>('0' + d)};
        board.EnterDigit(i / 9, i % 9, std::string_view(text, 1));
    }
}

std::string ResultLine(const TNumMatrix& board) {
    static const char hex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(81 * 4 + 16);
    for (uint16_t w : board.Cells())
        for (int shift = 12; shift >= 0; shift -= 4) line += hex[(w >> shift) & 15];
    line += ' ';
    line += std::to_string(board.FixedCount());
    line += board.IsSolved() ? " solved" : " open";
    return line;
}

} // namespace ravelo
