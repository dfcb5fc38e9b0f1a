#include "board/cellstack.h"
#include "countingcellpainter.h"
#include "mainform_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace ravelo {
namespace {

TEST_F(MainFormTest, FrameAsDesigned) {
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Ravelo（9×9）"));
    EXPECT_EQ(Form->size(), QSize(579, 505));
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize()) << "the user cannot resize the window";
    // ＭＳ Ｐゴシック, as the face that stands for it here.
    EXPECT_EQ(QFontInfo(Form->font()).family(),
              QFontInfo(QFont(QStringLiteral("ＭＳ Ｐゴシック"))).family());
    EXPECT_EQ(Form->font().pixelSize(), 12);
    // The icon reads at every size the desktop asks for.
    for (const int size : {16, 32, 48, 256}) {
        const QImage icon = Form->windowIcon().pixmap(size, size).toImage();
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_GT(icon.pixelColor(size / 2, size / 2).alpha(), 0) << size << " px is not blank";
    }
    EXPECT_EQ(LeftPanel()->width(), 418);
    EXPECT_EQ(RightPanel()->width(), 161);
    EXPECT_EQ(ToolBar()->geometry(), QRect(0, 0, 418, 18));
    EXPECT_EQ(SelectorRow()->geometry(), QRect(0, 18, 418, 43));
    EXPECT_EQ(Grid().geometry(), QRect(0, 61, 418, 400));
    EXPECT_EQ(AnswerBar()->geometry(), QRect(0, 461, 418, 22));
    EXPECT_EQ(NameBar()->geometry(), QRect(0, 483, 418, 22));
    EXPECT_EQ(DigitSelector()->size(), QSize(201, 27));
    EXPECT_EQ(DigitSelector()->ColWidths(0), 21);
    EXPECT_EQ(DigitSelector()->ColWidths(8), 22);
    EXPECT_EQ(CheckListLabel()->text(), QStringLiteral("Check\nList"));
    EXPECT_EQ(CrossCheck()->toolTip(), QStringLiteral("交差ナンプレ"));

    QStringList captions;
    for (QAction* a : ToolBar()->actions()) captions << (a->isSeparator() ? "|" : a->text());
    EXPECT_EQ(captions.join(' '),
              QStringLiteral("終了 | 中止 | 解析 検査 | 戻す 初期化 消去 | バージョン"));
    EXPECT_FALSE(StopBtn()->isEnabled());
    EXPECT_FALSE(UndoBtn()->isEnabled());
    EXPECT_TRUE(RunBtn()->isEnabled());
    EXPECT_TRUE(Form->StopRequested());
    EXPECT_TRUE(QDir(Paths.QuizFolder).exists()) << "the quiz folder is made at start-up";
}

TEST_F(MainFormTest, TypingWalksTheCursorAndRefusesClashes) {
    Type("5");
    EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("5"));
    EXPECT_EQ(Board().CellKind(0, 0), TCellKind::Given);
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Recorder.Beeps, 0);

    Type("5");
    EXPECT_EQ(Recorder.Beeps, 1);
    EXPECT_EQ(Grid().Col(), 1) << "a refused digit leaves the cursor";
    EXPECT_EQ(Board().Cell(1), 0);

    // Blank and "0" only move on; the cursor finishes the box before it leaves it.
    Type("12 0");
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().Col(), 2);
    Grid().SetCol(0);
    Grid().SetRow(0);
    Type("0");
    EXPECT_EQ(Board().CellKind(0, 0), TCellKind::Given) << "0 keeps the digit";

    // A fixed digit may be replaced by one no fixed peer holds; its own old digit is no peer.
    Grid().SetCol(0);
    Grid().SetRow(0);
    Type("6");
    EXPECT_EQ(Board().Candidates(0, 0), DigitBit(6));
    EXPECT_EQ(Recorder.Beeps, 1);

    // Lower-case letters and other characters do nothing; capitals name cells, not digits.
    const auto before = Board().Cells();
    Type("aZ#");
    EXPECT_EQ(Board().Cells(), before);
    EXPECT_EQ(Recorder.Beeps, 1);
}

TEST_F(MainFormTest, CrossModeRefusesDiagonalClashesAtOnce) {
    Board().SetCell(0, 0x8000 | DigitBit(5));
    Board().SetCell(80, 0x8000 | DigitBit(5));
    Form->RefreshWindow();
    EXPECT_TRUE(Board().CellConsistent(0, 0));
    QTest::mouseClick(CrossCheck(), Qt::LeftButton);
    EXPECT_TRUE(Board().Cross);
    EXPECT_FALSE(Board().CellConsistent(0, 0));
    Grid().SetRow(4);
    Grid().SetCol(4);
    Type("5");
    EXPECT_EQ(Recorder.Beeps, 1);
    Grid().SetRow(0);
    Grid().SetCol(1);
    Type("1");
    EXPECT_EQ(Board().Candidates(0, 1), DigitBit(1)) << "off the diagonals they play no part";
}

