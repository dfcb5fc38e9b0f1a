#pragma once
#include "board/nummatrix.h"

#include <initializer_list>
#include <string_view>

namespace ravelo::testing {

// A valid solution, for where a full board is needed.
inline constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// A candidate mask from digits.
inline uint16_t M(std::initializer_list<int> digits) {
    uint16_t mask = 0;
    for (int d : digits) mask |= DigitBit(d);
    return mask;
}
inline uint16_t Given(int d) {
    return DigitBit(d) | kGivenOrigin;
}
inline uint16_t Deduced(int d) {
    return DigitBit(d) | kDeducedOrigin;
}
inline uint16_t Entered(int d) {
    return DigitBit(d) | kEnteredOrigin;
}

// Types an 81-character puzzle ('1'-'9' given, '.' or '0' open) into the board as the grid would.
inline void Type(TNumMatrix& board, std::string_view puzzle) {
    for (int i = 0; i < 81; ++i)
        if (puzzle[i] >= '1' && puzzle[i] <= '9')
            board.EnterDigit(i / 9, i % 9, puzzle.substr(i, 1));
}

} // namespace ravelo::testing
