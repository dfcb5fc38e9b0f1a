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

    bool IsForced(const std::array<uint16_t, 81>& cells, int i, unsigned b) const {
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
        // A digit lies in another open cell of the unit when it lies in two of its open
        // cells, or in one that is not this cell.
        const auto others = [&](int unit) { return Twos[unit] | (Ones[unit] & ~own); };
        if ((a & ~others(u[0])) == b || (a & ~others(u[1])) == b || (a & ~others(u[2])) == b)
            return true;
        // The diagonals through the cell count together; the spare slot adds nothing.
        return onDiagonal && (a & ~(others(u[3]) | others(u[4]))) == b;
    }

private:
    bool Cross = false;
    unsigned Fixed[TUnits::kNoUnit + 1]{}, Ones[TUnits::kNoUnit + 1]{}, Twos[TUnits::kNoUnit + 1]{};
};

} // namespace

bool TAnalysisRun::Execute(TNumMatrix& board, TAnalysisObserver* observer) {
    // A view that handles events inside a hook could start the run again; the active run keeps
    // the board.
    if (Running) return false;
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