TEST_F(MainFormTest, AfterClickingCrossTypingGoesOnInTheGrid) {
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::mouseClick(CrossCheck(), Qt::LeftButton);
    ASSERT_TRUE(Board().Cross);
    EXPECT_EQ(QApplication::focusWidget(), NumGrid());
    // A blank or a digit typed now reaches the grid, not the check box.
    QTest::keyClicks(QApplication::focusWidget(), " 5");
    EXPECT_TRUE(CrossCheck()->isChecked());
    EXPECT_EQ(Board().Candidates(0, 1), DigitBit(5));
}

TEST_F(MainFormTest, DeleteClearsOnlyTheCellBackspaceRefreshes) {
    Type("123");
    ClickDigit(3);
    const uint16_t highlight = Form->HighlightMask();
    ASSERT_NE(highlight, 0);

    // Delete: the cell opens, but nothing else is brought up to date (the highlight stays).
    Grid().SetCol(0);
    Grid().SetRow(0);
    QTest::keyClick(NumGrid(), Qt::Key_Delete);
    EXPECT_EQ(Board().Candidates(0, 0), 511);
    EXPECT_TRUE(Grid().Cell(0, 0).isEmpty());
    EXPECT_EQ(Form->HighlightMask(), highlight);
    EXPECT_EQ(Grid().Col(), 0) << "Delete does not move the cursor";

    // Backspace, "." and DEL: the same to the cell, then the refresh.
    for (const QChar key : {QChar(8), QChar(u'.'), QChar(127)}) {
        Grid().SetCol(1);
        Grid().SetRow(0);
        Type("2");
        ClickDigit(2);
        ASSERT_NE(Form->HighlightMask(), 0);
        Grid().SetCol(1);
        emit Grid().CharTyped(key);
        EXPECT_EQ(Board().Candidates(0, 1), 511) << int(key.unicode());
        EXPECT_EQ(Form->HighlightMask(), 0) << int(key.unicode());
    }
}

TEST_F(MainFormTest, DigitPickHighlightsTheCellsThatCanHoldIt) {
    const std::string solution = CorpusLine("easy.sol.txt", 0);
    LoadPuzzle(solution);
    ASSERT_EQ(DigitSelector()->SelectedMask(), 511u);
    EXPECT_TRUE(Form->Solved());

    // A complete digit: the click unselects it, the refresh selects it again, and the
    // highlight holds exactly that digit.
    ClickDigit(5);
    EXPECT_EQ(Form->HighlightMask(), DigitBit(5));
    EXPECT_EQ(DigitSelector()->SelectedMask(), 511u);

    // An incomplete digit on a board with open cells; the next refresh ends the highlight.
    ClearBtn()->trigger();
    LoadPuzzle(CorpusLine("easy.txt", 0));
    const uint32_t complete = Board().CompleteDigits();
    ASSERT_EQ(complete & DigitBit(3), 0);
    ClickDigit(3);
    EXPECT_EQ(Form->HighlightMask(), DigitBit(3));
    EXPECT_EQ(DigitSelector()->SelectedMask(), complete);
    Form->RefreshWindow();
    EXPECT_EQ(Form->HighlightMask(), 0);
}

TEST_F(MainFormTest, CheckTakesTwoUndoSteps) {
    const std::string puzzle = CorpusLine("easy.txt", 0);
    LoadPuzzle(puzzle);
    const auto typed = Board().Cells();
    EXPECT_FALSE(UndoBtn()->isEnabled());

    Click(CheckBtn());
    EXPECT_EQ(ResultLine(Board()), CorpusLine("expected/easy.check.txt", 0));
    EXPECT_TRUE(UndoBtn()->isEnabled());
    EXPECT_EQ(Grid().Cell(8, 8), QString::fromStdString(Board().CandidateText(8, 8)));

    Click(UndoBtn());
    EXPECT_NE(Board().Cells(), typed);
    EXPECT_TRUE(UndoBtn()->isEnabled());
    Click(UndoBtn());
    EXPECT_EQ(Board().Cells(), typed);
    EXPECT_FALSE(UndoBtn()->isEnabled());
}

TEST_F(MainFormTest, ResetKeepsTheProblemClearEmptiesEverything) {
    LoadPuzzle(CorpusLine("easy.txt", 0));
    const auto typed = Board().Cells();
    Board().QuizNumber = 12;
    Board().SubNumber = 3;
    Click(CheckBtn());
    ASSERT_GT(Board().FixedCount(), 0);

    Click(ResetBtn());
    EXPECT_EQ(Board().Cells(), typed);
    EXPECT_FALSE(UndoBtn()->isEnabled());

    QTest::mouseClick(CrossCheck(), Qt::LeftButton);
    ASSERT_TRUE(Board().Cross);
    Click(ClearBtn());
    for (int i = 0; i < 81; ++i) EXPECT_EQ(Board().Cell(i), 0) << i;
    for (int i = 0; i < 81; ++i) EXPECT_TRUE(Grid().Cell(i % 9, i / 9).isEmpty()) << i;
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_EQ(Grid().Row(), 0);
    EXPECT_FALSE(CrossCheck()->isChecked());
    EXPECT_FALSE(Board().Cross);
    EXPECT_EQ(Board().SubNumber, 0);
    EXPECT_EQ(Board().QuizNumber, 12) << "the quiz number stays";
}

