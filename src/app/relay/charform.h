#pragma once
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace ravelo {

// The picker's grids and window size, from the cell sizes and one-pixel lines and frames.
struct TCharFormMetrics {
    int AlphaHeight;     // the letter grid
    int ClientWidth;     // the picker, both grids full width
    int ClientHeight;    // the letter grid above, the syllabary grid filling the rest
    int FirstCharColumn; // the syllabary grid's widened first column
};
TCharFormMetrics CharFormMetrics();

// The cell texts of the letter grid (4 rows of 13) and of the syllabary grid (6 rows of 10).
std::vector<QStringList> AlphaRows();
std::vector<QStringList> SyllabaryRows();

// One grid of the picker: self-drawn cells with one-pixel lines between them inside a
// one-pixel frame, and a current cell. A left click on a cell picks its text; the arrow keys,
// Home and End move the current cell and Return or Space picks it; a right press or Esc asks
// to cancel.
class TCharGrid : public QWidget {
    Q_OBJECT
public:
    TCharGrid(const std::vector<int>& colWidths, int rowHeight, std::vector<QStringList> rows,
              const QFont& font, QWidget* parent);

    int ColCount() const { return static_cast<int>(ColWidths.size()); }
    int RowCount() const { return static_cast<int>(Rows.size()); }
    int ColWidth(int col) const { return ColWidths[static_cast<size_t>(col)]; }
    int RowHeight() const { return CellHeight; }
    QString CellText(int col, int row) const;
    int Col() const { return CurCol; }
    int Row() const { return CurRow; }
    // A cell's rectangle in widget coordinates, without the line after it.
    QRect CellRect(int col, int row) const;
    // The cell under a widget point, or (-1, -1) on a line, the frame or outside.
    QPoint CellAt(const QPoint& pos) const;
    // The size that holds every cell, line and the frame.
    QSize GridSize() const;

signals:
    void CellPicked(const QString& text);
    void CancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Pick(int col, int row);

    std::vector<int> ColWidths;
    int CellHeight;
    std::vector<QStringList> Rows;
    int CurCol = 0;
    int CurRow = 0;
};

// The character picker: a borderless window on top of the others with the letter grid above
// the syllabary grid. It reports the picked text and closes; it also closes, picking nothing,
// on a right press, on Esc or as soon as it loses activation. It deletes itself when closed.
class TCharForm : public QWidget {
    Q_OBJECT
public:
    enum class TResult { None, Ok, Cancel };

    explicit TCharForm(QWidget* owner);

    TCharGrid* Alpha() const { return AlphaGrid; }
    TCharGrid* CharGrid() const { return KanaGrid; }
    QString PickedText() const { return Picked; }
    TResult Result() const { return FResult; }

signals:
    // Emitted once, on a pick, before the picker closes.
    void TextPicked(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    void Finish(TResult result, const QString& text = {}, bool activateOwner = true);

    TCharGrid* AlphaGrid;
    TCharGrid* KanaGrid;
    QString Picked;
    TResult FResult = TResult::None;
};

} // namespace ravelo
