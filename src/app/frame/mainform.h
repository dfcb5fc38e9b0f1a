#pragma once
#include "board/analysis.h"
#include "files/secretstore.h"
#include "frame/formhost.h"
#include "shell/datapaths.h"
#include "shell/usermessages.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolBar;

namespace ravelo {

class TBoardCellPainter;
class TDataList;
class TInitParam;
class TNumMatrix;
class TNumGrid;
class TPrintCommands;
class TQuizBookPanel;
class TRelayBars;
class TSelectGrid;
class TSolverCommands;
class TSolveTimerLabel;
class THelpWindow;

// The main window: the board commands on the upper tool bar, the digit selector row, the
// number grid, and the parts that the quiz books, relay names and sites add. Owns the board
// and its parts from its creation until it is destroyed; the settings object is the
// program's and outlives it. It watches the analysis run as its observer, drawing each tried
// cell at once. Its controls are private: tests find them by object name (the member's name
// without the F).
class TMainForm : public QWidget, private TAnalysisObserver, public TFormHost {
    Q_OBJECT
public:
    // How much of the window the constructor builds. The program's own start builds what the
    // first paint shows and leaves the catalogue, the quiz-book panel and the window icon for
    // right after that paint (or for the first thing that needs them, whichever comes first).
    enum class TBuild { Complete, RestAfterFirstPaint };

    // Keeps the site passwords in `secrets` instead of the desktop's secret store when given
    // one, and shows its messages and dialogs through `messages` (not owned) instead of boxes.
    TMainForm(TInitParam& settings, const TDataPaths& paths,
              std::unique_ptr<TSecretStore> secrets = nullptr, TUserMessages* messages = nullptr,
              TBuild build = TBuild::Complete);
    ~TMainForm() override;

    TNumMatrix& Board() { return *FBoard; }
    TDataList& Catalogue() {
        CompleteStartup();
        return *FCatalogue;
    }
    bool StartupComplete() const { return !FRestPending; }
    // Builds what the start left for later, if anything is left.
    void CompleteStartup();
    const TDataPaths& Paths() const { return FPaths; }
    uint16_t HighlightMask() const;
    bool StopRequested() const { return FRun.StopRequested; }
    bool Solved() const { return FSolved; }

    // TFormHost: what the window's parts may ask of it.
    void RefreshWindow() override;
    bool RunActive() const override { return FRun.IsRunning(); }
    TUserMessages& Messages() override { return FStartupMessages; }
    QWidget* DialogParent() override { return this; }
    QRect GridOnScreen() const override;

signals:
    // An analysis run has ended (normally, by Stop or by an error); the buttons are restored.
    void RunFinished();
    // The window is closing: its state has been collected into the settings.
    void Closing();
    // The window is complete: the catalogue is loaded and the quiz-book panel is there. Comes
    // before the messages held back during the start are shown.
    void StartupCompleted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildFrame();
    void BuildToolBar();
    // The check-list label, the digit selector and クロス above the grid.
    void BuildSelectorRow();
    // The parts that share the board, once it exists.
    void BuildParts();
    // Tab from the grid: the relay bars, the panel, the tool bar, クロス, the number boxes.
    void SetTabOrder();
    void FormCreate();
    // The parts that need the catalogue (the quiz-book panel), with the catalogue itself.
    void BuildCatalogueParts();
    // False when the open book could not be written: the window then stays open.
    bool FormClose();
    // The catalogue in a recovery copy when its own file cannot be written; false when that
    // failed too.
    bool SaveCatalogueRecoveryCopy();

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

    // Number grid handlers.
    void NumGridKeyPress(QChar key);
    void NumGridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void AdvanceCursor();
    void ShowFixedCells();
    // Tells assistive technologies how the board stands ("解けました"); empty says nothing.
    void AnnounceBoard(const QString& words);
    void SetRunningCommands(bool running);
    void FinishRun();
    // A quiz of the open book is on the board.
    void QuizChosen();

    // The solving timer (mainform_timer.cpp).
    void BuildSolveTimer();
    // A new puzzle on the board: the time starts from zero, unless it came solved.
    void SolveTimerPuzzleStarted();
    // After the board was refreshed: a solved board stops the time.
    void SolveTimerBoardRefreshed();
    // After a board command of the program's: if it fixed cells for the user, that was help.
    void SolveTimerCellsFixed(int fixedBefore);

    // The analysis run's view.
    void OnRunStarted() override;
    void OnDigitTried(int row, int col, int digit) override;
    void OnDigitPlaced(int row, int col, int digit) override;
    void OnDigitPassEnded(int digit) override;

    TInitParam& Settings;
    TDataPaths FPaths;
    TMessageBoxes FMessageBoxes{this};
    TUserMessages* FMessages;
    // Start-up messages wait until the window is on the screen.
    TStartupMessages FStartupMessages{*FMessages};
    TModelMessages FModelMessages{FStartupMessages};
    // Freed in reverse: the board, then the catalogue, then the store it keeps passwords in.
    std::unique_ptr<TSecretStore> FSecrets;
    std::unique_ptr<TDataList> FCatalogue;
    std::unique_ptr<TNumMatrix> FBoard;
    TAnalysisRun FRun;
    bool FCloseAfterRun = false;
    bool FSolved = false;
    bool FKeptOpenOnce = false;
    // Set until the catalogue parts are built.
    bool FRestPending = true;
    // Set while the window refreshes after a digit the user typed: only that solves by hand.
    bool FTypingDigit = false;

    // The window's parts share the board: declared after it, they are freed first.
    std::unique_ptr<TRelayBars> FRelay;
    std::unique_ptr<TBoardCellPainter> FCellPainter;
    std::unique_ptr<TQuizBookPanel> FPanel;
    std::unique_ptr<TSolverCommands> FSolver;
    std::unique_ptr<TPrintCommands> FPrint;

    TNumGrid* FNumGrid = nullptr;
    TSelectGrid* FDigitSelector = nullptr;
    QCheckBox* FCrossCheck = nullptr;
    QLabel* FCheckListLabel = nullptr;
    QToolBar* FToolBar = nullptr;
    QGroupBox* FSelectorRow = nullptr;
    QWidget* FLeftPanel = nullptr;
    QWidget* FRightPanel = nullptr;
    QAction* FExitBtn = nullptr;
    QAction* FStopBtn = nullptr;
    QAction* FRunBtn = nullptr;
    QAction* FCheckBtn = nullptr;
    QAction* FUndoBtn = nullptr;
    QAction* FResetBtn = nullptr;
    QAction* FClearBtn = nullptr;
    QAction* FVersionBtn = nullptr;
    TSolveTimerLabel* FSolveTimer = nullptr;
    QAction* FShowTimerAction = nullptr;
    QAction* FHelpAction = nullptr;
    THelpWindow* FHelp = nullptr;
};

} // namespace ravelo
