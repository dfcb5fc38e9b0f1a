#include "board/analysis.h"
#include "board/nummatrix.h"

#include "boardfixture.h"

#include <gtest/gtest.h>

#include <array>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

constexpr const char* kHard =
    ".3...21...1..75.2.......3.....42...154.....322...56.....9.......2.98..5...42...9.";

int I(int row, int col) {
    return TNumMatrix::Index(row, col);
}

} // namespace

// ---- cells, typing, clearing ----

TEST(Board, NewBoardIsEmptyAndOpen) {
    TNumMatrix b;
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(0, b.Cell(i));
        EXPECT_EQ("", b.CandidateText(i / 9, i % 9));
        EXPECT_EQ(TCellKind::Open, b.CellKind(i / 9, i % 9));
    }
    EXPECT_EQ(0, b.QuizKey());
    EXPECT_FALSE(b.Cross);
    EXPECT_EQ(TEntryMode::Givens, b.EntryMode);
    EXPECT_FALSE(b.CanUndo());
}

TEST(Board, CandidateTextAndCellKind) {
    struct {
        uint16_t Word;
        const char* Text;
        TCellKind Kind;
    } cases[] = {
        {0, "", TCellKind::Open},
        {kAllDigits, "", TCellKind::Open},
        {0x1FE, "12345678", TCellKind::Open},
        {0x151, "1359", TCellKind::Open},
        {Given(5), "5", TCellKind::Given},
        {Deduced(9), "9", TCellKind::Deduced},
        {Entered(7), "7", TCellKind::Entered},
    };
    TNumMatrix b;
    for (const auto& c : cases) {
        b.SetCell(40, c.Word);
        EXPECT_EQ(c.Text, b.CandidateText(4, 4)) << c.Word;
        EXPECT_EQ(c.Kind, b.CellKind(4, 4)) << c.Word;
        EXPECT_EQ(c.Word & kAllDigits, b.Candidates(4, 4));
    }
}

TEST(Board, EnterDigitOriginFollowsEntryMode) {
    TNumMatrix b;
    b.EnterDigit(0, 0, "5");
    EXPECT_EQ(0x8010, b.Cell(0));
    EXPECT_FALSE(b.CanUndo()) << "typing the problem records nothing";
    b.Recalculate();
    b.EnterDigit(0, 0, "5");
    EXPECT_EQ(0x4010, b.Cell(0));
    b.EnterDigit(0, 0, "0");
    EXPECT_EQ(kAllDigits, b.Cell(0));
    b.EnterDigit(0, 0, "9");
    b.EnterDigit(0, 0, "");
    EXPECT_EQ(kAllDigits, b.Cell(0));
    EXPECT_EQ("", b.CandidateText(0, 0));
}

TEST(Board, EnterDigitIgnoresTextThatIsNoDigit) {
    TNumMatrix b;
    b.EnterDigit(0, 0, "4");
    for (const char* text : {"a", "10", " ", "-1"}) b.EnterDigit(0, 0, text);
    EXPECT_EQ(Given(4), b.Cell(0));
}

TEST(Board, SetCandidatesOnlyChangesOpenCells) {
    TNumMatrix b;
    b.SetCandidates(0, 0, M({3}) | kGivenOrigin);
    EXPECT_EQ(M({3}), b.Cell(0));
    EXPECT_EQ(TCellKind::Open, b.CellKind(0, 0));
    b.EnterDigit(0, 1, "2");
    b.SetCandidates(0, 1, M({1, 2}));
    EXPECT_EQ(Given(2), b.Cell(1));
}

TEST(Board, AllowedDigits) {
    TNumMatrix b;
    EXPECT_EQ(kAllDigits, b.AllowedDigits(3, 3));
    b.EnterDigit(0, 0, "1");
    b.EnterDigit(8, 8, "2"); // main diagonal
    b.EnterDigit(8, 0, "3"); // anti-diagonal
    b.EnterDigit(4, 0, "4"); // row 4
    b.EnterDigit(0, 4, "5"); // column 4
    b.EnterDigit(3, 3, "6"); // box 4 and main diagonal
    EXPECT_EQ(M({1, 2, 3, 7, 8, 9}), b.AllowedDigits(4, 4)) << "no diagonals without cross";
    EXPECT_EQ(M({2, 6, 7, 8, 9}), b.AllowedDigits(0, 0)) << "own digit left out";
    b.Cross = true;
    EXPECT_EQ(M({7, 8, 9}), b.AllowedDigits(4, 4));
    EXPECT_EQ(M({4, 6, 7, 8, 9}), b.AllowedDigits(0, 8)) << "anti-diagonal only";
    EXPECT_EQ(M({2, 3, 4, 6, 7, 8, 9}), b.AllowedDigits(0, 1)) << "no diagonal";
}

