#include "board/analysis.h"

#include "board/units.h"

namespace ravelo {

namespace {

// Per-unit summaries of one board state that answer TNumMatrix::IsForced for any cell and
// digit in a few operations: the fixed digits of each unit, and which candidates the open
// cells of the unit hold at least once and at least twice. The digit passes read the board
// many times between changes, so this is worked out once per change.
class TForcedScan {
public:
    void Compute(const std::array<uint16_t, 81>& cells, bool cross) {
        Cross = cross;
        for (int u = 0; u < 29; ++u) Fixed[u] = Ones[u] = Twos[u] = 0;
        for (int i = 0; i < 81; ++i) {
            const uint16_t w = cells[static_cast<size_t>(i)];
            const uint16_t x = w & kAllDigits;
            const int r = TUnits::RowOf(i), c = TUnits::ColOf(i);
            int units[5] = {r, 9 + c, 18 + TUnits::BoxOf(i), -1, -1};
            if (r == c) units[3] = TUnits::kMainDiagonal;
            if (r == 8 - c) units[4] = TUnits::kAntiDiagonal;
            for (int u : units) {
                if (u < 0) continue;
                if (HasOrigin(w)) {
                    Fixed[u] |= x;
                } else {
                    Twos[u] |= Ones[u] & x;
                    Ones[u] |= x;
                }
            }
        }
    }

    bool IsForced(const std::array<uint16_t, 81>& cells, int i, uint16_t b) const {
        const uint16_t w = cells[static_cast<size_t>(i)];
        if (HasOrigin(w)) return false;
        const int r = TUnits::RowOf(i), c = TUnits::ColOf(i), box = 18 + TUnits::BoxOf(i);
        const bool onMain = Cross && r == c, onAnti = Cross && r == 8 - c;
        unsigned fixed = Fixed[r] | Fixed[9 + c] | Fixed[box];
        if (onMain) fixed |= Fixed[TUnits::kMainDiagonal];
        if (onAnti) fixed |= Fixed[TUnits::kAntiDiagonal];
        const unsigned a = ~fixed & kAllDigits;
        if (!(a & b)) return false;
        if (a == b) return true;
        const unsigned own = w & kAllDigits;
        // A digit lies in another open cell of the unit when it lies in two of its open
        // cells, or in one that is not this cell.
        const auto others = [&](int u) { return Twos[u] | (Ones[u] & ~own); };
        if ((a & ~others(r)) == b || (a & ~others(9 + c)) == b || (a & ~others(box)) == b)
            return true;
        if (onMain || onAnti) {
            unsigned diagonals = 0;
            if (onMain) diagonals |= others(TUnits::kMainDiagonal);
            if (onAnti) diagonals |= others(TUnits::kAntiDiagonal);
            if ((a & ~diagonals) == b) return true;
        }
        return false;
    }

private:
    bool Cross = false;
    unsigned Fixed[29]{}, Ones[29]{}, Twos[29]{};
};

} // namespace

bool TAnalysisRun::Execute(TNumMatrix& board, TAnalysisObserver* observer) {
    struct TFinish {
        TAnalysisRun& Run;
        ~TFinish() {
            Run.StopRequested = true;
            Run.Running = false;
        }
    } finish{*this};
    Running = true;
    StopRequested = false;

    board.Recalculate();
    board.AnalyseUnits(true);
    if (observer) observer->OnRunStarted();

    TForcedScan scan;
    bool stale = true;
    bool progress;
    do {
        progress = false;
        for (int d = 1; d <= 9; ++d) {
            board.PushSnapshot();
            if (stale && !observer) scan.Compute(board.Cells(), board.Cross);
            stale = false;
            const uint16_t b = DigitBit(d);
            for (int i = 0; i < 81; ++i) {
                if (HasOrigin(board.Cell(i))) continue;
                const int row = i / 9, col = i % 9;
                if (observer) observer->OnDigitTried(row, col, d);
                // A view handles events between passes, which may touch the board, and
                // costs far more than the plain test; headless, the summaries answer it.
                const bool forced =
                    observer ? board.IsForced(row, col, d) : scan.IsForced(board.Cells(), i, b);
                if (forced) {
                    board.PlaceDigit(row, col, d);
                    stale = true;
                    progress = true;
                    if (observer) observer->OnDigitPlaced(row, col, d);
                    break;
                }
                if (StopRequested) return false;
            }
            if (observer) observer->OnDigitPassEnded(d);
        }
        if (!progress) {
            board.AnalyseUnits(true);
            stale = true;
            progress = !board.SameAsSnapshot();
        }
    } while (progress);
    return true;
}

void Check(TNumMatrix& board) {
    board.Recalculate();
    board.AnalyseUnits(false);
    board.FixSingles();
    board.Recalculate();
    board.AnalyseUnits(false);
}

uint16_t PickDigit(TNumMatrix& board, uint16_t selectedMask) {
    const uint16_t picked =
        static_cast<uint16_t>((selectedMask ^ board.CompleteDigits()) & kAllDigits);
    board.Recalculate();
    board.AnalyseUnits(false);
    return picked;
}

} // namespace ravelo
