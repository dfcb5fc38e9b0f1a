#include "frame/numgridaccessible.h"
#include "accessiblefactory.h"
#include "frame/numgrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <array>

namespace ravelo {

namespace {

class TNumGridCellAccessible final : public TAccessibleGridPart<TNumGrid>,
                                     public QAccessibleTableCellInterface {
public:
    TNumGridCellAccessible(TNumGrid* grid, int row, int col)
        : TAccessibleGridPart(grid), Row(row), Col(col) {}

    bool isValid() const override { return !Grid.isNull(); }

    QString text(QAccessible::Text t) const override {
        if (!Grid) return {};
        if (t == QAccessible::Name) return Grid->CellDescription(Col, Row);
        if (t == QAccessible::Value) return Grid->Cell(Col, Row);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!Grid) return {};
        const QRect r = Grid->CellRect(Col, Row);
        return {Grid->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        if (Grid && isSelected()) {
            s.selected = true;
            s.focused = Grid->hasFocus();
        }
        if (Grid && !Grid->isVisible()) s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return Grid && Grid->Col() == Col && Grid->Row() == Row; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Col; }
    int rowIndex() const override { return Row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    int Row;
    int Col;
};

class TNumGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TNumGridAccessible(TNumGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~TNumGridAccessible() override {
        for (const QAccessible::Id id : CellIds)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("盤面");
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 81; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= 81) return nullptr;
        QAccessible::Id& id = CellIds[static_cast<size_t>(index)];
        // Cells live as long as the grid's interface, so a reader may hold on to them.
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new TNumGridCellAccessible(Grid(), index / 9, index % 9));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* cell =
            child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this) return -1;
        return cell->rowIndex() * 9 + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Grid()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < 81; ++i)
            if (Grid()->CellRect(i % 9, i / 9).contains(p)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Grid()->hasFocus() ? cellAt(Grid()->Row(), Grid()->Col()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= 9 || column < 0 || column >= 9) return nullptr;
        return child(row * 9 + column);
    }
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override {
        return {cellAt(Grid()->Row(), Grid()->Col())};
    }
    QString columnDescription(int column) const override {
        return QStringLiteral("%1列").arg(column + 1);
    }
    QString rowDescription(int row) const override { return QStringLiteral("%1行").arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 9; }
    int rowCount() const override { return 9; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    TNumGrid* Grid() const { return static_cast<TNumGrid*>(widget()); }

    mutable std::array<QAccessible::Id, 81> CellIds{};
};

} // namespace

void InstallNumGridAccessible() {
    InstallAccessibleFactory<TNumGrid, TNumGridAccessible>();
}

} // namespace ravelo