TEST(Board, CollectUnitsOnWorkStackTakesTheCellsUnitsWithRepeats) {
    TNumMatrix b;
    b.EnterDigit(0, 0, "1");
    b.EnterDigit(8, 0, "3");
    b.EnterDigit(3, 3, "6");
    const struct {
        int Row, Col;
        bool Cross;
        size_t Words;
    } cases[] = {{4, 4, false, 27}, {4, 4, true, 45}, {0, 8, true, 36}, {0, 1, true, 27}};
    for (const auto& c : cases) {
        b.Cross = c.Cross;
        EXPECT_EQ(b.AllowedDigits(c.Row, c.Col), b.CollectUnitsOnWorkStack(c.Row, c.Col));
        EXPECT_EQ(c.Words, b.WorkStack.Count()) << c.Row << "," << c.Col << " " << c.Cross;
    }
}

TEST(Board, ClearAllAndResetKeepWhatTheyShould) {
    TNumMatrix b;
    b.Cross = true;
    b.QuizNumber = 12;
    b.SubNumber = 3;
    EXPECT_EQ(195, b.QuizKey());
    b.EnterDigit(0, 0, "1");
    b.Recalculate();
    b.EnterDigit(0, 1, "2");
    b.PlaceDigit(0, 2, 3);
    ASSERT_TRUE(b.CanUndo());

    b.Reset();
    EXPECT_EQ(Given(1), b.Cell(0));
    for (int i = 1; i < 81; ++i) EXPECT_EQ(0, b.Cell(i)) << i;
    EXPECT_FALSE(b.CanUndo());
    EXPECT_EQ(TEntryMode::Givens, b.EntryMode);
    EXPECT_TRUE(b.Cross);

    b.Recalculate();
    b.ClearAll();
    for (int i = 0; i < 81; ++i) EXPECT_EQ(0, b.Cell(i));
    EXPECT_FALSE(b.CanUndo());
    EXPECT_EQ(TEntryMode::Givens, b.EntryMode);
    EXPECT_TRUE(b.Cross);
    EXPECT_EQ(195, b.QuizKey());
}

// ---- deduction ----

TEST(Deduction, EliminateLeavesAPeerHoldingOnlyTheDigit) {
    TNumMatrix b;
    b.EntryMode = TEntryMode::Deduction;
    b.SetCell(I(0, 8), M({5}));
    b.PlaceDigit(0, 0, 5);
    EXPECT_EQ(Deduced(5), b.Cell(0));
    EXPECT_EQ(M({5}), b.Cell(I(0, 8)));
}

TEST(Deduction, EliminateFixesAnyOpenSingleItVisits) {
    TNumMatrix b;
    b.EntryMode = TEntryMode::Deduction;
    b.SetCell(I(0, 8), M({3}));
    b.SetCell(I(8, 8), M({3, 4}));
    b.PlaceDigit(0, 0, 5);
    EXPECT_EQ(Deduced(3), b.Cell(I(0, 8)));
    EXPECT_EQ(Deduced(4), b.Cell(I(8, 8))) << "and 3 is carried on";
}

TEST(Deduction, EliminationChainsRunDepthFirst) {
    // (0,1) becomes 7 and takes 7 from (0,2) before the row scan reaches (0,2); a scan that
    // finished the row first would make (0,2) a 7 as well.
    TNumMatrix b;
    b.EntryMode = TEntryMode::Deduction;
    b.SetCell(I(0, 1), M({5, 7}));
    b.SetCell(I(0, 2), M({5, 7}));
    b.PlaceDigit(0, 0, 5);
    EXPECT_EQ(Deduced(7), b.Cell(I(0, 1)));
    EXPECT_EQ(Deduced(5), b.Cell(I(0, 2)));
}

