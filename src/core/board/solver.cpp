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

// The units of each cell, one bit per unit index; [1] with the diagonals.
struct TCellUnits {
    uint32_t Of[2][81]{};

    constexpr TCellUnits() {
        for (int cross = 0; cross < 2; ++cross)
            for (int i = 0; i < 81; ++i)
                for (const uint8_t u : kUnits.UnitsOf[i])
                    if (u < (cross ? TUnits::kNoUnit : TUnits::kMainDiagonal))
                        Of[cross][i] |= 1u << u;
    }
};

constexpr TCellUnits kCellUnits{};

// Locked candidates by table, a band of three rows (or a stack of three columns) at a time. A
// presence matrix has bit 3 * line + box set where the digit may still go in that line's three
// cells of that box.
struct TLockTables {
    uint8_t SegmentsOfRow[512]{};   // a row's cells -> which of its three box segments hold any
    uint16_t Keep[512]{};           // presence -> the segments that keep the digit
    uint16_t KeepTransposed[512]{}; // the same for a matrix with bit 3 * box + line
    uint32_t SegmentCells[512]{};   // segments -> the band's 27 cells they cover

    static constexpr int Transpose(int m) {
        int t = 0;
        for (int b = 0; b < 9; ++b)
            if (m >> b & 1) t |= 1 << (3 * (b % 3) + b / 3);
        return t;
    }

    // A line whose digit lies in one box only takes it from the box's other lines; a box whose
    // digit lies on one line only takes it from the line's other boxes.
    static constexpr int Kept(int m) {
        int keep = m;
        for (int line = 0; line < 3; ++line) {
            const int boxes = m >> (3 * line) & 7;
            if (!std::has_single_bit(static_cast<unsigned>(boxes))) continue;
            const int box = std::countr_zero(static_cast<unsigned>(boxes));
            for (int other = 0; other < 3; ++other)
                if (other != line) keep &= ~(1 << (3 * other + box));
        }
        const int t = Transpose(m);
        for (int box = 0; box < 3; ++box) {
            const int lines = t >> (3 * box) & 7;
            if (!std::has_single_bit(static_cast<unsigned>(lines))) continue;
            const int line = std::countr_zero(static_cast<unsigned>(lines));
            for (int other = 0; other < 3; ++other)
                if (other != box) keep &= ~(1 << (3 * line + other));
        }
        return keep;
    }

    constexpr TLockTables() {
        for (int v = 0; v < 512; ++v) {
            SegmentsOfRow[v] =
                static_cast<uint8_t>((v & 7 ? 1 : 0) | (v & 070 ? 2 : 0) | (v & 0700 ? 4 : 0));
            Keep[v] = static_cast<uint16_t>(Kept(v));
            KeepTransposed[v] = static_cast<uint16_t>(Transpose(Kept(Transpose(v))));
            for (int b = 0; b < 9; ++b)
                if (v >> b & 1) SegmentCells[v] |= 7u << (9 * (b / 3) + 3 * (b % 3));
        }
    }
};

constexpr TLockTables kLock{};

// The search state: for each digit index the cells that may still hold it (its placed cells
// included), and the cells not yet placed. Changed holds, per digit index, the cells that lost
// the digit since the units were last searched for hidden singles: only their units can have
// a new one. Locked holds each digit's open places when locked candidates last looked at it,
// so that an unchanged digit is passed over. Settled holds, per digit index, the units where
// it is placed: they can hold no new single of it.
struct TState {
    TBits Planes[9];
    TBits Open;
    TBits Changed[9];
    TBits Locked[9];
    uint32_t Settled[9];
};

class TSearch {
public:
    TSearch(bool cross, int cap)
        : Peers(kMasks.Peers[cross ? 1 : 0]), CellUnits(kCellUnits.Of[cross ? 1 : 0]), Cap(cap) {}

    TSolveResult Result;

