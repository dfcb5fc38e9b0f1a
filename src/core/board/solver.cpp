#include "board/solver.h"

#include "board/nummatrix.h"
#include "board/units.h"

#include <bit>

namespace ravelo {

namespace {

// The search works a band (three rows) at a time: one 27-bit word per digit and band, cell
// (r, c) of the band at bit 9 * (r % 3) + c. Rows and boxes of a band then fit in one word, so
// most deductions are a few table lookups; columns are the same bit in the three bands.
constexpr uint32_t kBand = 0x7FFFFFF;

// A band's 27 bits -> the columns that have any, and columns back to their cells in the band.
uint32_t Columns(uint32_t w) {
    return (w | w >> 9 | w >> 18) & 0x1FF;
}

uint32_t ColumnCells(uint32_t columns) {
    return columns * 0x40201u;
}

// The set bits of three band words, counted together, with no popcount instruction assumed.
int CountBits(uint32_t a, uint32_t b, uint32_t c) {
    constexpr uint64_t k1 = 0x5555555555555555u, k2 = 0x3333333333333333u;
    uint64_t x = a | uint64_t{b} << 27, y = c;
    x -= x >> 1 & k1;
    y -= y >> 1 & k1;
    // Four bits to a count of at most eight once both are added.
    x = (x & k2) + (x >> 2 & k2) + (y & k2) + (y >> 2 & k2);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>(x * 0x0101010101010101u >> 56);
}

constexpr int kOtherBands[3][2] = {{1, 2}, {0, 2}, {0, 1}};

// Word 9 * b + d -> b, cheaper than dividing.
constexpr uint8_t kBandOfWord[27] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                                     1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};

// Takes the cells out of a band's nine digit words; returns the digits that had any, bit d for
// digit index d. Four words to a vector: this runs for every cell placed.
uint32_t TakeOut(uint32_t* band, uint32_t cells) {
    using TWords = uint32_t __attribute__((vector_size(16)));
    TWords low, high;
    __builtin_memcpy(&low, band, sizeof low);
    __builtin_memcpy(&high, band + 4, sizeof high);
    const TWords all = {cells, cells, cells, cells};
    const TWords had =
        (((low & all) != 0) & TWords{1, 2, 4, 8}) | (((high & all) != 0) & TWords{16, 32, 64, 128});
    const uint32_t lost =
        had[0] | had[1] | had[2] | had[3] | static_cast<uint32_t>((band[8] & cells) != 0) << 8;
    low &= ~all;
    high &= ~all;
    __builtin_memcpy(band, &low, sizeof low);
    __builtin_memcpy(band + 4, &high, sizeof high);
    band[8] &= ~cells;
    return lost;
}

// A digit in a band (or a stack) as a 3x3 matrix of segments: bit 3 * line + box set where it
// may still go in that line's three cells of that box. Each line and each box takes it exactly
// once, so a line left with one box takes that box from the other lines, and the other way
// round; the tables hold the result of doing that until nothing changes.
struct TSegmentTables {
    uint8_t SegmentsOfRow[512]{}; // a row's nine cells -> which of its three segments hold any
    uint16_t Keep[512]{};         // matrix -> the segments that keep the digit
    bool Whole[512]{};            // after Keep, every line and every box still has a segment
    uint32_t SegmentCells[512]{}; // segments -> the band's cells they cover
    // For a stack, read with bit 3 * band + column: the kept segments as column bits at
    // 9 * band + column.
    uint32_t KeepInStack[512]{};
    // A row's nine cells -> which of its segments hold any (bits 0-2) and which just one cell
    // (bits 9-11): three of them, shifted by 3 * line and combined, give a band's matrix and
    // its segments of one cell in one go.
    uint16_t RowSegments[512]{};
    // Matrix -> the kept segments (bits 0-8) and those of them alone in their line (bits 9-17);
    // 0 when not Whole.
    uint32_t BandKeep[512]{};

    static constexpr int Transpose(int m) {
        int t = 0;
        for (int b = 0; b < 9; ++b)
            if (m >> b & 1) t |= 1 << (3 * (b % 3) + b / 3);
        return t;
    }

