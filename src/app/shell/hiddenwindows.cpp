#include "shell/hiddenwindows.h"

#include <QApplication>

namespace ravelo {

THiddenWindows::THiddenWindows() : FFocus(QApplication::focusWidget()) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) FWindows.push_back(w);
    for (QWidget* w : FWindows) w->hide();
}

THiddenWindows::~THiddenWindows() {
    for (QWidget* w : FWindows)
        if (w) w->show();
    if (!FWindows.empty() && FWindows.front()) FWindows.front()->activateWindow();
    // Hiding a window may move its focus on; the keys go back where they went.
    if (FFocus && FFocus->isVisible()) FFocus->setFocus(Qt::OtherFocusReason);
}

} // namespace ravelo
