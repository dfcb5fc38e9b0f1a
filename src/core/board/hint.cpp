#include "board/hint.h"
#include "board/analysis.h"
#include "board/nummatrix.h"

namespace ravelo {

namespace {

// Watches a run on a copy and ends it at its first placement.
class TFirstPlacement : public TAnalysisObserver {
public:
    struct TFound {};

    explicit TFirstPlacement(const TNumMatrix& original, const TNumMatrix& copy)
        : Original(original), Copy(copy) {}

    void OnRunStarted() override {
        // The opening analysis may already have fixed singles: the first in board order is
        // the step.
        for (int i = 0; i < 81; ++i) {
            if (HasOrigin(Original.Cell(i)) || !HasOrigin(Copy.Cell(i))) continue;
            for (int d = 1; d <= 9; ++d)
                if (Copy.Cell(i) & DigitBit(d)) Found(i / 9, i % 9, d);
        }
    }
    void OnDigitPlaced(int row, int col, int digit) override { Found(row, col, digit); }

    TRunStep Step;

private:
    [[noreturn]] void Found(int row, int col, int digit) {
        Step = {row, col, digit};
        throw TFound{};
    }

    const TNumMatrix& Original;
    const TNumMatrix& Copy;
};

} // namespace

TRunStep NextRunStep(const TNumMatrix& board) {
    TNumMatrix copy;
    copy.Cross = board.Cross;
    copy.EntryMode = board.EntryMode;
    for (int i = 0; i < 81; ++i) copy.SetCell(i, board.Cell(i));
    TFirstPlacement watcher(board, copy);
    TAnalysisRun run;
    try {
        run.Execute(copy, &watcher);
    } catch (const TFirstPlacement::TFound&) {
    }
    return watcher.Step;
}

void ApplyRunStep(TNumMatrix& board, const TRunStep& step) {
    if (!step.Found()) return;
    board.PushSnapshot();
    board.EntryMode = TEntryMode::Deduction;
    board.PlaceDigit(step.Row, step.Col, step.Digit);
}

void FillSolution(TNumMatrix& board, const std::array<uint8_t, 81>& solution) {
    board.PushSnapshot();
    board.EntryMode = TEntryMode::Deduction;
    for (int i = 0; i < 81; ++i) {
        const int d = solution[static_cast<size_t>(i)];
        if (!HasOrigin(board.Cell(i)) && d >= 1 && d <= 9)
            board.SetCell(i, DigitBit(d) | kDeducedOrigin);
    }
}

} // namespace ravelo
