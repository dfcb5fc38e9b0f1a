#include "board/analysis.h"

#include "boardfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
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

std::vector<std::string> PuzzleLines(const char* name, size_t limit) {
    std::ifstream in(std::string(RAVELO_PUZZLES_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; lines.size() < limit && std::getline(in, line);) lines.push_back(line);
    return lines;
}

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

// The headless run answers IsForced from its own summaries; a view makes it ask the board.
TEST(AnalysisRun, HeadlessAndWatchedRunsAgree) {
    struct {
        const char* File;
        bool Cross;
    } files[] = {{"hard.txt", false}, {"hardest.txt", false}, {"cross.txt", true}};
    for (const auto& f : files) {
        for (const std::string& line : PuzzleLines(f.File, 25)) {
            TNumMatrix headless, watched;
            headless.Cross = watched.Cross = f.Cross;
            Type(headless, line);
            Type(watched, line);
            TAnalysisRun run;
            run.Execute(headless);
            TAnalysisObserver quiet;
            run.Execute(watched, &quiet);
            ASSERT_EQ(headless.Cells(), watched.Cells()) << f.File << " " << line;
            ASSERT_EQ(headless.UndoStack.Count(), watched.UndoStack.Count()) << line;
        }
    }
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
