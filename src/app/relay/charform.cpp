#include "relay/charform.h"

#include "files/sjis.h"
#include "files/stringcsv.h"
#include "fontbridge.h"
#include "frame/programfonts.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace ravelo {
namespace {

constexpr int LineWidth = 1;
constexpr int Frame = 1; // each side; the sizes add 2 for it
constexpr int AlphaCols = 13, AlphaRowCount = 4, AlphaCell = 14;
constexpr int CharCols = 10, CharRowCount = 6, CharCellWidth = 18, CharCellHeight = 17;
const QColor GridLineColor(192, 192, 192);

const char* const AlphaTexts[] = {
    " A, B, C, D, E, F, G, H, I, J, K, L, M",
    " N, O, P, Q, R, S, T, U, V, W, X, Y, Z",
    " a, b, c, d, e, f, g, h, i, j, k, l, m",
    " n, o, p, q, r, s, t, u, v, w, x, y, z",
};
const char* const SyllabaryTexts[] = {
    "わ,ら,や,ま,は,な,た,さ,か,あ", "を,り,　,み,ひ,に,ち,し,き,い",
    "ん,る,ゆ,む,ふ,ぬ,つ,す,く,う", "　,れ,　,め,へ,ね,て,せ,け,え",
    "　,ろ,よ,も,ほ,の,と,そ,こ,お", " 0, 1, 2, 3, 4, 5, 6, 7, 8, 9",
};

// Split by the comma-text rule, which drops the blank before each letter and digit while a
// full-width space is no blank and stays a cell of its own.
std::vector<QStringList> SplitRows(const char* const* texts, size_t count) {
    std::vector<QStringList> rows;
    for (size_t i = 0; i < count; ++i) {
        QStringList row;
        for (const std::string& item : SplitCommaText(Sjis(texts[i])))
            row << QString::fromStdString(SjisToUtf8(item));
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TCharFormMetrics CharFormMetrics() {
    TCharFormMetrics m{};
    m.AlphaHeight = (AlphaCell + LineWidth) * AlphaRowCount + 2 * Frame;
    m.ClientWidth = (AlphaCell + LineWidth) * AlphaCols + 2 * Frame;
    m.ClientHeight = (CharCellHeight + LineWidth) * CharRowCount + m.AlphaHeight + 2 * Frame;
    m.FirstCharColumn =
        m.ClientWidth + CharCellWidth - (CharCellWidth + LineWidth) * CharCols - 2 * Frame;
    return m;
}

std::vector<QStringList> AlphaRows() {
    return SplitRows(AlphaTexts, std::size(AlphaTexts));
}

std::vector<QStringList> SyllabaryRows() {
    return SplitRows(SyllabaryTexts, std::size(SyllabaryTexts));
}

// ---- TCharGrid ----

TCharGrid::TCharGrid(const std::vector<int>& colWidths, int rowHeight,
                     std::vector<QStringList> rows, const QFont& font, QWidget* parent)
    : QWidget(parent), ColWidths(colWidths), CellHeight(rowHeight), Rows(std::move(rows)) {
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(GridSize());
}

QString TCharGrid::CellText(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= Rows[static_cast<size_t>(row)].size())
        return {};
    return Rows[static_cast<size_t>(row)][col];
}

QRect TCharGrid::CellRect(int col, int row) const {
    int x = Frame;
    for (int c = 0; c < col; ++c) x += ColWidth(c) + LineWidth;
    return {x, Frame + row * (CellHeight + LineWidth), ColWidth(col), CellHeight};
}

QPoint TCharGrid::CellAt(const QPoint& pos) const {
    for (int row = 0; row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col)
            if (CellRect(col, row).contains(pos)) return {col, row};
    return {-1, -1};
}

QSize TCharGrid::GridSize() const {
    int width = 2 * Frame;
    for (int w : ColWidths) width += w + LineWidth;
    return {width, RowCount() * (CellHeight + LineWidth) + 2 * Frame};
}

void TCharGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inside = rect().adjusted(Frame, Frame, -Frame, -Frame);
    painter.fillRect(inside, GridLineColor);
    const QFontMetrics metrics(font());
    for (int row = 0; row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col) {
            const QRect cell = CellRect(col, row);
            const bool current = col == CurCol && row == CurRow;
            const bool focused = current && hasFocus();
            // The current cell of the grid without the focus shows as selected.
            const bool selected = current && !focused;
            painter.fillRect(cell,
                             palette().color(selected ? QPalette::Highlight : QPalette::Base));
            painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
            const QString text = CellText(col, row);
            const int right = cell.left() + cell.width();
            const int bottom = cell.top() + cell.height();
            const int x = (cell.left() + right - metrics.horizontalAdvance(text)) / 2;
            const int y = (cell.top() + bottom - metrics.height()) / 2;
            painter.drawText(x, y + metrics.ascent(), text);
            if (focused) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = cell;
                option.backgroundColor = palette().color(QPalette::Base);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
            }
        }
}

void TCharGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit CancelRequested();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const QPoint cell = CellAt(event->position().toPoint());
    if (cell.x() >= 0) Pick(cell.x(), cell.y());
}

void TCharGrid::keyPressEvent(QKeyEvent* event) {
    int col = CurCol, row = CurRow;
    switch (event->key()) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Home:
        col = 0;
        break;
    case Qt::Key_End:
        col = ColCount() - 1;
        break;
    case Qt::Key_Escape:
        emit CancelRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Pick(CurCol, CurRow);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The keys move the highlight only, so that any cell can be reached before one is picked.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
    CurCol = col;
    CurRow = row;
    update();
}

void TCharGrid::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void TCharGrid::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TCharGrid::Pick(int col, int row) {
    CurCol = col;
    CurRow = row;
    update();
    emit CellPicked(CellText(col, row));
}

// ---- TCharForm ----

TCharForm::TCharForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(FormFont());
    const TCharFormMetrics m = CharFormMetrics();
    setFixedSize(m.ClientWidth, m.ClientHeight);

    AlphaGrid = new TCharGrid(std::vector<int>(AlphaCols, AlphaCell), AlphaCell, AlphaRows(),
                              PixelFont(QStringLiteral("Arial"), 12, QFont::Bold), this);
    AlphaGrid->setObjectName(QStringLiteral("Alpha"));
    AlphaGrid->setAccessibleName(QStringLiteral("英字"));
    AlphaGrid->move(0, 0);

    std::vector<int> widths(CharCols, CharCellWidth);
    widths[0] = m.FirstCharColumn;
    KanaGrid = new TCharGrid(widths, CharCellHeight, SyllabaryRows(),
                             PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, QFont::Bold), this);
    KanaGrid->setObjectName(QStringLiteral("CharGrid"));
    KanaGrid->setAccessibleName(QStringLiteral("かな"));
    KanaGrid->move(0, m.AlphaHeight);

    for (TCharGrid* grid : {AlphaGrid, KanaGrid}) {
        connect(grid, &TCharGrid::CellPicked, this,
                [this](const QString& text) { Finish(TResult::Ok, text); });
        connect(grid, &TCharGrid::CancelRequested, this, [this] { Finish(TResult::Cancel); });
    }
    AlphaGrid->setFocus();
}

bool TCharForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) Finish(TResult::Cancel, {}, false);
    return QWidget::event(event);
}

void TCharForm::Finish(TResult result, const QString& text, bool activateOwner) {
    if (FResult != TResult::None) return; // closing deactivates the window once more
    FResult = result;
    if (result == TResult::Ok) {
        Picked = text;
        emit TextPicked(text);
    }
    // Closed from inside, the owner takes the activation back, as the desktop would give it;
    // closed because another window was activated, it leaves that one active.
    if (activateOwner && parentWidget()) parentWidget()->activateWindow();
    close();
}

} // namespace ravelo
