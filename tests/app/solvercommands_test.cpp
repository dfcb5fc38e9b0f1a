#include "board/generator.h"
#include "board/puzzletext.h"
#include "dialogrecorder.h"
#include "mainform_fixture.h"
#include "solving/solvetimer.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace ravelo {
namespace {

class SolverCommandsTest : public ActiveMainFormTest {
protected:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(NumGrid(), key, modifiers);
    }
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    }

    TDialogRecorder& Messages = Recorder;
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
         {std::pair{QString::fromStdString(line.substr(0, 72)),
                    "マスが72個あります（81個必要です）"},
          std::pair{QStringLiteral("hello"), "「h」は盤面のマスとして読めません"},
          std::pair{QStringLiteral("55") + QString(79, QLatin1Char('.')),
                    "1行目に5が2つあります"}}) {
        Messages.Messages.clear();
        Paste(text);
        ASSERT_EQ(Messages.Messages.size(), 1u) << why;
        EXPECT_TRUE(Messages.Messages[0].second.contains(QString::fromUtf8(why)))
            << Messages.Messages[0].second.toStdString();
        EXPECT_EQ(Board().Cells(), before);
    }
}

// A table copied in a browser: html and text, each read when the other is no puzzle.
TEST_F(SolverCommandsTest, CtrlVTakesATableFromAWebPageLikeAPastedLine) {
    const std::string line = CorpusLine("easy.txt", 0);
    QString table = QStringLiteral("<meta charset='utf-8'><table class=\"grid\">\n<tbody>"), tabs;
    for (size_t i = 0; i < 81; ++i) {
        const QString digit = line[i] == '.' ? QString() : QString(QLatin1Char(line[i]));
        if (i % 9 == 0) table += QStringLiteral("<tr>");
        table += digit.isEmpty() ? QStringLiteral("<td>&nbsp;</td>")
                                 : QStringLiteral("<td class=g><b>%1</b></td>").arg(digit);
        if (i % 9 == 8) table += QStringLiteral("</tr>\n");
        tabs += digit + QLatin1Char(i % 9 == 8 ? '\n' : '\t');
    }
    table += QStringLiteral("</tbody></table>");
    const auto paste = [this](const QString& html, const QString& text) {
        auto* data = new QMimeData;
        data->setHtml(html);
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        Key(Qt::Key_V, Qt::ControlModifier);
    };
    const auto* timer = Child<TSolveTimerLabel>("SolveTimer");
    for (const auto& [html, text] : {std::pair{table, QStringLiteral("no puzzle")},
                                     std::pair{QStringLiteral("<p>a puzzle</p>"), tabs}}) {
        LoadPuzzle(CorpusLine("easy.txt", 1));
        const auto before = Board().Cells();
        ASSERT_EQ(timer->Timer().State(), TSolveTimer::TState::Idle);
        paste(html, text);
        ASSERT_TRUE(Messages.Messages.empty()) << Messages.Messages[0].second.toStdString();
        EXPECT_EQ(BoardLine(Board(), true), line);
        const size_t given = line.find_first_not_of('.');
        EXPECT_EQ(Grid().Cell(int(given % 9), int(given / 9)),
                  QString::fromStdString(line.substr(given, 1)));
        EXPECT_EQ(timer->Timer().State(), TSolveTimer::TState::Running) << "as a pasted line";
        Click(UndoBtn());
        EXPECT_EQ(Board().Cells(), before) << "one step back";
        ClearBtn()->trigger();
    }

    // The table is the puzzle even when its givens clash: that is what the user hears of.
    Type("5");
    const auto before = Board().Cells();
    const qsizetype first = table.indexOf(QStringLiteral("&nbsp;"));
    paste(table.left(first) + QLatin1Char(line[1]) + table.mid(first + 6), tabs);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].second,
              QStringLiteral("クリップボードの内容は問題として読めません。\n1行目に%1が2つあります")
                  .arg(QLatin1Char(line[1])));
    EXPECT_EQ(Board().Cells(), before);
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

// The board's given digits, 0 for every other cell.
std::array<uint8_t, 81> Givens(const TNumMatrix& board) {
    std::array<uint8_t, 81> digits{};
    const std::string line = BoardLine(board, true);
    for (size_t i = 0; i < 81; ++i) digits[i] = line[i] == '.' ? 0 : uint8_t(line[i] - '0');
    return digits;
}