TEST(Deduction, DiagonalsOnlyInCrossMode) {
    for (bool cross : {false, true}) {
        TNumMatrix b;
        b.Cross = cross;
        b.EntryMode = TEntryMode::Deduction;
        b.SetCell(I(8, 8), M({5, 6}));
        b.SetCell(I(2, 6), M({5, 6}));
        b.PlaceDigit(0, 0, 5);
        EXPECT_EQ(cross ? Deduced(6) : M({5, 6}), b.Cell(I(8, 8))) << cross;
        EXPECT_EQ(M({5, 6}), b.Cell(I(2, 6))) << "not on the placed cell's diagonal";
    }
}

TEST(Deduction, RecalculateNeverFixesAndUndoesReductions) {
    TNumMatrix b;
    Type(b, "12345678.........................................................................");
    b.Recalculate();
    EXPECT_EQ(TEntryMode::Deduction, b.EntryMode);
    EXPECT_EQ(M({9}), b.Cell(8)) << "one candidate left, still open";
    EXPECT_EQ(M({4, 5, 6, 7, 8, 9}), b.Cell(I(1, 0)));
    b.SetCandidates(1, 0, M({4}));
    b.AnalyseUnits(false);
    b.Recalculate();
    EXPECT_EQ(M({4, 5, 6, 7, 8, 9}), b.Cell(I(1, 0)));
    EXPECT_EQ(M({9}), b.Cell(8));
}

TEST(Deduction, FixSinglesDoesNotEliminateButPlaceSinglesDoes) {
    for (bool place : {false, true}) {
        TNumMatrix b;
        b.EntryMode = TEntryMode::Deduction;
        b.SetCell(I(0, 0), M({5}));
        b.SetCell(I(0, 4), M({5, 6}));
        b.SetCell(I(0, 1), M({5}));
        place ? b.PlaceSingles() : b.FixSingles();
        EXPECT_EQ(Deduced(5), b.Cell(0));
        EXPECT_EQ(place ? Deduced(6) : M({5, 6}), b.Cell(I(0, 4))) << place;
        // (0,1) holds only the eliminated 5, so elimination leaves it; the scan then reaches
        // it and fixes it as a clashing 5 either way.
        EXPECT_EQ(Deduced(5), b.Cell(1)) << place;
    }
}

namespace {

// Row 0: (0,0) {2,4,8} is the only place of 4; (0,3) {1,2}, (0,6) {1,8}; (1,1) {4,6}.
void HiddenSingleBoard(TNumMatrix& b) {
    b.SetCell(I(0, 0), M({2, 4, 8}));
    b.SetCell(I(0, 1), Given(3));
    b.SetCell(I(0, 2), Given(5));
    b.SetCell(I(0, 3), M({1, 2}));
    b.SetCell(I(0, 4), Given(6));
    b.SetCell(I(0, 5), Given(7));
    b.SetCell(I(0, 6), M({1, 8}));
    b.SetCell(I(0, 7), Given(9));
    b.SetCell(I(1, 1), M({4, 6}));
}

} // namespace

TEST(Deduction, AnalyseUnitsHiddenSingleWithAndWithoutFix) {
    TNumMatrix b;
    HiddenSingleBoard(b);
    b.AnalyseUnits(false);
    EXPECT_EQ(TEntryMode::Deduction, b.EntryMode);
    EXPECT_EQ(M({4}), b.Cell(0)) << "stays open";
    EXPECT_EQ(M({6}), b.Cell(I(1, 1))) << "6 has one place in the box";

    TNumMatrix f;
    HiddenSingleBoard(f);
    f.AnalyseUnits(true);
    EXPECT_EQ(Deduced(4), f.Cell(0));
    EXPECT_EQ(Deduced(6), f.Cell(I(1, 1))) << "4 left it when (0,0) was fixed";
}

TEST(Deduction, AnalyseUnitsNakedPairInARow) {
    TNumMatrix b;
    const uint16_t row[9] = {M({3, 7}), Given(2),        Given(4), M({3, 7}), Given(5),
                             Given(6),  M({1, 3, 7, 9}), Given(8), M({1, 9})};
    for (int c = 0; c < 9; ++c) b.SetCell(c, row[c]);
    b.AnalyseUnits(false);
    EXPECT_EQ(M({1, 9}), b.Cell(6));
    EXPECT_EQ(M({3, 7}), b.Cell(0));
}

