#pragma once
#include <QPoint>
#include <QSize>

class QWidget;

namespace ravelo {

// A top-level window's position is that of its frame, which the window manager adds around
// it. A dialog has no frame before it is shown, so its size with the frame is taken from a
// window of the program that is on the screen already (`like`, the main window): the same
// window manager draws the same frame.
QSize FramedSize(const QWidget& dialog, const QWidget* like);

// The frame's top-left corner moved so that a frame of `framed` size lies on the available
// area of the screen that holds `anchor`.
QPoint KeptOnScreen(QPoint topLeft, const QSize& framed, const QPoint& anchor);

} // namespace ravelo
