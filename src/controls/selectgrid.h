#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace ravelo {

enum class TArrangeStyle { asHorizontal, asVertical };

// Frame around a control: none, or a single frame (flat, or sunken when Ctl3D is on).
enum class TBorderStyle { bsNone, bsSingle };

// One item of a selector grid: its text and whether it is selected.
struct TSelectItem {
    QString Text;
    bool Selected = false;
};

// A single row (or column) of self-drawn cells, each showing one item that a left press
// toggles; the selection is read and set as one bit mask. Owns its items, their flags and
// the cell geometry. The widget takes no keyboard focus: it has no keyboard use.
class TSelectGrid : public QWidget {
    Q_OBJECT

public:
    explicit TSelectGrid(QWidget* parent = nullptr);

    QList<TSelectItem> Items() const { return FItems; }
    // Copies the items with their flags and lays out one column (or row) per item.
    void SetItems(const QList<TSelectItem>& items);
    void SetItems(const QStringList& texts);
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    bool ItemSelected(int index) const;

    TArrangeStyle ArrangeStyle() const { return FArrangeStyle; }
    // Takes effect on the row and column counts when the items are set next.
    void SetArrangeStyle(TArrangeStyle style);
    bool Reversebit() const { return FReversebit; }
    void SetReversebit(bool value) { FReversebit = value; }

    std::uint32_t SelectedMask() const;
    // Sets every flag from the mask; the caller repaints.
    void SetSelectedMask(std::uint32_t mask);
    // What assistive technologies hear after a selected item's text ("完成"); none by default.
    QString SelectedWord() const { return FSelectedWord; }
    void SetSelectedWord(const QString& word) { FSelectedWord = word; }
    int ItemAt(int col, int row) const;

    int ColCount() const { return static_cast<int>(FColWidths.size()); }
    void SetColCount(int count);
    int RowCount() const { return static_cast<int>(FRowHeights.size()); }
    void SetRowCount(int count);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int DefaultColWidth() const { return FDefaultColWidth; }
    // Like the row height below, resets every column to the new default.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int width);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);

    // The client area (inside the frame) in widget coordinates.
    QRect ClientRect() const;
    // A cell's rectangle in widget coordinates, without the line after it.
    QRect CellRect(int col, int row) const;
    // The cell (column, row) under a widget point, or (−1, −1).
    QPoint MouseCoord(const QPoint& pos) const;

    QSize sizeHint() const override;

signals:
    // A click ended (button released) after the item's flag was toggled.
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int FrameWidth() const;
    // The column widths and row heights follow every change of the client size; a hidden
    // widget gets no resize event, so the accessors check as well.
    void SyncClientSize() const;
    void ApplyClientSize() const;
    void PressAt(const QPoint& pos);
    void DrawCell(class QPainter& painter, int col, int row, const QRect& rect) const;

    QList<TSelectItem> FItems;
    TArrangeStyle FArrangeStyle = TArrangeStyle::asHorizontal;
    bool FReversebit = false;
    mutable std::vector<int> FColWidths;
    mutable std::vector<int> FRowHeights;
    mutable int FDefaultColWidth = 50;
    mutable int FDefaultRowHeight = 22;
    mutable QSize FLaidOutClient;
    int FGridLineWidth = 1;
    QColor FColor;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FCtl3D = true;
    bool FClickPending = false;
    QString FSelectedWord;
};

} // namespace ravelo
