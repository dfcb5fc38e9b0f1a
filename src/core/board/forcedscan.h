#pragma once
#include "board/units.h"

#include <array>
#include <cstdint>

namespace ravelo {

// The one test of whether a digit must go into an open cell: the only digit its fixed peers
// leave, or the only place for it in the cell's row, column, box or (cross mode) the
// diagonals through it, counted together. Compute sums up one board state per unit (the fixed
// digits, and which candidates the open cells hold at least once and at least twice), after
// which IsForced answers any cell and digit in a few operations; the summaries go stale with
// any change of the board.
class TForcedScan {
public:
    void Compute(const std::array<uint16_t, 81>& cells, bool cross);
    // cells must be the words Compute saw; digitBit is DigitBit(1..9).
    bool IsForced(const std::array<uint16_t, 81>& cells, int index, unsigned digitBit) const;

private:
    bool Cross = false;
    unsigned Fixed[TUnits::kNoUnit + 1]{}, Ones[TUnits::kNoUnit + 1]{}, Twos[TUnits::kNoUnit + 1]{};
};

} // namespace ravelo