    static constexpr int KeptOnce(int m) {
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

    static constexpr int Kept(int m) {
        while (KeptOnce(m) != m) m = KeptOnce(m);
        return m;
    }

    constexpr TSegmentTables() {
        for (int v = 0; v < 512; ++v) {
            SegmentsOfRow[v] =
                static_cast<uint8_t>((v & 7 ? 1 : 0) | (v & 070 ? 2 : 0) | (v & 0700 ? 4 : 0));
            const int k = Kept(v);
            Keep[v] = static_cast<uint16_t>(k);
            Whole[v] = (k & 7) && (k & 070) && (k & 0700) && (k & 0111) && (k & 0222) && (k & 0444);
            const int stack = Transpose(Kept(Transpose(v)));
            for (int b = 0; b < 9; ++b) {
                if (v >> b & 1) SegmentCells[v] |= 7u << (9 * (b / 3) + 3 * (b % 3));
                if (stack >> b & 1) KeepInStack[v] |= 1u << (9 * (b / 3) + b % 3);
            }
            for (int j = 0; j < 3; ++j)
                if (std::has_single_bit(static_cast<unsigned>(v >> (3 * j) & 7)))
                    RowSegments[v] = static_cast<uint16_t>(RowSegments[v] | 1 << (9 + j));
            RowSegments[v] = static_cast<uint16_t>(RowSegments[v] | SegmentsOfRow[v]);
            if (Whole[v]) {
                int alone = 0;
                for (int line = 0; line < 3; ++line)
                    if (std::has_single_bit(static_cast<unsigned>(k >> (3 * line) & 7)))
                        alone |= k & 7 << (3 * line);
                BandKeep[v] = static_cast<uint32_t>(k | alone << 9);
            }
        }
    }
};

constexpr TSegmentTables kSegments{};

// Per cell, its peers in each band (the cell itself left out); [1] with the diagonals. And the
// diagonals' cells per band.
struct TBandMasks {
    uint32_t Peers[2][81][3]{};
    uint32_t Diagonal[2][3]{};

    constexpr TBandMasks() {
        for (int cross = 0; cross < 2; ++cross)
            for (int i = 0; i < 81; ++i)
                for (int k = 0; k < kUnits.PeerCount[cross][i]; ++k) {
                    const int p = kUnits.Peers[cross][i][k];
                    Peers[cross][i][p / 27] |= 1u << (p % 27);
                }
        for (int k = 0; k < 9; ++k) {
            const int main = kUnits.Cells[TUnits::kMainDiagonal][k];
            const int anti = kUnits.Cells[TUnits::kAntiDiagonal][k];
            Diagonal[0][main / 27] |= 1u << (main % 27);
            Diagonal[1][anti / 27] |= 1u << (anti % 27);
        }
    }
};

constexpr TBandMasks kBandMasks{};
static_assert([] {
    for (const auto& diagonal : kBandMasks.Diagonal)
        if ((diagonal[0] & diagonal[1]) | (diagonal[0] & diagonal[2]) | (diagonal[1] & diagonal[2]))
            return false;
    return true;
}());

// The search state. Digit d's places in band b, its placed cells included, are F[9 * b + d];
// Open holds the cells not yet placed. Dirty, at the same index, marks the words changed since
// their rows and boxes were last looked at. Touched marks the digits changed since their
// columns were, and Columns holds, per digit, the columns each band had at that look, so that a
// digit whose columns did not change is passed over.
struct TState {
    uint32_t F[27];
    uint32_t Open[3];
    uint32_t Dirty;
    uint32_t Touched;
    uint32_t Columns[9];
    // The cells of each band with two digits left, as the last look for naked singles saw them.
    uint32_t Pairs[3];
};

class TSearch {
public:
    TSearch(bool cross, int cap, uint64_t random = 0)
        : Cross(cross), Peers(kBandMasks.Peers[cross ? 1 : 0]), Cap(cap), Random(random) {}

    TSolveResult Result;

    void Run(const std::array<uint8_t, 81>& digits) {
        // The givens go in one batch per digit: their cells lose every other digit, and each
        // digit's peers of its givens lose that digit. Without a branch per cell, whose outcome
        // is anybody's guess: slot 0 gathers the open cells (and peers nobody reads), and a
        // digit out of range, kept in the table by its low bits, fails the solve after.
        uint32_t own[3][16] = {}, taken[3][16] = {};
        unsigned wrong = 0;
        for (int b = 0; b < 3; ++b)
            for (int pos = 0; pos < 27; ++pos) {
                const int cell = 27 * b + pos;
                const unsigned digit = digits[static_cast<size_t>(cell)];
                wrong |= digit > 9;
                own[b][digit & 15] |= 1u << pos;
                for (int o = 0; o < 3; ++o) taken[o][digit & 15] |= Peers[cell][o];
            }
        // A given among the peers of another of its digit is a clash.
        uint32_t clash = 0;
        TState s;
        for (int b = 0; b < 3; ++b) {
            const uint32_t open = own[b][0];
            for (int d = 0; d < 9; ++d) {
                clash |= own[b][d + 1] & taken[b][d + 1];
                s.F[9 * b + d] = (open & ~taken[b][d + 1]) | own[b][d + 1];
            }
            s.Open[b] = open;
        }
        if (wrong | clash) return;
        s.Dirty = kBand;
        s.Touched = 0;
        for (uint32_t& c : s.Columns) c = 0;
        if (Propagate(s)) Search(s);
    }

private:
    bool Cross;
    const uint32_t (*Peers)[3];
    int Cap;
    // When not 0, the state of a xorshift generator that picks where each guess starts among
    // the digits, so that the first solution is a random one.
    uint64_t Random;