    void Run(const std::array<uint8_t, 81>& digits) {
        TState s;
        for (TBits& p : s.Planes) p = kMasks.All;
        for (TBits& c : s.Changed) c = kMasks.All;
        for (TBits& c : s.Locked) c = 0;
        for (uint32_t& u : s.Settled) u = 0;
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
    const uint32_t* CellUnits;
    int Cap;

    void Place(TState& s, int cell, int d) const {
        const TBits bit = Bit(cell);
        for (int e = 0; e < 9; ++e) {
            s.Changed[e] |= s.Planes[e] & bit;
            s.Planes[e] &= ~bit;
        }
        s.Planes[d] |= bit;
        PlaceOnly(s, cell, d);
    }

    // Place for a cell whose only candidate is d: no other digit loses it.
    void PlaceOnly(TState& s, int cell, int d) const {
        s.Changed[d] |= s.Planes[d] & Peers[cell];
        s.Planes[d] &= ~Peers[cell];
        s.Open &= ~Bit(cell);
        s.Settled[d] |= CellUnits[cell];
    }

    // Places naked and hidden singles, and takes out locked candidates, until nothing changes;
    // false when some open cell has no digit left or some unit has no place left for a digit.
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
                    PlaceOnly(s, cell, d);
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
                for (uint32_t units = TouchedUnits(changed) & ~s.Settled[d]; units;
                     units &= units - 1) {
                    const TBits m = s.Planes[d] & kMasks.Unit[std::countr_zero(units)];
                    if (!m) return false;
                    if (!(m & (m - 1)) && (m & s.Open)) {
                        Place(s, Lowest(m), d);
                        placed = true;
                    }
                }
            }
            if (!placed && !Lock(s)) return true;
        }
    }

    // Locked candidates on rows and columns against boxes; true when some digit lost a place.
    // Cuts the search trees of the hardest puzzles by a third.
    bool Lock(TState& s) const {
        bool any = false;
        for (int d = 0; d < 9; ++d) {
            const TBits p = s.Planes[d] & s.Open;
            if (!p || p == s.Locked[d]) continue;
            uint32_t rows[9];
            for (int r = 0; r < 9; ++r) rows[r] = static_cast<uint32_t>(p >> (9 * r)) & 0x1FF;
            TBits keep = 0;
            uint32_t folds[3]; // per band: the columns that hold the digit there
            for (int b = 0; b < 3; ++b) {
                const uint32_t* r = rows + 3 * b;
                const int m = kLock.SegmentsOfRow[r[0]] | kLock.SegmentsOfRow[r[1]] << 3 |
                              kLock.SegmentsOfRow[r[2]] << 6;
                keep |= TBits{kLock.SegmentCells[kLock.Keep[m]]} << (27 * b);
                folds[b] = r[0] | r[1] | r[2];
            }
            // A stack's matrix has the bands as boxes and its three columns as lines.
            uint32_t keptColumns[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const unsigned m = (folds[0] >> (3 * k) & 7) | (folds[1] >> (3 * k) & 7) << 3 |
                                   (folds[2] >> (3 * k) & 7) << 6;
                const unsigned kept = kLock.KeepTransposed[m];
                for (int b = 0; b < 3; ++b) keptColumns[b] |= (kept >> (3 * b) & 7) << (3 * k);
            }
            for (int b = 0; b < 3; ++b) {
                const TBits dropped = TBits{(~keptColumns[b] & 0x1FF) * 0x40201u} << (27 * b);
                keep &= ~dropped;
            }
            const TBits out = p & ~keep;
            s.Locked[d] = p & ~out;
            if (!out) continue;
            s.Planes[d] &= ~out;
            s.Changed[d] |= out;
            any = true;
        }
        return any;
    }

    // The units that hold any of the cells, one bit per unit index. Mostly a cell or two.
    uint32_t TouchedUnits(TBits cells) const {
        uint32_t units = 0;
        for (; cells; cells &= cells - 1) units |= CellUnits[Lowest(cells)];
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