TEST(Deduction, BoxLineReduction) {
    for (bool spread : {false, true}) {
        TNumMatrix b;
        b.SetCell(I(1, 0), M({5, 6}));
        b.SetCell(I(1, 1), M({6, 7}));
        b.SetCell(I(1, 2), M({5, 7}));
        if (spread) b.SetCell(I(2, 0), M({5, 8}));
        for (int c = 3; c < 9; ++c) b.SetCell(I(1, c), kAllDigits);
        b.AnalyseUnits(false);
        EXPECT_EQ(!spread, !(b.Cell(I(1, 3)) & M({5}))) << spread;
        EXPECT_EQ(TCellKind::Open, b.CellKind(1, 3));
    }
}

TEST(Deduction, UnitAnalysisTouchesDiagonalsOnlyInCrossMode) {
    // Each cell is alone in its row, column and box; on the main diagonal {2,3} is a pair.
    for (bool cross : {false, true}) {
        TNumMatrix b;
        b.Cross = cross;
        b.SetCell(I(0, 0), M({2, 3}));
        b.SetCell(I(3, 3), M({1, 2, 3}));
        b.SetCell(I(6, 6), M({2, 3}));
        b.AnalyseUnits(false);
        EXPECT_EQ(cross ? M({1}) : M({1, 2, 3}), b.Cell(I(3, 3))) << cross;
    }
}

