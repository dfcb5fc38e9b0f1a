#include "board/puzzletext.h"
#include "dialogrecorder.h"
#include "mainform_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace ravelo {
namespace {

// The window shown and active, so that the grid's keys reach its commands.
class SolverCommandsTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Form->show();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        NumGrid()->setFocus();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(NumGrid(), key, modifiers);
    }
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    }

    TDialogRecorder Messages;
};

TEST_F(SolverCommandsTest, CtrlVTakesALineOrAGridAsGivensInOneUndoStep) {
    const std::string line = CorpusLine("easy.txt", 0);
    QString grid;
    for (int r = 0; r < 9; ++r) {
        const QString row = QString::fromStdString(line.substr(size_t(r) * 9, 9));
        grid += row.left(3) + QLatin1Char('|') + row.mid(3, 3) + QLatin1Char('|') + row.mid(6) +
                QLatin1Char('\n');
        if (r == 2 || r == 5) grid += QStringLiteral("---+---+---\n");
    }
    for (const QString& text : {QString::fromStdString(line), grid}) {
        Type("5");
        const auto before = Board().Cells();
        Paste(text);
        ASSERT_TRUE(Messages.Messages.empty()) << Messages.Messages[0].second.toStdString();
        EXPECT_EQ(BoardLine(Board(), true), line);
        const size_t given = line.find_first_not_of('.');
        EXPECT_EQ(Grid().Cell(int(given % 9), int(given / 9)),
                  QString::fromStdString(line.substr(given, 1)))
            << "the grid shows the pasted puzzle";
        Click(UndoBtn());
        EXPECT_EQ(Board().Cells(), before) << "Undo brings back the board before the paste";
        ClearBtn()->trigger();
    }
}

TEST_F(SolverCommandsTest, TextThatIsNoPuzzleChangesNothingAndSaysWhy) {
    Type("5");
    const auto before = Board().Cells();
    const std::string line = CorpusLine("easy.txt", 0);
    for (const auto& [text, why] :
         {std::pair{QString::fromStdString(line.substr(0, 72)), "72 cells found, 81 needed"},
          std::pair{QStringLiteral("hello"), "'h' is no cell of a puzzle"},
          std::pair{QStringLiteral("55") + QString(79, QLatin1Char('.')), "row 1 holds two 5s"}}) {
        Messages.Messages.clear();
        Paste(text);
        ASSERT_EQ(Messages.Messages.size(), 1u) << why;
        EXPECT_TRUE(Messages.Messages[0].second.contains(QLatin1String(why)))
            << Messages.Messages[0].second.toStdString();
        EXPECT_EQ(Board().Cells(), before);
    }
}

TEST_F(SolverCommandsTest, CtrlCCopiesTheFixedDigitsCtrlShiftCTheGivens) {
    const std::string line = CorpusLine("easy.txt", 0);
    LoadPuzzle(line);
    Click(RunBtn());
    ASSERT_TRUE(Form->Solved());
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), CorpusLine("easy.sol.txt", 0));
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), line);
}

TEST_F(SolverCommandsTest, CountSolutionAndHintEachOneUndoStep) {
    const std::string line = CorpusLine("easy.txt", 0);
    LoadPuzzle(line);
    Child<QAction>("CountSolutionsAction")->trigger();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].second, QStringLiteral("この問題の解はただ一つです。"));

    const auto before = Board().Cells();
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Board().FixedCount(),
              int(line.size() - std::count(line.begin(), line.end(), '.')) + 1);
    EXPECT_EQ(Board().CellKind(Grid().Row(), Grid().Col()), TCellKind::Deduced)
        << "the hint's cell is selected";
    Click(UndoBtn());
    EXPECT_EQ(Board().Cells(), before);

    Child<QAction>("ShowSolutionAction")->trigger();
    EXPECT_TRUE(Form->Solved());
    EXPECT_EQ(BoardLine(Board(), false), CorpusLine("easy.sol.txt", 0));
    EXPECT_EQ(Board().CellKind(0, 0), TCellKind::Deduced);
    Click(UndoBtn());
    EXPECT_EQ(Board().Cells(), before);

    // An empty board has many solutions: nothing to show; a hint has nothing to place.
    ClearBtn()->trigger();
    Messages.Messages.clear();
    Child<QAction>("CountSolutionsAction")->trigger();
    Child<QAction>("ShowSolutionAction")->trigger();
    Child<QAction>("HintAction")->trigger();
    ASSERT_EQ(Messages.Messages.size(), 3u);
    EXPECT_EQ(Messages.Messages[0].second, QStringLiteral("この問題には解が複数あります。"));
    EXPECT_EQ(Board().FixedCount(), 0);
}

} // namespace
} // namespace ravelo
