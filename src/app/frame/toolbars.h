#pragma once
#include <QRect>

class QToolBar;
class QWidget;

namespace ravelo {

// A fixed tool bar of text buttons without margins or spacing, placed at geometry.
QToolBar* MakeFlatBar(QWidget* parent, const QRect& geometry);

} // namespace ravelo
