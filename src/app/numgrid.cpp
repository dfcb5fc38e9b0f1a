#include "numgrid.h"
#include "cellstyle.h"
#include "sunkenedge.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace ravelo {

namespace {
const QColor LineColour(192, 192, 192);
const QColor FrameDark(128, 128, 128);
const QColor FrameDarker(64, 64, 64);
const QColor FrameLight(255, 255, 255);
const QColor FrameLighter(212, 208, 200);
} // namespace

TNumGrid::TNumGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(GridGeometry::Width, GridGeometry::Height);
}

QSize TNumGrid::sizeHint() const {
    return {GridGeometry::Width, GridGeometry::Height};
}

QRect TNumGrid::CellRect(int col, int row) const {
    const TCellRect r = GridCellRect(col, row);
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TNumGrid::SetCell(int col, int row, const QString& text) {
    QString& t = Texts[Index(col, row)];
    if (t == text) return;
    t = text;
    update(CellRect(col, row));
}

void TNumGrid::DrawCellNow(int col, int row) {
    PaintUnfocused = true;
    repaint(CellRect(col, row));
    PaintUnfocused = false;
}

void TNumGrid::SetCol(int col) {
    MoveTo(col, CurRow);
}
void TNumGrid::SetRow(int row) {
    MoveTo(CurCol, row);
}

void TNumGrid::MoveTo(int col, int row) {
    if (col < 0 || col > 8 || row < 0 || row > 8) return;
    if (col == CurCol && row == CurRow) return;
    emit SelectCell(col, row);
    const QRect old = CellRect(CurCol, CurRow);
    CurCol = col;
    CurRow = row;
    update(old);
    update(CellRect(col, row));
}

void TNumGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect all = rect();
    // The sunken frame, then the lines: the cells are painted over the line colour.
    p.fillRect(all.adjusted(2, 2, -2, -2), LineColour);
    DrawSunkenEdge(p, all, FrameDark, FrameLight, FrameDarker, FrameLighter);

    const bool focused = hasFocus() && !PaintUnfocused;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QRect r = CellRect(col, row);
            if (!event->region().intersects(r)) continue;
            p.save();
            p.setClipRect(r);
            emit DrawCell(&p, col, row, r, focused && col == CurCol && row == CurRow);
            p.restore();
        }
    }
}

void TNumGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    emit KeyDown(key, event->modifiers());
    switch (key) {
    case Qt::Key_Left:
        MoveTo(CurCol - 1, CurRow);
        return;
    case Qt::Key_Right:
        MoveTo(CurCol + 1, CurRow);
        return;
    case Qt::Key_Up:
        MoveTo(CurCol, CurRow - 1);
        return;
    case Qt::Key_Down:
        MoveTo(CurCol, CurRow + 1);
        return;
    case Qt::Key_Home:
        MoveTo(0, CurRow);
        return;
    case Qt::Key_End:
        MoveTo(8, CurRow);
        return;
    case Qt::Key_PageUp:
        MoveTo(CurCol, 0);
        return;
    case Qt::Key_PageDown:
        MoveTo(CurCol, 8);
        return;
    case Qt::Key_Delete:
        // A key-down only: it types no character, unlike Backspace.
        return;
    case Qt::Key_Backspace:
        emit CharTyped(QChar(event->modifiers() & Qt::ControlModifier ? 127 : 8));
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (const QChar ch : text) emit CharTyped(ch);
}

void TNumGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        const TGridPos cell = GridCellAt(pos.x(), pos.y());
        if (cell.Row >= 0) MoveTo(cell.Col, cell.Row);
    }
    QWidget::mousePressEvent(event);
}

void TNumGrid::focusInEvent(QFocusEvent* event) {
    update(CellRect(CurCol, CurRow));
    QWidget::focusInEvent(event);
}

void TNumGrid::focusOutEvent(QFocusEvent* event) {
    update(CellRect(CurCol, CurRow));
    QWidget::focusOutEvent(event);
}

} // namespace ravelo
