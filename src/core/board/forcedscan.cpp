#include "board/forcedscan.h"

#include "board/cellstack.h"

namespace ravelo {

void TForcedScan::Compute(const std::array<uint16_t, 81>& cells, bool cross) {
    Cross = cross;
    for (int u = 0; u <= TUnits::kNoUnit; ++u) Fixed[u] = Ones[u] = Twos[u] = 0;
    for (int i = 0; i < 81; ++i) {
        const uint16_t w = cells[static_cast<size_t>(i)];
        const unsigned fixed = FixedCandidates(w);
        const unsigned open = OpenCandidates(w);
        for (uint8_t u : kUnits.UnitsOf[i]) {
            Fixed[u] |= fixed;
            Twos[u] |= Ones[u] & open;
            Ones[u] |= open;
        }
    }
    // The spare slot stands for "not on this diagonal": nothing fixed, nothing open.
    Fixed[TUnits::kNoUnit] = Ones[TUnits::kNoUnit] = Twos[TUnits::kNoUnit] = 0;
}

bool TForcedScan::IsForced(const std::array<uint16_t, 81>& cells, int i, unsigned b) const {
    const uint16_t w = cells[static_cast<size_t>(i)];
    if (HasOrigin(w)) return false;
    const uint8_t* u = kUnits.UnitsOf[i];
    unsigned fixed = Fixed[u[0]] | Fixed[u[1]] | Fixed[u[2]];
    if (Cross) fixed |= Fixed[u[3]] | Fixed[u[4]];
    const unsigned a = ~fixed & kAllDigits;
    if (!(a & b)) return false;
    if (a == b) return true;
    // A digit that has two open places in every unit of the cell lies in another open cell
    // of each: nothing can force it here.
    const bool onDiagonal = Cross && (u[3] != TUnits::kNoUnit || u[4] != TUnits::kNoUnit);
    if (Twos[u[0]] & Twos[u[1]] & Twos[u[2]] & b && !onDiagonal) return false;
    const unsigned own = w & kAllDigits;
    // A digit lies in another open cell of the unit when it lies in two of its open cells, or
    // in one that is not this cell. Open cells without candidates add nothing.
    const auto others = [&](int unit) { return Twos[unit] | (Ones[unit] & ~own); };
    if ((a & ~others(u[0])) == b || (a & ~others(u[1])) == b || (a & ~others(u[2])) == b)
        return true;
    // The diagonals through the cell count together; the spare slot adds nothing.
    return onDiagonal && (a & ~(others(u[3]) | others(u[4]))) == b;
}

} // namespace ravelo
