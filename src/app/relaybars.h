#pragma once
#include "boardcellpainter.h"

#include <QChar>
#include <QRect>

class QToolBar;
class QWidget;

namespace ravelo {

class TFormHost;
class TNumMatrix;

// The relay names' share of the main window: the answer bar and the name bar under the grid,
// naming a cell by a capital letter, and what names add to the drawing of cells and to the
// refresh. Owned by the window; shares its board.
class TRelayBars : public TCellNames {
public:
    // Builds the two bars on parent, one under the other, in bounds.
    TRelayBars(TFormHost& host, TNumMatrix& board, QWidget* parent, const QRect& bounds);

    // A capital letter typed on the grid, at the grid's current cell.
    void NameCellByLetter(QChar letter, int row, int col);
    // The window's refresh: the relay state after the board changed, then the commands.
    void RefreshRelayState(bool solved);
    void RefreshRelayCommands();

    bool BoxBearsName(int row, int col) const override;
    bool IsAnswerCell(int row, int col) const override;
    void DrawCellName(QPainter& painter, int row, int col, const QRect& rect) const override;

private:
    TFormHost& Host;
    TNumMatrix& Board;
    QToolBar* AnswerBar = nullptr;
    QToolBar* NameBar = nullptr;
};

} // namespace ravelo
