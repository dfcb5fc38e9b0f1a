// The main window's solving timer: where it sits, what starts, helps and stops it.
#include "board/nummatrix.h"
#include "files/initparam.h"
#include "frame/mainform.h"
#include "solving/solvercommands.h"
#include "solving/solvetimer.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolBar>

namespace ravelo {

namespace {
// The free end of the tool bar row, right of its last button: the panels keep their layout.
const QRect TimerPlace(368, 0, 50, 18);
} // namespace

void TMainForm::BuildSolveTimer() {
    FSolveTimer = new TSolveTimerLabel(FLeftPanel);
    FSolveTimer->setObjectName(QStringLiteral("SolveTimer"));
    FSolveTimer->setAccessibleName(QStringLiteral("解答時間"));
    FSolveTimer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FSolveTimer->setGeometry(TimerPlace);
    FSolveTimer->raise();
    FSolveTimer->setVisible(Settings.ShowSolveTimer);
    FSolveTimer->SetPaused(isMinimized());

    FShowTimerAction = new QAction(QStringLiteral("タイマーを表示"), this);
    FShowTimerAction->setObjectName(QStringLiteral("ShowTimerAction"));
    FShowTimerAction->setCheckable(true);
    FShowTimerAction->setChecked(Settings.ShowSolveTimer);
    connect(FShowTimerAction, &QAction::toggled, this, [this](bool shown) {
        FSolveTimer->setVisible(shown);
        Settings.ShowSolveTimer = shown;
    });
    // The switch is on the row the timer sits in, so it is found there also while hidden.
    for (QWidget* w : {static_cast<QWidget*>(FToolBar), static_cast<QWidget*>(FSolveTimer)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& at) {
            QMenu menu(this);
            menu.addAction(FShowTimerAction);
            menu.exec(w->mapToGlobal(at));
        });
    }

    connect(FSolver.get(), &TSolverCommands::HelpGiven, this,
            [this] { FSolveTimer->MarkAssisted(); });
    connect(FSolver.get(), &TSolverCommands::PuzzleEntered, this,
            &TMainForm::SolveTimerPuzzleStarted);
}

void TMainForm::SolveTimerPuzzleStarted() {
    if (FBoard->IsSolved())
        FSolveTimer->Reset();
    else
        FSolveTimer->Start();
}

void TMainForm::SolveTimerBoardRefreshed() {
    if (FSolved) FSolveTimer->BoardSolved(FTypingDigit);
}

void TMainForm::SolveTimerCellsFixed(int fixedBefore) {
    if (FBoard->FixedCount() > fixedBefore) FSolveTimer->MarkAssisted();
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The window's state is set from the settings before the timer exists.
    if (FSolveTimer &&
        (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange))
        FSolveTimer->SetPaused(!isActiveWindow() || isMinimized());
}

} // namespace ravelo
