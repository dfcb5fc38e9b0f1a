#include "board/solver.h"

#include "board/nummatrix.h"
#include "board/units.h"

#include <bit>

namespace ravelo {

namespace {

// One bit per cell, cell i at bit i. The search keeps one such set per digit, so a test over a
// whole unit, or over every cell at once, is a handful of word operations.
__extension__ using TBits = unsigned __int128;

constexpr TBits Bit(int cell) {
    return TBits{1} << cell;
}

int Lowest(TBits m) {
    const auto lo = static_cast<uint64_t>(m);
    return lo ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<uint64_t>(m >> 64));
}

int Count(TBits m) {
    return std::popcount(static_cast<uint64_t>(m)) + std::popcount(static_cast<uint64_t>(m >> 64));
}

struct TMasks {
    TBits All = 0;
    TBits Unit[29]{};
    // Peers without the cell itself; [1] with the diagonals.
    TBits Peers[2][81]{};

    constexpr TMasks() {
        for (int i = 0; i < 81; ++i) All |= Bit(i);
        for (int u = 0; u < 29; ++u)
            for (int c : kUnits.Cells[u]) Unit[u] |= Bit(c);
        for (int cross = 0; cross < 2; ++cross)
            for (int i = 0; i < 81; ++i)
                for (int k = 0; k < kUnits.PeerCount[cross][i]; ++k)
                    Peers[cross][i] |= Bit(kUnits.Peers[cross][i][k]);
    }
};

constexpr TMasks kMasks{};

// The search state: for each digit index the cells that may still hold it (its placed cells
// included), and the cells not yet placed. Changed holds, per digit index, the cells that lost
// the digit since the units were last searched for hidden singles: only their units can have
// a new one.
struct TState {
    TBits Planes[9];
    TBits Open;
    TBits Changed[9];
};

class TSearch {
public:
    TSearch(bool cross, int cap) : Peers(kMasks.Peers[cross ? 1 : 0]), Cross(cross), Cap(cap) {}

    TSolveResult Result;

    void Run(const std::array<uint8_t, 81>& digits) {
        TState s;
        for (TBits& p : s.Planes) p = kMasks.All;
        for (TBits& c : s.Changed) c = kMasks.All;
        s.Open = kMasks.All;
        for (int i = 0; i < 81; ++i) {
            const int digit = digits[static_cast<size_t>(i)];
            if (digit == 0) continue;
            if (digit > 9 || !(s.Planes[digit - 1] & Bit(i))) return;
            Place(s, i, digit - 1);
        }
        if (Propagate(s)) Search(s);
    }

private:
    const TBits* Peers;
    bool Cross;
    int Cap;

    void Place(TState& s, int cell, int d) const {
        const TBits bit = Bit(cell);
        for (int e = 0; e < 9; ++e) {
            s.Changed[e] |= s.Planes[e] & bit;
            s.Planes[e] &= ~bit;
        }
        s.Changed[d] |= s.Planes[d] & Peers[cell];
        s.Planes[d] = (s.Planes[d] & ~Peers[cell]) | bit;
        s.Open &= ~bit;
    }

    // Places naked and hidden singles until none is left; false when some open cell has no
    // digit left or some unit has no place left for a digit.
    bool Propagate(TState& s) const {
        for (;;) {
            // Bit-sliced count of the candidates of every cell at once: at least one, two.
            TBits one = 0, two = 0;
            for (const TBits p : s.Planes) {
                two |= one & p;
                one |= p;
            }
            if (s.Open & ~one) return false;
            TBits singles = s.Open & ~two;
            if (singles) {
                do {
                    const int cell = Lowest(singles);
                    singles &= singles - 1;
                    int d = 0;
                    while (d < 9 && !(s.Planes[d] & Bit(cell))) ++d;
                    // An earlier single of this batch took the cell's last digit.
                    if (d == 9) return false;
                    Place(s, cell, d);
                } while (singles);
                continue;
            }
            bool placed = false;
            for (int d = 0; d < 9; ++d) {
                TBits changed = s.Changed[d];
                if (!changed) continue;
                s.Changed[d] = 0;
                if (!(s.Planes[d] & s.Open)) {
                    // Nowhere left to go: fine only when all nine are placed.
                    if (Count(s.Planes[d]) != 9) return false;
                    continue;
                }
                for (uint32_t units = TouchedUnits(changed); units; units &= units - 1) {
                    const TBits m = s.Planes[d] & kMasks.Unit[std::countr_zero(units)];
                    if (!m) return false;
                    if (!(m & (m - 1)) && (m & s.Open)) {
                        Place(s, Lowest(m), d);
                        placed = true;
                    }
                }
            }
            if (!placed) return true;
        }
    }

