#include "relay/namedialogplacement.h"

#include <algorithm>

namespace ravelo {
namespace {

// The bottom and right edges of a QRect are its last pixel row and column; a window ends
// outside the screen when it reaches past top + height.
int End(int start, int extent) {
    return start + extent;
}

QPoint Fit(int left, int top, int aboveTop, const QSize& size, const QRect& screen) {
    if (End(top, size.height()) > End(screen.top(), screen.height())) top = aboveTop;
    if (End(left, size.width()) > End(screen.left(), screen.width()))
        left = End(screen.left(), screen.width()) - size.width();
    // A screen smaller than the window: keep its title and left edge reachable.
    return {std::max(left, screen.left()), std::max(top, screen.top())};
}

} // namespace

QPoint NameDialogPosition(const QRect& cell, int gridLineWidth, const QSize& dialog,
                          const QRect& screen) {
    const int under = End(cell.top(), cell.height()) + gridLineWidth;
    return Fit(cell.left(), under, cell.top() - dialog.height(), dialog, screen);
}

QPoint CharFormPosition(const QRect& nameBox, const QSize& picker, const QRect& screen) {
    const int under = End(nameBox.top(), nameBox.height());
    return Fit(nameBox.left(), under, under - picker.height() - nameBox.height(), picker, screen);
}

} // namespace ravelo
