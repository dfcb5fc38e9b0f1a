// The main window's board commands and the visible analysis run.
#include "board/nummatrix.h"
#include "mainform.h"
#include "numgrid.h"
#include "selectgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>

namespace ravelo {

void TMainForm::SetRunningCommands(bool running) {
    StopBtn->setEnabled(running);
    RunBtn->setEnabled(!running);
    CheckBtn->setEnabled(!running);
    ResetBtn->setEnabled(!running);
    ClearBtn->setEnabled(!running);
    ExitBtn->setEnabled(!running);
}

void TMainForm::StopBtnClick() {
    FRun.StopRequested = true;
}

void TMainForm::RunBtnClick() {
    if (FRun.IsRunning()) return;
    SetRunningCommands(true);
    // The finishing steps run however the run ends, an error included.
    struct TFinish {
        TMainForm* Form;
        ~TFinish() { Form->FinishRun(); }
    } finish{this};
    FRun.Execute(*FBoard, this);
}

void TMainForm::FinishRun() {
    RefreshWindow();
    SetRunningCommands(false);
    emit RunFinished();
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TMainForm::OnRunStarted() {
    RefreshWindow();
    UndoBtn->setEnabled(false);
}

void TMainForm::OnDigitTried(int row, int col, int digit) {
    NumGrid->SetCell(col, row, QString::number(digit));
    NumGrid->DrawCellNow(col, row);
}

void TMainForm::OnDigitPlaced(int, int, int) {
    ShowFixedCells();
    DigitSelector->SetSelectedMask(FBoard->CompleteDigits());
}

void TMainForm::OnDigitPassEnded(int) {
    // Here a click on "中止" takes effect and the changed cells are repainted.
    QCoreApplication::processEvents();
    DigitSelector->repaint();
}

void TMainForm::CheckBtnClick() {
    Check(*FBoard);
    RefreshWindow();
}

void TMainForm::UndoBtnClick() {
    FBoard->Undo();
    UndoBtn->setEnabled(FBoard->CanUndo());
    RefreshWindow();
}

void TMainForm::ResetBtnClick() {
    FBoard->Reset();
    RefreshWindow();
}

void TMainForm::ClearBtnClick() {
    FBoard->ClearAll();
    FBoard->SubNumber = 0;
    NumGrid->SetCol(0);
    NumGrid->SetRow(0);
    CrossCheck->setChecked(false);
    RefreshWindow();
}

void TMainForm::CrossCheckClick() {
    FBoard->Cross = CrossCheck->isChecked();
    // The clash marking follows the mode at once; candidates wait for the next command.
    NumGrid->update();
}

void TMainForm::DigitSelectorClick() {
    const uint16_t picked =
        PickDigit(*FBoard, static_cast<uint16_t>(DigitSelector->SelectedMask()));
    RefreshWindow();
    FHighlightMask = picked;
    NumGrid->update();
}

} // namespace ravelo