    // The units that hold any of the cells, one bit per unit index.
    uint32_t TouchedUnits(TBits cells) const {
        uint32_t rows = 0, cols = 0, boxes = 0;
        for (int r = 0; r < 9; ++r) {
            const auto slice = static_cast<uint32_t>(cells >> (9 * r)) & 0x1FF;
            if (!slice) continue;
            rows |= 1u << r;
            cols |= slice;
            boxes |= ((slice & 7) ? 1u : 0u) << (r / 3 * 3) |
                     ((slice & 0x38) ? 2u : 0u) << (r / 3 * 3) |
                     ((slice & 0x1C0) ? 4u : 0u) << (r / 3 * 3);
        }
        uint32_t units = rows | cols << 9 | boxes << 18;
        if (Cross) {
            if (cells & kMasks.Unit[TUnits::kMainDiagonal]) units |= 1u << TUnits::kMainDiagonal;
            if (cells & kMasks.Unit[TUnits::kAntiDiagonal]) units |= 1u << TUnits::kAntiDiagonal;
        }
        return units;
    }

    // The open cell with the fewest digits left (after propagation every open cell has two or
    // more); among cells with two or three, the one with most open peers, whose guess settles
    // most.
    int MostConstrained(const TState& s) const {
        TBits one = 0, two = 0, three = 0, four = 0;
        for (const TBits p : s.Planes) {
            const TBits q = p & s.Open;
            four |= three & q;
            three |= two & q;
            two |= one & q;
            one |= q;
        }
        TBits m = two & ~three;
        if (!m) m = three & ~four;
        if (m) {
            int best = Lowest(m), most = -1;
            for (; m; m &= m - 1) {
                const int cell = Lowest(m);
                const int n = Count(Peers[cell] & s.Open);
                if (n > most) {
                    most = n;
                    best = cell;
                }
            }
            return best;
        }
        return Lowest(s.Open);
    }

    void Search(const TState& s) {
        if (!s.Open) {
            if (++Result.Count == 1)
                for (int d = 0; d < 9; ++d)
                    for (TBits m = s.Planes[d]; m; m &= m - 1)
                        Result.Solution[static_cast<size_t>(Lowest(m))] =
                            static_cast<uint8_t>(d + 1);
            return;
        }
        const int cell = MostConstrained(s);
        for (int d = 0; d < 9 && Result.Count < Cap; ++d) {
            if (!(s.Planes[d] & Bit(cell))) continue;
            TState next = s;
            Place(next, cell, d);
            if (Propagate(next)) Search(next);
        }
    }
};

} // namespace

TSolveResult SolveDigits(const std::array<uint8_t, 81>& digits, bool cross, int cap) {
    TSearch search(cross, cap < 1 ? 1 : cap);
    search.Run(digits);
    return search.Result;
}

TSolveResult SolveBoard(const TNumMatrix& board, int cap) {
    std::array<uint8_t, 81> digits{};
    for (int i = 0; i < 81; ++i) {
        const uint16_t word = board.Cell(i);
        if (!HasOrigin(word)) continue;
        const unsigned mask = word & kAllDigits;
        // A fixed word must hold exactly one digit; anything else cannot be solved.
        if (!std::has_single_bit(mask)) return TSolveResult{};
        digits[static_cast<size_t>(i)] = static_cast<uint8_t>(9 - std::countr_zero(mask));
    }
    return SolveDigits(digits, board.Cross, cap);
}

} // namespace ravelo
