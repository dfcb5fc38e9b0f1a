#include "solvercommands.h"
#include "board/hint.h"
#include "board/nummatrix.h"
#include "board/puzzletext.h"
#include "board/solver.h"
#include "dialogtext.h"
#include "formhost.h"
#include "numgrid.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>

namespace ravelo {

TSolverCommands::TSolverCommands(TFormHost& host, TNumMatrix& board, TNumGrid& grid)
    : QObject(host.DialogParent()), Host(host), Board(board), Grid(grid) {
    AddCommand("CopyPuzzleAction", QStringLiteral("問題をコピー"), QKeySequence::Copy,
               &TSolverCommands::CopyPuzzleExecute);
    AddCommand("CopyGivensAction", QStringLiteral("初期配置をコピー"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TSolverCommands::CopyGivensExecute);
    AddCommand("PastePuzzleAction", QStringLiteral("問題を貼付け"), QKeySequence::Paste,
               &TSolverCommands::PastePuzzleExecute);
    AddCommand("CountSolutionsAction", QStringLiteral("解の個数"),
               QKeySequence(Qt::CTRL | Qt::Key_K), &TSolverCommands::CountSolutionsExecute);
    AddCommand("ShowSolutionAction", QStringLiteral("解答を表示"),
               QKeySequence(Qt::CTRL | Qt::Key_L), &TSolverCommands::ShowSolutionExecute);
    AddCommand("HintAction", QStringLiteral("ヒント"), QKeySequence(Qt::CTRL | Qt::Key_H),
               &TSolverCommands::HintExecute);
}

QAction* TSolverCommands::AddCommand(const char* name, const QString& caption,
                                     const QKeySequence& keys, void (TSolverCommands::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    // The keys belong to the grid: in a dialog's edit box Ctrl+C copies the box's text.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    Grid.addAction(action);
    Commands << action;
    return action;
}

void TSolverCommands::SetEnabled(bool enabled) {
    for (QAction* a : Commands) a->setEnabled(enabled);
}

void TSolverCommands::Tell(const QString& text, bool warning) {
    ShowDialogMessage(Host.DialogParent(), warning ? TMessageKind::Warning : TMessageKind::Plain,
                      text);
}

void TSolverCommands::CopyPuzzleExecute() {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(BoardLine(Board, false)));
}

void TSolverCommands::CopyGivensExecute() {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(BoardLine(Board, true)));
}

void TSolverCommands::PastePuzzleExecute() {
    if (Host.RunActive()) return;
    std::array<uint8_t, 81> digits{};
    std::string error;
    const QString text = QGuiApplication::clipboard()->text();
    if (!ReadPuzzleText(text.toStdString(), Board.Cross, digits, error)) {
        Tell(QStringLiteral("クリップボードの内容は問題として読めません。\n") +
                 QString::fromStdString(error),
             true);
        return;
    }
    EnterPuzzle(Board, digits);
    Grid.SetCol(0);
    Grid.SetRow(0);
    Host.RefreshWindow();
}

void TSolverCommands::CountSolutionsExecute() {
    switch (SolveBoard(Board).Kind()) {
    case TSolutionCount::None:
        Tell(QStringLiteral("この問題に解はありません。"));
        break;
    case TSolutionCount::One:
        Tell(QStringLiteral("この問題の解はただ一つです。"));
        break;
    case TSolutionCount::Several:
        Tell(QStringLiteral("この問題には解が複数あります。"));
        break;
    }
}

void TSolverCommands::ShowSolutionExecute() {
    if (Host.RunActive()) return;
    const TSolveResult result = SolveBoard(Board);
    if (result.Kind() == TSolutionCount::None) {
        Tell(QStringLiteral("この問題には解がないので、解答を表示できません。"), true);
        return;
    }
    if (result.Kind() == TSolutionCount::Several) {
        Tell(QStringLiteral("この問題には解が複数あるので、解答を一つに決められません。"), true);
        return;
    }
    FillSolution(Board, result.Solution);
    Host.RefreshWindow();
}

void TSolverCommands::HintExecute() {
    if (Host.RunActive()) return;
    const TRunStep step = NextRunStep(Board);
    if (!step.Found()) {
        Tell(QStringLiteral("解析で決まる次の数字はありません。"));
        return;
    }
    ApplyRunStep(Board, step);
    Grid.SetCol(step.Col);
    Grid.SetRow(step.Row);
    Host.RefreshWindow();
}

} // namespace ravelo
