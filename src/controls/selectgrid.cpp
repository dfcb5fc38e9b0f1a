#include "selectgrid.h"

#include "selectgridaccessible.h"
#include "selectgridgeometry.h"
#include "sunkenedge.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace ravelo {

namespace {

// The lines between the cells.
const QColor LineColor(192, 192, 192);
// Text of a disabled item.
const QColor DisabledTextColor(128, 128, 128);

// System colours do not change with window activation, so always take the active group.
QColor SystemColor(const QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(QPalette::Active, role);
}

} // namespace

TSelectGrid::TSelectGrid(QWidget* parent) : QWidget(parent) {
    InstallSelectGridAccessible();
    setFocusPolicy(Qt::NoFocus);
    FColor = SystemColor(this, QPalette::Base);
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(1, FDefaultRowHeight);
    resize((FDefaultColWidth + FGridLineWidth) * ColCount(),
           (FDefaultRowHeight + FGridLineWidth) * RowCount());
}

void TSelectGrid::SetItems(const QList<TSelectItem>& items) {
    FItems = items;
    const int count = std::max(1, ItemCount());
    if (FArrangeStyle == TArrangeStyle::asHorizontal) {
        SetRowCount(1);
        SetColCount(count);
    } else {
        SetRowCount(count);
        SetColCount(1);
    }
    // A rebuilt window gets its size again, and with it the column widths.
    ApplyClientSize();
    updateGeometry();
    update();
}

void TSelectGrid::SetItems(const QStringList& texts) {
    QList<TSelectItem> items;
    for (const QString& text : texts) items.append({text, false});
    SetItems(items);
}

bool TSelectGrid::ItemSelected(int index) const {
    return index >= 0 && index < ItemCount() && FItems[index].Selected;
}

void TSelectGrid::SetArrangeStyle(TArrangeStyle style) {
    if (style == FArrangeStyle) return;
    FArrangeStyle = style;
    update();
}

std::uint32_t TSelectGrid::SelectedMask() const {
    std::vector<bool> flags;
    flags.reserve(static_cast<std::size_t>(ItemCount()));
    for (const TSelectItem& item : FItems) flags.push_back(item.Selected);
    return MaskFromFlags(flags, FReversebit);
}

void TSelectGrid::SetSelectedMask(std::uint32_t mask) {
    const std::vector<bool> flags =
        FlagsFromMask(mask, static_cast<std::size_t>(ItemCount()), FReversebit);
    for (int i = 0; i < ItemCount(); ++i) {
        const bool selected = flags[static_cast<std::size_t>(i)];
        if (FItems[i].Selected == selected) continue;
        FItems[i].Selected = selected;
        // Only while a reader listens: the analysis run sets the mask after every digit.
        if (!QAccessible::isActive()) continue;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        named.setChild(i);
        QAccessible::updateAccessibility(&named);
    }
}

int TSelectGrid::ItemAt(int col, int row) const {
    return SelectItemAt(col, row, ColCount(), ItemCount());
}

void TSelectGrid::SetColCount(int count) {
    FColWidths.resize(static_cast<std::size_t>(std::max(1, count)), FDefaultColWidth);
    updateGeometry();
    update();
}

void TSelectGrid::SetRowCount(int count) {
    FRowHeights.resize(static_cast<std::size_t>(std::max(1, count)), FDefaultRowHeight);
    updateGeometry();
    update();
}

int TSelectGrid::ColWidths(int col) const {
    SyncClientSize();
    return col >= 0 && col < ColCount() ? FColWidths[static_cast<std::size_t>(col)] : 0;
}

void TSelectGrid::SetColWidths(int col, int width) {
    SyncClientSize();
    if (col < 0 || col >= ColCount()) return;
    FColWidths[static_cast<std::size_t>(col)] = std::max(0, width);
    update();
}

int TSelectGrid::RowHeights(int row) const {
    SyncClientSize();
    return row >= 0 && row < RowCount() ? FRowHeights[static_cast<std::size_t>(row)] : 0;
}

void TSelectGrid::SetRowHeights(int row, int height) {
    SyncClientSize();
    if (row < 0 || row >= RowCount()) return;
    FRowHeights[static_cast<std::size_t>(row)] = std::max(0, height);
    update();
}

void TSelectGrid::SetDefaultColWidth(int width) {
    FDefaultColWidth = std::max(0, width);
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    update();
}

void TSelectGrid::SetDefaultRowHeight(int height) {
    FDefaultRowHeight = std::max(0, height);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    update();
}

void TSelectGrid::SetGridLineWidth(int width) {
    FGridLineWidth = std::max(0, width);
    update();
}

void TSelectGrid::SetColor(const QColor& color) {
    FColor = color;
    update();
}

void TSelectGrid::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle) return;
    FBorderStyle = style;
    ApplyClientSize();
    update();
}

void TSelectGrid::SetCtl3D(bool value) {
    if (value == FCtl3D) return;
    FCtl3D = value;
    ApplyClientSize();
    update();
}

int TSelectGrid::FrameWidth() const {
    if (FBorderStyle == TBorderStyle::bsNone) return 0;
    return FCtl3D ? 2 : 1;
}

QRect TSelectGrid::ClientRect() const {
    const int frame = FrameWidth();
    return rect().adjusted(frame, frame, -frame, -frame);
}

