#pragma once
#include "frame/numgridgeometry.h"

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <array>

class QPainter;

namespace ravelo {

// What the number grid hands its painter for one cell.
struct TCellPaint {
    int Col = 0;
    int Row = 0;
    QRect Rect;           // the cell's rectangle; painting is clipped to it
    QString Text;         // the cell's display text
    bool Focused = false; // the current cell while the grid has the focus
};

// Paints the cells of a number grid, as an item delegate paints the items of a view. The grid
// draws its frame and lines and asks the painter for every cell in the region being painted.
class TCellPainter {
public:
    virtual ~TCellPainter() = default;
    virtual void PaintCell(QPainter& painter, const TCellPaint& cell) const = 0;
};

// Says in words what a cell holds, for assistive technologies: the grid knows only its texts.
class TCellDescriber {
public:
    virtual ~TCellDescriber() = default;
    // The content without the position: "7 初期配置", "空き 候補 1 4 9".
    virtual QString DescribeCell(int col, int row) const = 0;
};

// The 9 x 9 number grid: keeps one display text per cell and a cursor, and leaves the drawing
// of every cell to its cell painter (none: cells stay in the line colour). Typed characters,
// key-downs and cell selections are reported as signals; the grid itself only moves the cursor
// by navigation keys and clicks.
class TNumGrid : public QWidget {
    Q_OBJECT
public:
    explicit TNumGrid(QWidget* parent = nullptr);

    // The painter is not owned and must outlive the grid or be replaced first.
    void SetCellPainter(const TCellPainter* painter) { Painter = painter; }
    const TCellPainter* CellPainter() const { return Painter; }

    // Not owned, like the painter. Without one a cell is described by its display text.
    void SetCellDescriber(const TCellDescriber* describer) { Describer = describer; }
    // The cell's position and content in words: "3行5列 7 入力".
    QString CellDescription(int col, int row) const;

    QString Cell(int col, int row) const { return Texts[Index(col, row)]; }
    // Changing a text schedules a repaint of that cell.
    void SetCell(int col, int row, const QString& text);

    int Col() const { return CurCol; }
    int Row() const { return CurRow; }
    // Each announces the new current cell through SelectCell first.
    void SetCol(int col);
    void SetRow(int row);

    QRect CellRect(int col, int row) const { return GridCellRect(col, row); }
    // Paints one cell at once, in the unfocused state, instead of waiting for the event loop.
    void DrawCellNow(int col, int row);

    QSize sizeHint() const override;

signals:
    // Every character typed while the grid has the focus (Backspace arrives as BackspaceChar,
    // Ctrl+Backspace as DeleteChar).
    void CharTyped(QChar ch);
    // Every key-down while the grid has the focus, before the grid's own handling.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A cell is about to become the current cell.
    void SelectCell(int col, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static int Index(int col, int row) { return row * 9 + col; }
    void MoveTo(int col, int row);
    void NotifyCell(QAccessible::Event event, int col, int row);

    const TCellPainter* Painter = nullptr;
    const TCellDescriber* Describer = nullptr;
    std::array<QString, 81> Texts;
    int CurCol = 0;
    int CurRow = 0;
    bool PaintUnfocused = false;
};

} // namespace ravelo