    int FirstDigit() {
        if (!Random) return 0;
        Random ^= Random << 13;
        Random ^= Random >> 7;
        Random ^= Random << 17;
        return static_cast<int>(Random % 9);
    }

    // Keeps only those places of word i, marking it dirty when that changed it.
    static void Narrow(TState& s, int i, uint32_t keep) {
        const uint32_t n = s.F[i] & keep;
        s.Dirty |= static_cast<uint32_t>(n != s.F[i]) << i;
        s.F[i] = n;
    }

    // Places a digit that is the cell's only one: its peers lose it.
    void PlaceOnly(TState& s, int cell, int d) const {
        for (int b = 0; b < 3; ++b) Narrow(s, 9 * b + d, ~Peers[cell][b]);
        s.Open[cell / 27] &= ~(1u << (cell % 27));
    }

    // Leaves the cells of band b with digit d only.
    static void KeepOnly(TState& s, int b, int d, uint32_t cells) {
        uint32_t* band = s.F + 9 * b;
        const uint32_t lost = TakeOut(band, cells);
        band[d] |= cells;
        s.Dirty |= (lost & ~(1u << d)) << (9 * b);
    }

    void Place(TState& s, int cell, int d) const {
        KeepOnly(s, cell / 27, d, 1u << (cell % 27));
        PlaceOnly(s, cell, d);
    }

    // Rows and boxes of one digit in one band: locked candidates and hidden singles. Once the
    // segments are kept, a box with one cell left has left its row that cell only, so the rows
    // show both kinds of single. False when a row or box has no place left.
    bool BandUpdate(TState& s, int b, int d) const {
        uint32_t& f = s.F[9 * b + d];
        const uint32_t w = f;
        const uint32_t x = kSegments.RowSegments[w & 0x1FF] |
                           kSegments.RowSegments[w >> 9 & 0x1FF] << 3 |
                           kSegments.RowSegments[w >> 18] << 6;
        const uint32_t keep = kSegments.BandKeep[x & 0x1FF];
        if (!keep) return false;
        f = w & kSegments.SegmentCells[keep & 0x1FF];
        uint32_t singles = w & kSegments.SegmentCells[keep >> 9 & x >> 9] & s.Open[b];
        if (!singles) return true;
        if (Cross) {
            // Two of them may share a diagonal: the second then finds its digit gone.
            for (; singles; singles &= singles - 1) {
                const int pos = std::countr_zero(singles);
                if (f & 1u << pos) Place(s, 27 * b + pos, d);
            }
            return true;
        }
        // All at once: the kept segments already cleared their rows and boxes in this band, so
        // the cells' other digits and their columns in the other bands remain.
        KeepOnly(s, b, d, singles);
        const uint32_t columns = ColumnCells(Columns(singles));
        for (const int o : kOtherBands[b]) Narrow(s, 9 * o + d, ~columns);
        s.Open[b] &= ~singles;
        return true;
    }