TEST_F(SolverCommandsTest, NewPuzzleOfEachRatingReplacesTheBoardInOneUndoStep) {
    QAction* newPuzzle = Child<QAction>("NewPuzzleAction");
    EXPECT_EQ(newPuzzle->menu(), nullptr) << "a command of its own";
    EXPECT_EQ(newPuzzle->text(), QStringLiteral("新規問題"));
    EXPECT_EQ(newPuzzle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    GridMenu();
    QMenu* ratings = Child<QAction>("NewPuzzleRatingAction")->menu();
    ASSERT_NE(ratings, nullptr) << "the ratings are a submenu";
    EXPECT_EQ(ratings->actions().size(), 3);
    for (const bool cross : {false, true}) {
        for (const int rating : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(rating) + (cross ? " cross" : ""));
            // Clearing the board turns the cross rule off.
            if (CrossCheck()->isChecked() != cross) QTest::mouseClick(CrossCheck(), Qt::LeftButton);
            ASSERT_EQ(Board().Cross, cross);
            Type("5");
            const auto before = Board().Cells();
            const std::string name = "NewPuzzle" + std::to_string(rating) + "Action";
            Child<QAction>(name.c_str())->trigger();
            ASSERT_TRUE(Messages.Messages.empty());
            const TPuzzleRating rated = RatePuzzle(Givens(Board()), cross);
            EXPECT_EQ(rated.Solutions, TSolutionCount::One);
            EXPECT_EQ(int(rated.Rating), rating);
            EXPECT_EQ(BoardLine(Board(), true), BoardLine(Board(), false))
                << "every fixed digit is a given";
            EXPECT_EQ(Board().Cross, cross);
            const size_t given = BoardLine(Board(), true).find_first_not_of('.');
            EXPECT_FALSE(Grid().Cell(int(given % 9), int(given / 9)).isEmpty())
                << "the grid shows the new puzzle";

            Child<QAction>("RatingAction")->trigger();
            ASSERT_EQ(Messages.Messages.size(), 1u);
            EXPECT_TRUE(
                Messages.Messages[0].second.startsWith(QStringLiteral("難易度 %1").arg(rating)))
                << Messages.Messages[0].second.toStdString();
            Messages.Messages.clear();

            Click(UndoBtn());
            EXPECT_EQ(Board().Cells(), before) << "Undo brings back the board before it";
            ClearBtn()->trigger();
        }
    }
    // The command itself makes a puzzle of the rating chosen last.
    newPuzzle->trigger();
    EXPECT_EQ(RatePuzzle(Givens(Board()), Board().Cross).Rating, TRating::BySearch);
}

TEST_F(SolverCommandsTest, RatingTellsTheRatingOfTheGivensOrWhyThereIsNone) {
    const std::pair<const char*, QString> cases[] = {
        {"easy.txt", QStringLiteral("難易度 1（易しい）：検査を繰り返すだけで解けます。")},
        {"expert.txt", QStringLiteral("難易度 3（難しい）：解析では解けず、推測が要ります。")},
    };
    for (const auto& [file, text] : cases) {
        LoadPuzzle(CorpusLine(file, 0));
        Click(RunBtn()); // what the user deduced since does not change the rating
        Child<QAction>("RatingAction")->trigger();
        ASSERT_EQ(Messages.Messages.size(), 1u) << file;
        EXPECT_EQ(Messages.Messages[0].second, text);
        Messages.Messages.clear();
        ClearBtn()->trigger();
    }
    Child<QAction>("RatingAction")->trigger();
    // A clash that typing would refuse, as a damaged book could hold it.
    Board().SetCell(0, DigitBit(5) | kGivenOrigin);
    Board().SetCell(1, DigitBit(5) | kGivenOrigin);
    Child<QAction>("RatingAction")->trigger();
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Messages.Messages[0].second,
              QStringLiteral("この問題には解が複数あるので、難易度を決められません。"));
    EXPECT_EQ(Messages.Messages[1].second,
              QStringLiteral("この問題に解はないので、難易度を決められません。"));
}

TEST_F(SolverCommandsTest, NewPuzzleWaitsForNoRun) {
    const std::string line = CorpusLine("hard.txt", 1);
    LoadPuzzle(line);
    bool triedDuringRun = false, offDuringRun = false;
    // The run lets the queued command through after its first digit pass.
    QTimer::singleShot(0, Form.get(), [&] {
        triedDuringRun = Form->RunActive();
        QAction* make = Child<QAction>("NewPuzzle1Action");
        offDuringRun = !make->isEnabled() && !Child<QAction>("NewPuzzleAction")->isEnabled();
        make->trigger();
        Child<QAction>("NewPuzzleAction")->trigger();
    });
    Click(RunBtn());
    ASSERT_TRUE(triedDuringRun);
    EXPECT_TRUE(offDuringRun);
    EXPECT_EQ(BoardLine(Board(), true), line) << "the run's board was not replaced";
    EXPECT_EQ(ResultLine(Board()), CorpusLine("expected/hard.run.txt", 1));
    EXPECT_TRUE(Child<QAction>("NewPuzzle1Action")->isEnabled());
}

} // namespace
} // namespace ravelo