QRect TSelectGrid::CellRect(int col, int row) const {
    SyncClientSize();
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
    const QRect client = ClientRect();
    return QRect(client.left() + CellStart(col, FColWidths, FGridLineWidth),
                 client.top() + CellStart(row, FRowHeights, FGridLineWidth), ColWidths(col),
                 RowHeights(row));
}

QPoint TSelectGrid::MouseCoord(const QPoint& pos) const {
    SyncClientSize();
    const QRect client = ClientRect();
    if (!client.contains(pos)) return {-1, -1};
    const int col = CellIndexAt(pos.x() - client.left(), FColWidths, FGridLineWidth);
    const int row = CellIndexAt(pos.y() - client.top(), FRowHeights, FGridLineWidth);
    if (col < 0 || row < 0) return {-1, -1};
    return {col, row};
}

QSize TSelectGrid::sizeHint() const {
    SyncClientSize();
    const int frame = 2 * FrameWidth();
    return {CellStart(ColCount(), FColWidths, FGridLineWidth) + frame,
            CellStart(RowCount(), FRowHeights, FGridLineWidth) + frame};
}

void TSelectGrid::SyncClientSize() const {
    if (ClientRect().size() != FLaidOutClient) ApplyClientSize();
}

void TSelectGrid::ApplyClientSize() const {
    const QSize client = ClientRect().size();
    FLaidOutClient = client;
    FDefaultColWidth = DefaultCellExtent(client.width(), ColCount(), FGridLineWidth);
    FDefaultRowHeight = DefaultCellExtent(client.height(), RowCount(), FGridLineWidth);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    FColWidths = FillColumnWidths(client.width(), ColCount(), FGridLineWidth);
}

void TSelectGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SyncClientSize();
}

void TSelectGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) return;
    if (!isEnabled()) SetSelectedMask(0);
    update();
}

void TSelectGrid::PressAt(const QPoint& pos) {
    const QPoint cell = MouseCoord(pos);
    if (cell.x() < 0) return;
    // The click that ends this press is reported even when no item was hit, as a grid does
    // for any of its cells.
    FClickPending = true;
    const int index = ItemAt(cell.x(), cell.y());
    if (index < 0) return;
    FItems[index].Selected = !FItems[index].Selected;
    repaint(CellRect(cell.x(), cell.y()));
}

void TSelectGrid::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) PressAt(event->position().toPoint());
}

void TSelectGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    emit OnDblClick();
    // The second press of a double click toggles like any other.
    PressAt(event->position().toPoint());
}

void TSelectGrid::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !FClickPending) return;
    // Reported wherever the button goes up: the press has toggled already, and the owner
    // must hear of it to bring its own state back in line.
    FClickPending = false;
    emit OnClick();
}

void TSelectGrid::paintEvent(QPaintEvent*) {
    SyncClientSize();
    QPainter painter(this);
    const QRect all = rect();
    if (FBorderStyle == TBorderStyle::bsSingle) {
        if (FCtl3D) {
            DrawSunkenEdge(painter, all, SystemColor(this, QPalette::Dark),
                           SystemColor(this, QPalette::Light), SystemColor(this, QPalette::Shadow),
                           SystemColor(this, QPalette::Button));
        } else {
            painter.setPen(SystemColor(this, QPalette::Shadow));
            painter.drawRect(all.adjusted(0, 0, -1, -1));
        }
    }
    const QRect client = ClientRect();
    painter.setClipRect(client);
    painter.fillRect(client, FColor);
    if (FGridLineWidth > 0) {
        const int gridWidth = CellStart(ColCount(), FColWidths, FGridLineWidth);
        const int gridHeight = CellStart(RowCount(), FRowHeights, FGridLineWidth);
        for (int col = 0; col < ColCount(); ++col) {
            const QRect cell = CellRect(col, 0);
            painter.fillRect(cell.left() + cell.width(), client.top(), FGridLineWidth, gridHeight,
                             LineColor);
        }
        for (int row = 0; row < RowCount(); ++row) {
            const QRect cell = CellRect(0, row);
            painter.fillRect(client.left(), cell.top() + cell.height(), gridWidth, FGridLineWidth,
                             LineColor);
        }
    }
    for (int row = 0; row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col) {
            const QRect cell = CellRect(col, row).intersected(client);
            if (cell.isEmpty()) continue;
            painter.save();
            painter.setClipRect(cell);
            DrawCell(painter, col, row, cell);
            painter.restore();
        }
}

void TSelectGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect) const {
    const int index = ItemAt(col, row);
    if (index < 0) {
        painter.fillRect(rect, FColor);
        return;
    }
    const QString& text = FItems[index].Text;
    const QFontMetrics metrics(font());
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const int x = std::max(0, (rect.left() + right - metrics.horizontalAdvance(text)) / 2);
    const int y = std::max(0, (rect.top() + bottom - metrics.height()) / 2);

    QColor background = FColor;
    QColor textColor;
    if (!isEnabled()) {
        background = SystemColor(this, QPalette::Button);
        textColor = DisabledTextColor;
    } else if (FItems[index].Selected) {
        background = SystemColor(this, QPalette::Highlight);
        textColor = SystemColor(this, QPalette::HighlightedText);
    } else {
        textColor = SystemColor(this, QPalette::WindowText);
    }
    painter.fillRect(rect, background);
    painter.setFont(font());
    painter.setPen(textColor);
    painter.drawText(x, y + metrics.ascent(), text);
}

} // namespace ravelo
