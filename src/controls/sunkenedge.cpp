#include "sunkenedge.h"

#include <QPainter>

namespace ravelo {

void DrawSunkenEdge(QPainter& painter, const QRect& bounds, const QColor& dark, const QColor& light,
                    const QColor& shadow, const QColor& face) {
    const auto ring = [&painter](const QRect& r, const QColor& upper, const QColor& lower) {
        painter.setPen(upper);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(lower);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    };
    ring(bounds, dark, light);
    ring(bounds.adjusted(1, 1, -1, -1), shadow, face);
}

} // namespace ravelo
