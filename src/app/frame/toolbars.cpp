#include "frame/toolbars.h"

#include <QLayout>
#include <QToolBar>

namespace ravelo {

QToolBar* MakeFlatBar(QWidget* parent, const QRect& geometry) {
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    bar->setGeometry(geometry);
    return bar;
}

} // namespace ravelo
