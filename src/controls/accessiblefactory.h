#pragma once
#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace ravelo {

// The accessible interface Access of a widget of class Widget (exactly that class, not a
// subclass, as Qt's own factories match); null for anything else.
template <class Widget, class Access>
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (className != QLatin1String(Widget::staticMetaObject.className())) return nullptr;
    auto* widget = qobject_cast<Widget*>(object);
    return widget ? new Access(widget) : nullptr;
}

// Installs that factory once per program, however often it is asked for.
template <class Widget, class Access> void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor<Widget, Access>);
        return true;
    }();
    (void)installed;
}

// A cell or item of a grid widget: no object or children of its own; its window and parent are
// the grid's, which it holds weakly (the grid may go first).
template <class Widget> class TAccessibleGridPart : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Grid ? Grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Grid.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

protected:
    explicit TAccessibleGridPart(Widget* grid) : Grid(grid) {}
    QPointer<Widget> Grid;
};

} // namespace ravelo
