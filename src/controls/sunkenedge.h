#pragma once
#include <QColor>
#include <QRect>

class QPainter;

namespace ravelo {

// The two-pixel sunken edge of a framed control, drawn just inside bounds: the outer ring dark
// above and left, light below and right; the inner ring shadow above and left, face below and
// right.
void DrawSunkenEdge(QPainter& painter, const QRect& bounds, const QColor& dark, const QColor& light,
                    const QColor& shadow, const QColor& face);

} // namespace ravelo
