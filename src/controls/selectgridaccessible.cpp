#include "selectgridaccessible.h"
#include "accessiblefactory.h"
#include "selectgrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace ravelo {

namespace {

class TSelectItemAccessible final : public TAccessibleGridPart<TSelectGrid> {
public:
    TSelectItemAccessible(TSelectGrid* grid, int index) : TAccessibleGridPart(grid), Index(index) {}

    bool isValid() const override { return Grid && Index < Grid->ItemCount(); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        QString name = Grid->Items()[Index].Text;
        if (Grid->ItemSelected(Index) && !Grid->SelectedWord().isEmpty())
            name += QLatin1Char(' ') + Grid->SelectedWord();
        return name;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const int cols = Grid->ColCount();
        const QRect r = Grid->CellRect(Index % cols, Index / cols);
        return {Grid->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.checkable = true;
        s.checked = isValid() && Grid->ItemSelected(Index);
        s.disabled = !Grid || !Grid->isEnabled();
        return s;
    }

private:
    int Index;
};

class TSelectGridAccessible final : public QAccessibleWidget {
public:
    explicit TSelectGridAccessible(TSelectGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~TSelectGridAccessible() override {
        for (const QAccessible::Id id : ItemIds) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Grid()->ItemCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // Items live as long as the grid's interface, so a reader may hold on to them.
        while (static_cast<int>(ItemIds.size()) <= index)
            ItemIds.push_back(QAccessible::registerAccessibleInterface(
                new TSelectItemAccessible(Grid(), static_cast<int>(ItemIds.size()))));
        return QAccessible::accessibleInterface(ItemIds[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < ItemIds.size(); ++i)
            if (QAccessible::accessibleInterface(ItemIds[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint cell = Grid()->MouseCoord(Grid()->mapFromGlobal(QPoint(x, y)));
        if (cell.x() < 0) return nullptr;
        return child(Grid()->ItemAt(cell.x(), cell.y()));
    }

private:
    TSelectGrid* Grid() const { return static_cast<TSelectGrid*>(widget()); }

    mutable std::vector<QAccessible::Id> ItemIds;
};

} // namespace

void InstallSelectGridAccessible() {
    InstallAccessibleFactory<TSelectGrid, TSelectGridAccessible>();
}

} // namespace ravelo
