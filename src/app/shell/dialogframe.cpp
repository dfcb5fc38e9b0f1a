#include "shell/dialogframe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ravelo {

QSize FramedSize(const QWidget& dialog, const QWidget* like) {
    if (dialog.isVisible()) return dialog.frameGeometry().size();
    if (!like) return dialog.size();
    const QWidget* window = like->window();
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    return dialog.size() + frame.expandedTo(QSize(0, 0));
}

QPoint KeptOnScreen(QPoint topLeft, const QSize& framed, const QPoint& anchor) {
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - framed.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - framed.height())));
    }
    return topLeft;
}

} // namespace ravelo
