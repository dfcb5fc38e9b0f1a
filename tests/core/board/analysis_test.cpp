#include "board/analysis.h"

#include "boardfixture.h"
#include "puzzlecorpus.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

// The run solves it, placing seven digits in its digit passes.
constexpr const char* kEasy =
    "6.......9.4.....3...7..1.....3.29.6.9.1...4.2.8.56.3.....6..1...3.....4.5.......3";

// Records what a view would be told, and can stop or fail the run.
class TRecorder : public TAnalysisObserver {
public:
    TAnalysisRun* Run = nullptr;
    int StopAfterPasses = -1;
    bool ThrowOnPass = false;
    int Started = 0, Tried = 0, Passes = 0;
    std::vector<int> Placed; // cell indexes in placement order

    void OnRunStarted() override { ++Started; }
    void OnDigitTried(int, int, int) override { ++Tried; }
    void OnDigitPlaced(int row, int col, int) override { Placed.push_back(row * 9 + col); }
    void OnDigitPassEnded(int) override {
        ++Passes;
        if (ThrowOnPass) throw std::runtime_error("view failed");
        if (Passes == StopAfterPasses) Run->StopRequested = true;
    }
};

} // namespace

TEST(AnalysisRun, EmptyBoardEndsAfterOnePassUnchanged) {
    TNumMatrix b;
    TAnalysisRun run;
    TRecorder view;
    EXPECT_TRUE(run.Execute(b, &view));
    for (uint16_t w : b.Cells()) EXPECT_EQ(kAllDigits, w);
    EXPECT_EQ(1, view.Started);
    EXPECT_EQ(9, view.Passes);
    EXPECT_EQ(81 * 9, view.Tried);
    EXPECT_TRUE(view.Placed.empty());
    EXPECT_TRUE(run.StopRequested);
    EXPECT_FALSE(run.IsRunning());
}

TEST(AnalysisRun, SolvedBoardPlacesNothing) {
    TNumMatrix b;
    Type(b, kSolution);
    TRecorder view;
    TAnalysisRun run;
    run.Execute(b, &view);
    EXPECT_EQ(9, view.Passes);
    EXPECT_EQ(0, view.Tried);
    EXPECT_TRUE(b.IsSolved());
}

TEST(AnalysisRun, SolvesAnEasyPuzzleAndUndoesPlacementsOneByOne) {
    TNumMatrix b;
    Type(b, kEasy);
    TRecorder view;
    TAnalysisRun run;
    view.Run = &run;
    EXPECT_TRUE(run.Execute(b, &view));
    EXPECT_TRUE(b.IsSolved());
    EXPECT_EQ(kAllDigits, b.CompleteDigits());
    for (int i = 0; i < 81; ++i) EXPECT_NE(TCellKind::Open, b.CellKind(i / 9, i % 9)) << i;
    ASSERT_EQ(7u, view.Placed.size());
    // Each placement left a snapshot behind; undo opens the placed cells again, last first.
    for (auto it = view.Placed.rbegin(); it != view.Placed.rbegin() + 3; ++it) {
        b.Undo();
        EXPECT_EQ(TCellKind::Open, b.CellKind(*it / 9, *it % 9));
    }
}

TEST(AnalysisRun, StopTakesEffectAtTheNextCellThatIsNotForced) {
    TNumMatrix b;
    Type(b, kEasy);
    TRecorder view;
    TAnalysisRun run;
    view.Run = &run;
    view.StopAfterPasses = 1;
    EXPECT_FALSE(run.Execute(b, &view));
    EXPECT_TRUE(run.StopRequested);
    EXPECT_FALSE(b.IsSolved());

    // The placements of the first pass stay.
    for (int i : view.Placed) EXPECT_NE(TCellKind::Open, b.CellKind(i / 9, i % 9));
}

TEST(AnalysisRun, ANestedStartFromAHookIsRefused) {
    struct TNested : TAnalysisObserver {
        TAnalysisRun* Run = nullptr;
        TNumMatrix* Board = nullptr;
        bool NestedResult = true;
        void OnRunStarted() override {
            NestedResult = Run->Execute(*Board);
            EXPECT_TRUE(Run->IsRunning());
            EXPECT_FALSE(Run->StopRequested);
        }
    } view;
    TNumMatrix b;
    Type(b, kEasy);
    TAnalysisRun run;
    view.Run = &run;
    view.Board = &b;
    EXPECT_TRUE(run.Execute(b, &view));
    EXPECT_FALSE(view.NestedResult);
    EXPECT_TRUE(b.IsSolved());
}

TEST(AnalysisRun, AnErrorInTheViewEndsTheRun) {
    TNumMatrix b;
    Type(b, kEasy);
    TRecorder view;
    view.ThrowOnPass = true;
    TAnalysisRun run;
    EXPECT_THROW(run.Execute(b, &view), std::runtime_error);
    EXPECT_TRUE(run.StopRequested);
    EXPECT_FALSE(run.IsRunning());
}

