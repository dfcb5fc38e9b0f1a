#pragma once
#include "board/generator.h"
#include "picturefile.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QShortcut;
class QWidget;

namespace ravelo {

class TFormHost;
class TNumGrid;
class TNumMatrix;

// The commands that go beyond the step-wise analysis, on the number grid's context menu and
// keys: the puzzle to and from the clipboard as one line (Ctrl+C, Ctrl+Shift+C for the givens
// only; Ctrl+V reads grids, tables and pictures as well), puzzles read from a picture or PDF
// file dropped on the grid and from the window below the program (画面から読取), the number
// of solutions, the solution, a one-step
// hint, a new puzzle of a chosen rating (a submenu) and the rating of the board's givens. Each
// change of the board is one step for Undo. Owned by the window (and its child, so that its
// commands are found among the window's objects); shares its board and grid.
class TSolverCommands : public QObject {
    Q_OBJECT
public:
    TSolverCommands(TFormHost& host, TNumMatrix& board, TNumGrid& grid);

    // Adds the commands to the grid's context menu (their keys work on the grid anyway), with
    // the ratings' submenu.
    void AddTo(QMenu& menu);
    // Off while the analysis run works on the board.
    void SetEnabled(bool enabled);

    void CopyPuzzleExecute();
    void CopyGivensExecute();
    void PastePuzzleExecute();
    // Reads the window just below the program's own, as the screen shows it.
    void ReadScreenExecute();
    // Reads a picture or PDF file, as dropped on the grid.
    void DropFileExecute(const QString& path);
    void CountSolutionsExecute();
    void ShowSolutionExecute();
    void HintExecute();
    // Replaces the board by a new puzzle of the rating under the board's cross flag, as its
    // given digits.
    void NewPuzzleExecute(TRating rating);
    // The command itself (its key, or a click where the submenu does not open): the rating
    // chosen last, 1 at first.
    void NewPuzzleClick();
    void RatingExecute();

    // The picture reader (tests hand in their own).
    void SetPictureReader(TPictureReader reader) { FReader = std::move(reader); }

signals:
    // A pasted or a new puzzle has replaced the board.
    void PuzzleEntered();
    // A hint or the solution has changed the board.
    void HelpGiven();

private:
    QAction* AddCommand(const char* name, const QString& caption, const QKeySequence& keys,
                        void (TSolverCommands::*handler)());
    void Tell(const QString& text, bool warning = false);
    void FocusMoved(QWidget* now);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Reads a picture (under the wait cursor) and replaces the board by its puzzle, or says
    // why it cannot (the reader's or the clash's reason after the headline) and changes nothing.
    void EnterRead(const QString& headline, const std::function<TPictureFileRead()>& reading);
    void EnterDigits(const std::array<uint8_t, 81>& digits);

    TFormHost& Host;
    TNumMatrix& Board;
    TNumGrid& Grid;
    QList<QAction*> FCommands;
    QList<QShortcut*> FWindowKeys;
    // The ratings of "新規問題", a submenu of the grid's menu once that is made.
    QAction* FRatingsAction = nullptr;
    QList<QAction*> FRatings;
    TPuzzleGenerator FGenerator;
    TRating FLastRating = TRating::ByCheck;
    TPictureReader FReader = ReadPuzzlePicture;
};

} // namespace ravelo
