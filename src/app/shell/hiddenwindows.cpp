#include "shell/hiddenwindows.h"

#include <QApplication>

namespace ravelo {

THiddenWindows::THiddenWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) FWindows.push_back(w);
    for (QWidget* w : FWindows) w->hide();
}

THiddenWindows::~THiddenWindows() {
    for (QWidget* w : FWindows)
        if (w) w->show();
    if (!FWindows.empty() && FWindows.front()) FWindows.front()->activateWindow();
}

} // namespace ravelo
