#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ravelo {

// Where the naming dialog and its character picker open, computed from screen coordinates
// alone so that every case can be checked without a window. `screen` is the display's
// rectangle; a window that would end below it opens above its anchor instead, one that would
// end beyond its right edge is pushed left to end there, and neither is pushed past the
// screen's left or top edge.

// The naming dialog just under the grid cell `cell`, the grid line below the cell included;
// above the cell when it does not fit under it.
QPoint NameDialogPosition(const QRect& cell, int gridLineWidth, const QSize& dialog,
                          const QRect& screen);

// The picker with its top-left corner at the bottom-left corner of the name box `nameBox`;
// above the name box when it does not fit under it.
QPoint CharFormPosition(const QRect& nameBox, const QSize& picker, const QRect& screen);

} // namespace ravelo
