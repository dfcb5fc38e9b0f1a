#pragma once
#include <array>
#include <cstdint>

namespace ravelo {

// Cell indexes of the board's units and peers, worked out once at compile time.
struct TUnits {
    // Units 0-8 rows, 9-17 columns, 18-26 boxes (reading order), 27 main diagonal (i, i),
    // 28 anti-diagonal (i, 8 - i); each unit's cells in the order the scans take them.
    static constexpr int kMainDiagonal = 27;
    static constexpr int kAntiDiagonal = 28;
    // A unit index that stands for "no diagonal" in UnitsOf; tables indexed by unit keep a
    // spare slot for it.
    static constexpr int kNoUnit = 29;
    uint8_t Cells[29][9]{};
    // The units of each cell: row, column, box, main diagonal, anti-diagonal (kNoUnit where
    // the cell is not on that diagonal).
    uint8_t UnitsOf[81][5]{};
    // The peers of each cell (the cell itself left out) in the order of their first visit:
    // row, column, box, then in cross mode the main and the anti-diagonal through the cell.
    uint8_t PeerCount[2][81]{};
    uint8_t Peers[2][81][32]{};

    static constexpr int RowOf(int i) { return i / 9; }
    static constexpr int ColOf(int i) { return i % 9; }
    static constexpr int BoxOf(int i) { return i / 27 * 3 + i % 9 / 3; }

    constexpr TUnits() {
        for (int k = 0; k < 9; ++k) {
            for (int j = 0; j < 9; ++j) {
                Cells[k][j] = static_cast<uint8_t>(k * 9 + j);
                Cells[9 + k][j] = static_cast<uint8_t>(j * 9 + k);
                Cells[18 + k][j] =
                    static_cast<uint8_t>((k / 3 * 3 + j / 3) * 9 + k % 3 * 3 + j % 3);
            }
            Cells[kMainDiagonal][k] = static_cast<uint8_t>(k * 9 + k);
            Cells[kAntiDiagonal][k] = static_cast<uint8_t>(k * 9 + 8 - k);
        }
        for (int i = 0; i < 81; ++i) {
            UnitsOf[i][0] = static_cast<uint8_t>(RowOf(i));
            UnitsOf[i][1] = static_cast<uint8_t>(9 + ColOf(i));
            UnitsOf[i][2] = static_cast<uint8_t>(18 + BoxOf(i));
            UnitsOf[i][3] = static_cast<uint8_t>(RowOf(i) == ColOf(i) ? kMainDiagonal : kNoUnit);
            UnitsOf[i][4] =
                static_cast<uint8_t>(RowOf(i) == 8 - ColOf(i) ? kAntiDiagonal : kNoUnit);
        }
        for (int cross = 0; cross < 2; ++cross) {
            for (int i = 0; i < 81; ++i) {
                const int r = RowOf(i), c = ColOf(i);
                int units[5] = {r, 9 + c, 18 + BoxOf(i), -1, -1};
                if (cross && r == c) units[3] = kMainDiagonal;
                if (cross && r == 8 - c) units[4] = kAntiDiagonal;
                int n = 0;
                for (int u : units) {
                    if (u < 0) continue;
                    for (int p : Cells[u]) {
                        bool seen = p == i;
                        for (int q = 0; q < n && !seen; ++q) seen = Peers[cross][i][q] == p;
                        if (!seen) Peers[cross][i][n++] = static_cast<uint8_t>(p);
                    }
                }
                PeerCount[cross][i] = static_cast<uint8_t>(n);
            }
        }
    }
};

inline constexpr TUnits kUnits{};

} // namespace ravelo
