#pragma once
#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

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

} // namespace ravelo
