#pragma once
#include <QPoint>
#include <QRect>

namespace ravelo {

// A cell of the number grid by row and column, both 0..8; {-1, -1} stands for no cell.
struct TGridPos {
    int Row = 0;
    int Col = 0;
    friend constexpr bool operator==(const TGridPos&, const TGridPos&) = default;
};

// Geometry of the number grid: a 2 px sunken border, then 45 x 43 px cells with one-pixel
// lines after each of them.
namespace GridGeometry {
inline constexpr int Border = 2;
inline constexpr int ColWidth = 45;
inline constexpr int RowHeight = 43;
inline constexpr int LineWidth = 1;
inline constexpr int Width = 2 * Border + 9 * (ColWidth + LineWidth);   // 418
inline constexpr int Height = 2 * Border + 9 * (RowHeight + LineWidth); // 400
} // namespace GridGeometry

// The last row and column of the board; both count from 0.
inline constexpr int LastGridLine = 8;

// The characters the grid reports for Backspace: BS, or DEL with Ctrl held.
inline constexpr char16_t BackspaceChar = 8;
inline constexpr char16_t DeleteChar = 127;

QRect GridCellRect(int col, int row);
// The cell under a point of the grid (the line after a cell counts to it), or {-1, -1} on
// the border or outside.
TGridPos GridCellAt(QPoint point);

// The cursor after a typed digit or blank: the board is walked box by box, each box in
// reading order, and the last cell leads back to the first.
TGridPos NextCursor(TGridPos p);
// The cursor after a navigation key (arrows, Home/End along the row, Page Up/Down along the
// column); it never wraps or leaves the board. Any other key leaves it where it is.
TGridPos CursorAfterKey(TGridPos p, int qtKey);

// Where text of the given size stands centred in a rectangle (integer halves, truncated
// toward zero, so text wider than the cell starts just left of it).
QPoint CentredText(const QRect& r, int textWidth, int textHeight);

} // namespace ravelo