TEST_F(MainFormTest, RunSolvesAndRestoresTheButtons) {
    LoadPuzzle(CorpusLine("easy.txt", 0));
    TCountingCellPainter tried(Grid(), [this] { return Form->RunActive(); });
    Form->show();
    Click(RunBtn());
    EXPECT_GT(tried.Count, 0) << "tried cells are drawn during the run";
    EXPECT_EQ(ResultLine(Board()), CorpusLine("expected/easy.run.txt", 0));
    EXPECT_TRUE(Form->Solved());
    EXPECT_EQ(DigitSelector()->SelectedMask(), 511u);
    EXPECT_EQ(Grid().Cell(0, 0), QString::fromStdString(Board().CandidateText(0, 0)));
    EXPECT_TRUE(Form->StopRequested());
    EXPECT_FALSE(Form->RunActive());
    EXPECT_FALSE(StopBtn()->isEnabled());
    for (QAction* a : {RunBtn(), CheckBtn(), ResetBtn(), ClearBtn(), ExitBtn(), UndoBtn()})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(MainFormTest, RunOnAnEmptyBoardChangesNothing) {
    Click(RunBtn());
    for (int i = 0; i < 81; ++i) EXPECT_EQ(Board().Candidates(i / 9, i % 9), 511) << i;
    for (int i = 0; i < 81; ++i) EXPECT_TRUE(Grid().Cell(i % 9, i / 9).isEmpty()) << i;
    EXPECT_FALSE(Form->Solved());
}

TEST_F(MainFormTest, StopQueuedDuringARunEndsItAtTheEndOfTheDigitPass) {
    LoadPuzzle(CorpusLine("hard.txt", 1));
    const int givens = Board().FixedCount();
    QWidget* stop = ToolBar()->widgetForAction(StopBtn());
    int fixedAtStop = -1;
    bool lockedDuringRun = false;
    QObject::connect(StopBtn(), &QAction::triggered, [&] {
        fixedAtStop = Board().FixedCount();
        lockedDuringRun = Form->RunActive() && !RunBtn()->isEnabled() && !CheckBtn()->isEnabled() &&
                          !ResetBtn()->isEnabled() && !ClearBtn()->isEnabled() &&
                          !ExitBtn()->isEnabled() && !UndoBtn()->isEnabled();
    });
    // The click waits in the queue; the run lets it through after its first digit pass.
    QTimer::singleShot(0, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
    Form->show();
    Click(RunBtn());

    ASSERT_GE(fixedAtStop, givens) << "the click was handled during the run";
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_LE(Board().FixedCount(), fixedAtStop + 1) << "the run ended in the following scan";
    EXPECT_NE(ResultLine(Board()), CorpusLine("expected/hard.run.txt", 1)) << "stopped early";
    EXPECT_TRUE(Form->StopRequested());
    EXPECT_FALSE(StopBtn()->isEnabled());
    for (QAction* a : {RunBtn(), CheckBtn(), ResetBtn(), ClearBtn(), ExitBtn()})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // The placements so far stay and go back one at a time.
    const int placed = Board().FixedCount();
    ASSERT_TRUE(UndoBtn()->isEnabled());
    Click(UndoBtn());
    EXPECT_LT(Board().FixedCount(), placed);
}

TEST_F(MainFormTest, ClosingDuringARunStopsItFirst) {
    LoadPuzzle(CorpusLine("hard.txt", 1));
    Form->show();
    bool closedWhileRunning = false;
    int closings = 0;
    QObject::connect(Form.get(), &TMainForm::Closing, [&] {
        ++closings;
        closedWhileRunning = Form->RunActive();
    });
    QTimer::singleShot(0, Form.get(), [this] { Form->close(); });
    Click(RunBtn());
    EXPECT_NE(ResultLine(Board()), CorpusLine("expected/hard.run.txt", 1)) << "stopped early";
    EXPECT_EQ(closings, 0) << "not closed while the run works on the board";
    EXPECT_TRUE(QTest::qWaitFor([&] { return closings == 1; }, 5000));
    EXPECT_FALSE(closedWhileRunning);
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(MainFormTest, F1ShowsTheManualThatComesWithTheProgram) {
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(NumGrid(), Qt::Key_F1);
    auto* help = Form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const auto* text = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    ASSERT_NE(text, nullptr);
    // Every command of the grid's menu with a key is explained with its key.
    const QString manual = text->toPlainText();
    for (const char* words : {"Ctrl+C", "Ctrl+Shift+C", "Ctrl+V", "Ctrl+K", "Ctrl+L", "Ctrl+H",
                              "Ctrl+N", "F1", "リレー問題", "ログイン", "ravelo.ini", "QA/"})
        EXPECT_TRUE(manual.contains(QString::fromUtf8(words))) << words;
}

TEST_F(MainFormTest, ExitClosesLikeTheCloseBox) {
    Form->show();
    int closings = 0;
    QObject::connect(Form.get(), &TMainForm::Closing, [&] { ++closings; });
    Click(ExitBtn());
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(Form->isVisible());
}

} // namespace
} // namespace ravelo
