#include "frame/numgrid.h"
#include "frame/numgridaccessible.h"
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
    InstallNumGridAccessible();
}

QString TNumGrid::CellDescription(int col, int row) const {
    QString content;
    if (Describer)
        content = Describer->DescribeCell(col, row);
    else
        content =
            Texts[Index(col, row)].isEmpty() ? QStringLiteral("空き") : Texts[Index(col, row)];
    return QStringLiteral("%1行%2列 ").arg(row + 1).arg(col + 1) + content;
}

// Only while a reader listens: building the events costs on every cell the analysis run draws.
void TNumGrid::NotifyCell(QAccessible::Event type, int col, int row) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, type);
    event.setChild(Index(col, row));
    QAccessible::updateAccessibility(&event);
}

QSize TNumGrid::sizeHint() const {
    return {GridGeometry::Width, GridGeometry::Height};
}

void TNumGrid::SetCell(int col, int row, const QString& text) {
    QString& t = Texts[Index(col, row)];
    if (t == text) return;
    t = text;
    update(CellRect(col, row));
    NotifyCell(QAccessible::NameChanged, col, row);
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
    if (col < 0 || col > LastGridLine || row < 0 || row > LastGridLine) return;
    if (col == CurCol && row == CurRow) return;
    emit SelectCell(col, row);
    const QRect old = CellRect(CurCol, CurRow);
    CurCol = col;
    CurRow = row;
    update(old);
    update(CellRect(col, row));
    NotifyCell(QAccessible::Selection, col, row);
    if (hasFocus()) NotifyCell(QAccessible::Focus, col, row);
}

void TNumGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect all = rect();
    // The sunken frame, then the lines: the cells are painted over the line colour.
    p.fillRect(all.adjusted(2, 2, -2, -2), LineColour);
    DrawSunkenEdge(p, all, FrameDark, FrameLight, FrameDarker, FrameLighter);

    if (!Painter) return;
    const bool focused = hasFocus() && !PaintUnfocused;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QRect r = CellRect(col, row);
            if (!event->region().intersects(r)) continue;
            p.save();
            p.setClipRect(r);
            Painter->PaintCell(p, {col, row, r, Texts[Index(col, row)],
                                   focused && col == CurCol && row == CurRow});
            p.restore();
        }
    }
}

void TNumGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    emit KeyDown(key, event->modifiers());
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const TGridPos to = CursorAfterKey({CurRow, CurCol}, key);
        MoveTo(to.Col, to.Row);
        return;
    }
    case Qt::Key_Delete:
        // A key-down only: it types no character, unlike Backspace.
        return;
    case Qt::Key_F10:
        // Shift+F10 opens the context menu, as the Menu key does, at the current cell.
        if (event->modifiers() == Qt::ShiftModifier &&
            contextMenuPolicy() == Qt::CustomContextMenu) {
            emit customContextMenuRequested(CellRect(CurCol, CurRow).center());
            return;
        }
        break;
    case Qt::Key_Backspace:
        emit CharTyped(
            QChar(event->modifiers() & Qt::ControlModifier ? DeleteChar : BackspaceChar));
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
        const TGridPos cell = GridCellAt(event->position().toPoint());
        if (cell.Row >= 0) MoveTo(cell.Col, cell.Row);
    }
    QWidget::mousePressEvent(event);
}

void TNumGrid::focusInEvent(QFocusEvent* event) {
    update(CellRect(CurCol, CurRow));
    QWidget::focusInEvent(event);
    // The reader follows the cell, not just the grid.
    NotifyCell(QAccessible::Focus, CurCol, CurRow);
}

void TNumGrid::focusOutEvent(QFocusEvent* event) {
    update(CellRect(CurCol, CurRow));
    QWidget::focusOutEvent(event);
}

} // namespace ravelo
