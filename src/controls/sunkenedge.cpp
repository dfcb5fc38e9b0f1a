#include "sunkenedge.h"

#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace ravelo {

void DrawSunkenEdge(QPainter& painter, const QRect& bounds, const QColor& dark, const QColor& light,
                    const QColor& shadow, const QColor& face) {
    // Qt's sunken panel takes the outer ring from dark and light and the inner one from
    // shadow and midlight.
    QPalette palette;
    palette.setColor(QPalette::Dark, dark);
    palette.setColor(QPalette::Light, light);
    palette.setColor(QPalette::Shadow, shadow);
    palette.setColor(QPalette::Midlight, face);
    qDrawWinPanel(&painter, bounds, palette, true);
}

} // namespace ravelo
