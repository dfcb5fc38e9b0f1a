#include "frame/numgridgeometry.h"

#include <Qt>
#include <algorithm>

namespace ravelo {
namespace {

constexpr int BoxSide = 3;

bool LastInBox(int line) {
    return line % BoxSide == BoxSide - 1;
}

} // namespace

QRect GridCellRect(int col, int row) {
    using namespace GridGeometry;
    return {Border + col * (ColWidth + LineWidth), Border + row * (RowHeight + LineWidth), ColWidth,
            RowHeight};
}

TGridPos GridCellAt(QPoint point) {
    using namespace GridGeometry;
    const int gx = point.x() - Border;
    const int gy = point.y() - Border;
    if (gx < 0 || gy < 0) return {-1, -1};
    const int col = gx / (ColWidth + LineWidth);
    const int row = gy / (RowHeight + LineWidth);
    if (col > LastGridLine || row > LastGridLine) return {-1, -1};
    return {row, col};
}

TGridPos NextCursor(TGridPos p) {
    if (!LastInBox(p.Col)) return {p.Row, p.Col + 1};
    if (!LastInBox(p.Row)) return {p.Row + 1, p.Col - (BoxSide - 1)};
    if (p.Col != LastGridLine) return {p.Row - (BoxSide - 1), p.Col + 1};
    if (p.Row != LastGridLine) return {p.Row + 1, 0};
    return {0, 0};
}

TGridPos CursorAfterKey(TGridPos p, int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return {p.Row, std::max(p.Col - 1, 0)};
    case Qt::Key_Right:
        return {p.Row, std::min(p.Col + 1, LastGridLine)};
    case Qt::Key_Up:
        return {std::max(p.Row - 1, 0), p.Col};
    case Qt::Key_Down:
        return {std::min(p.Row + 1, LastGridLine), p.Col};
    case Qt::Key_Home:
        return {p.Row, 0};
    case Qt::Key_End:
        return {p.Row, LastGridLine};
    case Qt::Key_PageUp:
        return {0, p.Col};
    case Qt::Key_PageDown:
        return {LastGridLine, p.Col};
    default:
        return p;
    }
}

QPoint CentredText(const QRect& r, int textWidth, int textHeight) {
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    return {(r.left() + right - textWidth) / 2, (r.top() + bottom - textHeight) / 2};
}

} // namespace ravelo