// Watched, the run reads the board afresh at every pass; it must come to the same board.
TEST(AnalysisRun, HeadlessAndWatchedRunsAgree) {
    for (const TCorpus& corpus : Corpora()) {
        for (const char* file : {"hard", "hardest", "cross"}) {
            const bool cross = std::string(file) == "cross";
            for (const std::string& line : corpus.Lines(std::string(file) + ".txt")) {
                TNumMatrix headless, watched;
                headless.Cross = watched.Cross = cross;
                Type(headless, line);
                Type(watched, line);
                TAnalysisRun run;
                run.Execute(headless);
                TAnalysisObserver quiet;
                run.Execute(watched, &quiet);
                ASSERT_EQ(headless.Cells(), watched.Cells()) << corpus.Name << " " << line;
                ASSERT_EQ(headless.UndoStack.Count(), watched.UndoStack.Count()) << line;
            }
        }
    }
}

TEST(AnalysisRun, APassAfterWhichNothingChangesEndsTheRun) {
    // A puzzle the run cannot finish: run again on the board it left, one round of passes
    // finds nothing, the unit analysis changes nothing, and the run ends.
    const std::string stuck = CorpusLine("expert.txt", 0);
    TNumMatrix b;
    Type(b, stuck);
    TAnalysisRun run;
    ASSERT_TRUE(run.Execute(b));
    ASSERT_FALSE(b.IsSolved());
    const std::array<uint16_t, 81> left = b.Cells();
    TRecorder view;
    EXPECT_TRUE(run.Execute(b, &view));
    EXPECT_EQ(9, view.Passes);
    EXPECT_TRUE(view.Placed.empty());
    EXPECT_EQ(left, b.Cells());
}

// Between passes the window lets events through; whatever they do to the board, the next
// pass must see.
TEST(AnalysisRun, TheNextPassSeesWhatTheViewChanged) {
    struct TTyping : TRecorder {
        TNumMatrix* Board = nullptr;
        void OnDigitPassEnded(int digit) override {
            TRecorder::OnDigitPassEnded(digit);
            if (digit == 1 && Passes == 1)
                for (int c = 0; c < 8; ++c) Board->SetCell(c, Given(c + 1));
        }
    } view;
    TNumMatrix b;
    view.Board = &b;
    TAnalysisRun run;
    EXPECT_TRUE(run.Execute(b, &view));
    ASSERT_FALSE(view.Placed.empty());
    EXPECT_EQ(8, view.Placed[0]) << "9 is the only digit left for the row's last cell";
    EXPECT_EQ(Deduced(9), b.Cell(8));
}

// A view that keeps changing the board after the last pass of every round stands for any fault
// that makes every round look like progress: the run must end with an error, not spin.
TEST(AnalysisRun, ARunThatCannotEndThrowsInsteadOfLoopingForever) {
    struct TToggling : TRecorder {
        TNumMatrix* Board = nullptr;
        void OnDigitPassEnded(int digit) override {
            TRecorder::OnDigitPassEnded(digit);
            if (digit == 9) Board->SetCandidates(4, 4, Passes % 18 ? M({1, 2}) : M({3, 4}));
        }
    } view;
    TNumMatrix b;
    view.Board = &b;
    TAnalysisRun run;
    try {
        run.Execute(b, &view);
        FAIL() << "the run ended";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("internal error: the analysis run did not end", e.what());
    }
    EXPECT_EQ(9 * (81 * 9 + 81 + 1), view.Passes);
    EXPECT_TRUE(run.StopRequested);
    EXPECT_FALSE(run.IsRunning());
}

TEST(Check, FixesSinglesAndTakesTwoUndos) {
    TNumMatrix b;
    Type(b, kEasy);
    const std::array<uint16_t, 81> problem = b.Cells();
    const int givens = b.FixedCount();
    Check(b);
    EXPECT_GT(b.FixedCount(), givens);
    for (int i = 0; i < 81; ++i) {
        if (problem[static_cast<size_t>(i)]) continue;
        const TCellKind kind = b.CellKind(i / 9, i % 9);
        EXPECT_TRUE(kind == TCellKind::Open || kind == TCellKind::Deduced) << i;
    }
    b.Undo();
    b.Undo();
    EXPECT_EQ(problem, b.Cells());
    EXPECT_FALSE(b.CanUndo());
}

TEST(PickDigit, ReturnsTheToggledDigitsAndRecalculates) {
    TNumMatrix b;
    Type(b, kSolution);
    b.SetCell(0, 0); // 5 is no longer complete
    const uint16_t complete = b.CompleteDigits();
    EXPECT_EQ(M({3}), PickDigit(b, complete & ~M({3})));
    EXPECT_EQ(M({5}), b.Cell(0)) << "recalculated";
    EXPECT_EQ(M({5}), PickDigit(b, complete | M({5})));
    EXPECT_TRUE(b.CanUndo());
}