TEST(Deduction, IsForced) {
    TNumMatrix b;
    Type(b, ".12345789........................................................................");
    EXPECT_FALSE(b.IsForced(0, 1, 1)) << "fixed cell";
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(d == 6, b.IsForced(0, 0, d)) << d;

    // Hidden single in the row, by stored candidates; two digits missing elsewhere: neither.
    TNumMatrix h;
    h.SetCell(I(0, 0), M({1, 2}));
    for (int c = 1; c < 9; ++c) h.SetCell(c, M({2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(h.IsForced(0, 0, 1));
    EXPECT_FALSE(h.IsForced(0, 0, 2));
    for (int c = 1; c < 9; ++c) h.SetCell(c, M({3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(h.IsForced(0, 0, 1));
    EXPECT_FALSE(h.IsForced(0, 0, 2));
}

TEST(Deduction, IsForcedOnDiagonals) {
    // Centre: the main diagonal holds 1-4, the anti-diagonal 5-8; 9 sits in the centre box
    // off the diagonals, so only both diagonals together force 9.
    TNumMatrix c;
    for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;
        c.SetCell(I(i, i), M({1, 2, 3, 4}));
        c.SetCell(I(i, 8 - i), M({5, 6, 7, 8}));
    }
    c.SetCell(I(4, 4), kAllDigits);
    c.SetCell(I(3, 4), M({9}));
    EXPECT_FALSE(c.IsForced(4, 4, 9));
    c.Cross = true;
    EXPECT_TRUE(c.IsForced(4, 4, 9));

    // (2,2): only the main diagonal counts; the anti-diagonal's 9s must not.
    TNumMatrix m;
    for (int i = 0; i < 9; ++i) {
        m.SetCell(I(i, 8 - i), M({9}));
        if (i != 2) m.SetCell(I(i, i), M({1, 2, 3, 4, 5, 6, 7, 8}));
    }
    m.SetCell(I(2, 2), kAllDigits);
    m.SetCell(I(0, 1), M({9}));
    EXPECT_FALSE(m.IsForced(2, 2, 9));
    m.Cross = true;
    EXPECT_TRUE(m.IsForced(2, 2, 9));
}

// ---- snapshots, undo, verification ----

TEST(Snapshots, UndoOnEmptyStackChangesNothing) {
    TNumMatrix b;
    b.EnterDigit(0, 0, "3");
    b.Undo();
    EXPECT_EQ(Given(3), b.Cell(0));
    EXPECT_FALSE(b.CanUndo());
}

TEST(Snapshots, PushSnapshotStoresAChangedBoardOnce) {
    TNumMatrix b;
    b.PushSnapshot();
    b.PushSnapshot();
    EXPECT_EQ(81u, b.UndoStack.Count());
    EXPECT_TRUE(b.SameAsSnapshot());
    b.Undo(); // the only snapshot equals the board: dropped, board unchanged
    EXPECT_FALSE(b.CanUndo());
    EXPECT_EQ(0, b.Cell(0));
}

TEST(Snapshots, RecalculateCanBeUndone) {
    TNumMatrix b;
    Type(b, kHard);
    const std::array<uint16_t, 81> before = b.Cells();
    b.Recalculate();
    b.Undo();
    EXPECT_EQ(before, b.Cells());
    EXPECT_FALSE(b.CanUndo());
}

TEST(Snapshots, CheckUndoesInTwoSteps) {
    TNumMatrix b;
    Type(b, kHard);
    const std::array<uint16_t, 81> problem = b.Cells();
    b.Recalculate();
    b.AnalyseUnits(false);
    b.FixSingles();
    const std::array<uint16_t, 81> middle = b.Cells();
    b.Recalculate();
    b.AnalyseUnits(false);

    TNumMatrix c;
    Type(c, kHard);
    Check(c);
    EXPECT_EQ(b.Cells(), c.Cells());
    c.Undo();
    EXPECT_EQ(middle, c.Cells());
    c.Undo();
    EXPECT_EQ(problem, c.Cells());
    EXPECT_FALSE(c.CanUndo());
}

TEST(Snapshots, TypedDigitsAfterACheckUndoOneByOne) {
    TNumMatrix b;
    Type(b, kSolution);
    for (int i = 0; i < 81; i += 3) b.SetCell(i, 0); // open every third cell
    Check(b);
    const std::array<uint16_t, 81> checked = b.Cells();
    b.EnterDigit(0, 0, "5");
    const std::array<uint16_t, 81> one = b.Cells();
    b.EnterDigit(0, 3, "6");
    EXPECT_EQ(Entered(6), b.Cell(3));
    b.Undo();
    EXPECT_EQ(one, b.Cells());
    b.Undo();
    EXPECT_EQ(checked, b.Cells());
}

TEST(Verification, CanEnterIgnoresTheCellsOwnDigit) {
    TNumMatrix b;
    b.EnterDigit(4, 4, "4");
    EXPECT_TRUE(b.CanEnter(4, 4, 4));
    EXPECT_TRUE(b.CanEnter(4, 4, 7));
    b.EnterDigit(8, 4, "4");
    EXPECT_FALSE(b.CanEnter(4, 4, 4));
    EXPECT_EQ(Given(4), b.Cell(I(4, 4))) << "put back";
    b.EnterDigit(0, 0, "7");
    EXPECT_TRUE(b.CanEnter(4, 4, 7));
    b.Cross = true;
    EXPECT_FALSE(b.CanEnter(4, 4, 7));
}

TEST(Verification, ClashesCompletenessAndSolved) {
    TNumMatrix b;
    Type(b, kSolution);
    EXPECT_EQ(kAllDigits, b.CompleteDigits());
    EXPECT_TRUE(b.BoardConsistent());
    EXPECT_TRUE(b.IsSolved());

    // Swap the 6 of (1,0) with the 8 of (3,0): the column stays whole and every digit is
    // still fixed nine times, but 8 now clashes in row 1 and box 0, 6 in box 3.
    TNumMatrix s;
    Type(s, kSolution);
    s.SetCell(I(1, 0), Given(8));
    s.SetCell(I(3, 0), Given(6));
    EXPECT_EQ(kAllDigits, s.CompleteDigits());
    EXPECT_FALSE(s.CellConsistent(1, 0));
    EXPECT_FALSE(s.CellConsistent(2, 2)) << "the other 8 of box 0";
    EXPECT_FALSE(s.CellConsistent(3, 0));
    EXPECT_TRUE(s.CellConsistent(0, 0));
    EXPECT_FALSE(s.BoardConsistent());
    EXPECT_FALSE(s.IsSolved());

    TNumMatrix ten;
    Type(ten, kSolution);
    ten.SetCell(0, 0);
    EXPECT_EQ(kAllDigits & ~M({5}), ten.CompleteDigits());
    ten.SetCell(0, Given(3)); // 3 now ten times
    EXPECT_EQ(kAllDigits & ~M({3, 5}), ten.CompleteDigits());
}

TEST(Verification, OpenCellsAreConsistentWhatever) {
    TNumMatrix b;
    b.SetCell(0, 0);
    EXPECT_TRUE(b.CellConsistent(0, 0));
    b.EnterDigit(0, 1, "3");
    b.EnterDigit(2, 2, "3");
    EXPECT_FALSE(b.CellConsistent(0, 1));
    EXPECT_FALSE(b.CellConsistent(2, 2));
    EXPECT_FALSE(b.BoardConsistent());
}
