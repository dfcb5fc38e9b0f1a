// The main window's board commands and the visible analysis run.
#include "board/nummatrix.h"
#include "books/quizbookpanel.h"
#include "frame/boardcellpainter.h"
#include "frame/mainform.h"
#include "frame/numgrid.h"
#include "print/printcommands.h"
#include "selectgrid.h"
#include "solving/solvercommands.h"
#include "solving/solvetimer.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>

namespace ravelo {

void TMainForm::SetRunningCommands(bool running) {
    FStopBtn->setEnabled(running);
    FRunBtn->setEnabled(!running);
    FCheckBtn->setEnabled(!running);
    FResetBtn->setEnabled(!running);
    FClearBtn->setEnabled(!running);
    FExitBtn->setEnabled(!running);
    // The panel must know of the run, so it is built first if it is not yet.
    CompleteStartup();
    if (FPanel) FPanel->SetRunning(running);
    FSolver->SetEnabled(!running);
    FPrint->SetEnabled(!running);
}

void TMainForm::StopBtnClick() {
    FRun.StopRequested = true;
}

void TMainForm::RunBtnClick() {
    if (FRun.IsRunning()) return;
    SetRunningCommands(true);
    FSolveTimer->MarkAssisted();
    // The finishing steps run however the run ends, an error included.
    struct TFinish {
        TMainForm* Form;
        ~TFinish() { Form->FinishRun(); }
    } finish{this};
    FRun.Execute(*FBoard, this);
}

void TMainForm::FinishRun() {
    RefreshWindow();
    AnnounceBoard(FSolved ? QStringLiteral("解析終了 解けました") : QStringLiteral("解析終了"));
    SetRunningCommands(false);
    emit RunFinished();
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TMainForm::OnRunStarted() {
    RefreshWindow();
    FUndoBtn->setEnabled(false);
}

void TMainForm::OnDigitTried(int row, int col, int digit) {
    FNumGrid->SetCell(col, row, QString::number(digit));
    FNumGrid->DrawCellNow(col, row);
}

void TMainForm::OnDigitPlaced(int, int, int) {
    ShowFixedCells();
    FDigitSelector->SetSelectedMask(FBoard->CompleteDigits());
}

void TMainForm::OnDigitPassEnded(int) {
    // Here a click on "中止" takes effect and the changed cells are repainted.
    QCoreApplication::processEvents();
    FDigitSelector->repaint();
}

void TMainForm::CheckBtnClick() {
    const int fixedBefore = FBoard->FixedCount();
    Check(*FBoard);
    SolveTimerCellsFixed(fixedBefore);
    RefreshWindow();
}

void TMainForm::UndoBtnClick() {
    FBoard->Undo();
    FUndoBtn->setEnabled(FBoard->CanUndo());
    RefreshWindow();
}

void TMainForm::ResetBtnClick() {
    FBoard->Reset();
    FSolveTimer->Reset();
    RefreshWindow();
}

void TMainForm::ClearBtnClick() {
    FBoard->ClearAll();
    FBoard->SubNumber = 0;
    FNumGrid->SetCol(0);
    FNumGrid->SetRow(0);
    FCrossCheck->setChecked(false);
    FSolveTimer->Reset();
    RefreshWindow();
}

void TMainForm::CrossCheckClick() {
    FBoard->Cross = FCrossCheck->isChecked();
    // The clash marking follows the mode at once; candidates wait for the next command.
    FNumGrid->update();
    // Typing goes on in the grid: a blank must not toggle the mode again.
    FNumGrid->setFocus();
}

void TMainForm::DigitSelectorClick() {
    const int fixedBefore = FBoard->FixedCount();
    const uint16_t picked =
        PickDigit(*FBoard, static_cast<uint16_t>(FDigitSelector->SelectedMask()));
    SolveTimerCellsFixed(fixedBefore);
    RefreshWindow();
    FCellPainter->SetHighlightMask(picked);
    FNumGrid->update();
}

} // namespace ravelo