    // The columns of one digit, given as each band's: a column with one place left places it,
    // and locked candidates between columns and boxes. False when a column or box has no place
    // left.
    bool StackUpdate(TState& s, int d, const uint32_t (&c)[3]) const {
        // Columns where the digit is already placed pass the test too: left out.
        const uint32_t open = Columns(s.F[d] & s.Open[0]) | Columns(s.F[9 + d] & s.Open[1]) |
                              Columns(s.F[18 + d] & s.Open[2]);
        const uint32_t once =
            (c[0] ^ c[1] ^ c[2]) & ~((c[0] & c[1]) | (c[0] & c[2]) | (c[1] & c[2])) & open;
        for (int b = 0; b < 3; ++b) {
            // Of those columns, the ones where the band has a single cell.
            const uint32_t w = s.F[9 * b + d];
            const uint32_t r0 = w & 0x1FF, r1 = w >> 9 & 0x1FF, r2 = w >> 18;
            const uint32_t several = (r0 & r1) | (r0 & r2) | (r1 & r2);
            for (uint32_t cells = w & ColumnCells(once & ~several) & s.Open[b]; cells;
                 cells &= cells - 1) {
                // An earlier single may have taken this one's digit.
                const int pos = std::countr_zero(cells);
                if (s.F[9 * b + d] >> pos & 1) Place(s, 27 * b + pos, d);
            }
        }
        // Read again: the singles above may have changed them.
        const uint32_t all =
            Columns(s.F[d]) | Columns(s.F[9 + d]) << 9 | Columns(s.F[18 + d]) << 18;
        uint32_t kept = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t x = all >> (3 * k) & 0x1C0E07;
            const int m = static_cast<int>((x & 7) | (x >> 6 & 070) | (x >> 12 & 0700));
            if (!kSegments.Whole[m]) return false;
            kept |= kSegments.KeepInStack[m] << (3 * k);
        }
        for (int b = 0; b < 3; ++b) Narrow(s, 9 * b + d, ColumnCells(kept >> (9 * b) & 0x1FF));
        return true;
    }

    // Hidden singles on the two diagonals; false when one has no place left for a digit.
    bool DiagonalUpdate(TState& s) const {
        // A diagonal's cells sit on different bits in the three bands: one word holds them all.
        for (const auto& diagonal : kBandMasks.Diagonal)
            for (int d = 0; d < 9; ++d) {
                const uint32_t x = (s.F[d] & diagonal[0]) | (s.F[9 + d] & diagonal[1]) |
                                   (s.F[18 + d] & diagonal[2]);
                if (!x) return false;
                const uint32_t open = (s.Open[0] & diagonal[0]) | (s.Open[1] & diagonal[1]) |
                                      (s.Open[2] & diagonal[2]);
                if ((x & (x - 1)) || !(x & open)) continue;
                const int b = x & diagonal[1] ? 1 : x & diagonal[2] ? 2 : 0;
                Place(s, 27 * b + std::countr_zero(x), d);
            }
        return true;
    }

    // Deduces until nothing changes, cheapest first: rows and boxes of the changed words, then
    // naked singles, then columns, then the diagonals. False when the state has no solution.
    bool Propagate(TState& s) {
        // The words changed since the last look for naked singles: a band with none keeps its
        // pairs, and its singles were placed then.
        uint32_t changed = 0;
        for (;;) {
            while (s.Dirty) {
                changed |= s.Dirty;
                const int i = std::countr_zero(s.Dirty);
                s.Dirty &= s.Dirty - 1;
                const int b = kBandOfWord[i], d = i - 9 * b;
                s.Touched |= 1u << d;
                if (!BandUpdate(s, b, d)) return false;
            }
            // Every row and box of every digit checked, each cell down to one digit, and every
            // cell placed has taken its digit from its peers: a solution, nothing left to look at.
            if (!(s.Open[0] | s.Open[1] | s.Open[2])) return true;
            bool placed = false;
            for (int b = 0; b < 3; ++b) {
                if (!(changed >> (9 * b) & 0x1FF)) continue;
                // Bit-sliced count of the digits of the band's cells: at least one, two, three.
                uint32_t one = 0, two = 0, three = 0;
                const uint32_t* f = s.F + 9 * b;
                for (int d = 0; d < 9; ++d) {
                    three |= two & f[d];
                    two |= one & f[d];
                    one |= f[d];
                }
                s.Pairs[b] = two & ~three;
                if (s.Open[b] & ~one) return false;
                uint32_t singles = s.Open[b] & ~two;
                if (!singles) continue;
                // A cell with one digit has its index's bits set in these words, no search.
                const uint32_t i0 = f[1] | f[3] | f[5] | f[7], i1 = f[2] | f[3] | f[6] | f[7],
                               i2 = f[4] | f[5] | f[6] | f[7], i3 = f[8];
                for (; singles; singles &= singles - 1) {
                    const int pos = std::countr_zero(singles);
                    const int d = static_cast<int>((i0 >> pos & 1) | (i1 >> pos & 1) << 1 |
                                                   (i2 >> pos & 1) << 2 | (i3 >> pos & 1) << 3);
                    // An earlier single of this batch took the cell's last digit.
                    if (!(f[d] >> pos & 1)) return false;
                    PlaceOnly(s, 27 * b + pos, d);
                }
                placed = true;
            }
            changed = 0;
            if (placed) continue;
            for (; s.Touched; s.Touched &= s.Touched - 1) {
                const int d = std::countr_zero(s.Touched);
                const uint32_t c[3] = {Columns(s.F[d]), Columns(s.F[9 + d]), Columns(s.F[18 + d])};
                const uint32_t columns = c[0] | c[1] << 9 | c[2] << 18;
                if (columns == s.Columns[d]) continue;
                s.Columns[d] = columns;
                if (!StackUpdate(s, d, c)) return false;
            }
            if (s.Dirty) continue;
            if (!Cross) return true;
            const uint32_t open = s.Open[0] | s.Open[1] | s.Open[2];
            if (!DiagonalUpdate(s)) return false;
            if (!s.Dirty && open == (s.Open[0] | s.Open[1] | s.Open[2])) return true;
        }
    }

