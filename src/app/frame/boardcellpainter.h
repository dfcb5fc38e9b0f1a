#pragma once
#include "frame/numgrid.h"

#include <QColor>
#include <QFont>
#include <cstdint>

namespace ravelo {

class TNumMatrix;

// What the names of relay puzzles add to the drawing of a cell.
class TCellNames {
public:
    // The cell lies in a box that bears a block name: it gets a black edge.
    virtual bool BoxBearsName(int row, int col) const = 0;
    virtual bool IsAnswerCell(int row, int col) const = 0;
    // Draws the cell's name and frame over its fill (the colour rect was filled with), before
    // the digits.
    virtual void DrawCellName(QPainter& painter, int row, int col, const QRect& rect,
                              const QColor& fill) const = 0;
    // The cell's name and role in words, "名前 A 解答欄"; empty for an unnamed cell. Only the
    // window's names are read aloud, so the drawing-only names need not say anything.
    virtual QString DescribeCellName(int /*row*/, int /*col*/) const { return {}; }

protected:
    ~TCellNames() = default;
};

// Paints the cells of the main window's number grid from the board: the box tint, clashes,
// the digit pick's highlight, given, entered and deduced digits in their colours, the
// candidates of open cells small, and the names of relay cells. Reads the board only. It also
// says in words what it paints, for assistive technologies.
class TBoardCellPainter : public TCellPainter, public TCellDescriber {
public:
    TBoardCellPainter(const TNumMatrix& board, const TCellNames& names, const QFont& digitFont,
                      const QFont& candidateFont);

    // The digits picked in the digit selector, 0 for none.
    void SetHighlightMask(uint16_t mask) { HighlightMask = mask; }
    uint16_t Highlight() const { return HighlightMask; }

    void PaintCell(QPainter& painter, const TCellPaint& cell) const override;
    QString DescribeCell(int col, int row) const override;

private:
    const TNumMatrix& Board;
    const TCellNames& Names;
    // Kept resolved: the analysis run draws hundreds of cells one by one.
    QFont DigitFont;
    QFont CandidateFont;
    uint16_t HighlightMask = 0;
};

} // namespace ravelo
