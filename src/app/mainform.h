#pragma once
#include "board/analysis.h"
#include "datapaths.h"
#include "messageboxsink.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolBar;

namespace ravelo {

class TInitParam;
class TNumMatrix;
class TNumGrid;
class TSelectGrid;

// The main window: the board commands on the upper tool bar, the digit selector row, the
// number grid, and the panels the quiz books and relay names fill. Owns the board from its
// creation until it is destroyed; the settings object is the program's and outlives it.
// It watches the analysis run as its observer, drawing each tried cell at once.
class TMainForm : public QWidget, private TAnalysisObserver {
    Q_OBJECT
public:
    TMainForm(TInitParam& settings, const TDataPaths& paths, QWidget* parent = nullptr);
    ~TMainForm() override;

    TNumMatrix& Board() { return *FBoard; }
    uint16_t HighlightMask() const { return FHighlightMask; }
    bool StopRequested() const { return FRun.StopRequested; }
    bool RunActive() const { return FRun.IsRunning(); }
    bool Solved() const { return FSolved; }
    const TDataPaths& Paths() const { return FPaths; }
    // Where the model's file messages go: message boxes over this window.
    TMessageSink& Messages() { return FMessages; }

    // The one routine that brings the window up to date after the board changed.
    void RefreshWindow();

    // Controls, for the parts of the program that extend the window and for tests.
    TNumGrid* NumGrid = nullptr;
    TSelectGrid* DigitSelector = nullptr;
    QCheckBox* CrossCheck = nullptr;
    QLabel* CheckListLabel = nullptr;
    QToolBar* ToolBar = nullptr;
    QToolBar* AnswerBar = nullptr;
    QToolBar* NameBar = nullptr;
    QGroupBox* SelectorRow = nullptr;
    QWidget* LeftPanel = nullptr;
    QWidget* RightPanel = nullptr;
    QAction* ExitBtn = nullptr;
    QAction* StopBtn = nullptr;
    QAction* RunBtn = nullptr;
    QAction* CheckBtn = nullptr;
    QAction* UndoBtn = nullptr;
    QAction* ResetBtn = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* VersionBtn = nullptr;

    // Board commands (the tool buttons' handlers).
    void ExitBtnClick();
    void StopBtnClick();
    void RunBtnClick();
    void CheckBtnClick();
    void UndoBtnClick();
    void ResetBtnClick();
    void ClearBtnClick();
    void VersionBtnClick();
    void CrossCheckClick();
    void DigitSelectorClick();

signals:
    // An analysis run has ended (normally, by Stop or by an error); the buttons are restored.
    void RunFinished();
    // The window is closing: its state has been collected into the settings.
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFrame();
    void FormCreate();
    void FormClose();

    // Number grid handlers.
    void NumGridKeyPress(QChar key);
    void NumGridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void NumGridSelectCell(int col, int row);
    void NumGridDrawCell(class QPainter* painter, int col, int row, const QRect& rect,
                         bool focused);
    void AdvanceCursor();
    void ShowFixedCells();
    void SetRunningCommands(bool running);
    void FinishRun();

    // The analysis run's view.
    void OnRunStarted() override;
    void OnDigitTried(int row, int col, int digit) override;
    void OnDigitPlaced(int row, int col, int digit) override;
    void OnDigitPassEnded(int digit) override;

    // Hooks the relay names fill in: naming a cell by a capital letter, the answer cells and
    // the drawing of names, and their share of the refresh.
    void NameCellByLetter(QChar letter);
    bool BoxBearsName(int row, int col) const;
    bool IsAnswerCell(int row, int col) const;
    void DrawCellName(QPainter& painter, int row, int col, const QRect& rect);
    void RefreshRelayState(bool solved);
    void RefreshRelayCommands();

    TInitParam& Settings;
    TDataPaths FPaths;
    TMessageBoxSink FMessages{this};
    std::unique_ptr<TNumMatrix> FBoard;
    TAnalysisRun FRun;
    bool FCloseAfterRun = false;
    bool FSolved = false;
    uint16_t FHighlightMask = 0;
    QFont FDigitFont;
    QFont FCandidateFont;
};

} // namespace ravelo