    int OpenPeers(const TState& s, int cell) const {
        return CountBits(Peers[cell][0] & s.Open[0], Peers[cell][1] & s.Open[1],
                         Peers[cell][2] & s.Open[2]);
    }

    // The open cell with the fewest digits left (after propagation every open cell has two or
    // more); among cells with two or three, the one with most open peers, whose guess settles
    // most.
    int MostConstrained(const TState& s) const {
        // The cells with two digits come from the last look for naked singles, which saw the
        // state as it is: propagation ends only on a round that changed nothing.
        const uint32_t* two = s.Pairs;
        const bool anyTwo = (s.Pairs[0] | s.Pairs[1] | s.Pairs[2]) != 0;
        uint32_t three[3];
        bool anyThree = false;
        if (!anyTwo)
            for (int b = 0; b < 3; ++b) {
                // Placed cells hold one digit, so they drop out without masking by Open.
                uint32_t one = 0, t2 = 0, t3 = 0, t4 = 0;
                for (int d = 0; d < 9; ++d) {
                    const uint32_t q = s.F[9 * b + d];
                    t4 |= t3 & q;
                    t3 |= t2 & q;
                    t2 |= one & q;
                    one |= q;
                }
                three[b] = t3 & ~t4;
                anyThree |= three[b] != 0;
            }
        const uint32_t* m = anyTwo ? two : anyThree ? three : nullptr;
        if (m) {
            int best = -1, most = -1;
            for (int b = 0; b < 3; ++b)
                for (uint32_t x = m[b]; x; x &= x - 1) {
                    const int cell = 27 * b + std::countr_zero(x);
                    const int n = OpenPeers(s, cell);
                    if (n > most) {
                        most = n;
                        best = cell;
                    }
                }
            return best;
        }
        for (int b = 0; b < 3; ++b)
            if (s.Open[b]) return 27 * b + std::countr_zero(s.Open[b]);
        return -1;
    }

    // Leaves s as it likes.
    void Search(TState& s) {
        if (!(s.Open[0] | s.Open[1] | s.Open[2])) {
            if (++Result.Count == 1)
                for (int b = 0; b < 3; ++b)
                    for (int d = 0; d < 9; ++d)
                        for (uint32_t m = s.F[9 * b + d]; m; m &= m - 1)
                            Result.Solution[static_cast<size_t>(27 * b + std::countr_zero(m))] =
                                static_cast<uint8_t>(d + 1);
            return;
        }
        const int cell = MostConstrained(s);
        const int b = cell / 27;
        const uint32_t* f = s.F + 9 * b;
        const int pos = cell % 27;
        uint32_t digits = 0;
        for (int d = 0; d < 9; ++d) digits |= (f[d] >> pos & 1) << d;
        // Rotated so that the digit drawn comes first.
        const int first = FirstDigit();
        digits = (digits >> first | digits << (9 - first)) & 0x1FF;
        for (; digits && Result.Count < Cap; digits &= digits - 1) {
            const int k = std::countr_zero(digits) + first;
            const int d = k < 9 ? k : k - 9;
            // The last digit needs the state no more: it goes in place, with no copy.
            if (!(digits & (digits - 1))) {
                Place(s, cell, d);
                if (Propagate(s)) Search(s);
                return;
            }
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

std::array<uint8_t, 81> RandomGrid(bool cross, uint64_t seed) {
    TSearch search(cross, 1, seed | 1);
    search.Run({});
    return search.Result.Solution;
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
