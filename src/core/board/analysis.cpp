#include "board/analysis.h"

#include "board/forcedscan.h"

namespace ravelo {

namespace {

// Every round that goes on fixes an open cell or takes a candidate from one (placements and
// the unit analysis only ever narrow), so a board has at most 81 * 9 candidates and 81 open
// cells to spend, and the round after the last change finds nothing.
constexpr int kMaxRounds = 81 * 9 + 81 + 1;

} // namespace

TRunawayAnalysis::TRunawayAnalysis()
    : std::logic_error("internal error: the analysis run did not end") {}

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
    int rounds = 0;
    do {
        if (++rounds > kMaxRounds) throw TRunawayAnalysis();
        progress = false;
        for (int d = 1; d <= 9; ++d) {
            board.PushSnapshot();
            // A view lets events through between passes, and they may touch the board.
            if (stale || observer) scan.Compute(board.Cells(), board.Cross);
            stale = false;
            const uint16_t b = DigitBit(d);
            for (int i = 0; i < 81; ++i) {
                if (HasOrigin(board.Cell(i))) continue;
                const int row = i / 9, col = i % 9;
                if (observer) observer->OnDigitTried(row, col, d);
                if (scan.IsForced(board.Cells(), i, b)) {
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
