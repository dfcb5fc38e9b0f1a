#include "mactionlist.h"

#include <QAction>

namespace ravelo {

TMActionList::TMActionList(QObject* parent) : QObject(parent) {}

QAction* TMActionList::AddAction(const QString& name, const QString& category,
                                 const QString& caption, const QString& hint, bool enabled) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setEnabled(enabled);
    Add(action, category);
    return action;
}

void TMActionList::Add(QAction* action, const QString& category) {
    if (!action || FActions.contains(action)) return;
    FActions.append(action);
    FCategories.append(category);
    FStartStates.push_back(action->isEnabled());
    // An action deleted by its owner leaves the list, so switching never touches a dead one.
    // By then it is a QObject only: it is found by its address, never cast back to an action.
    connect(action, &QObject::destroyed, this, [this, action] {
        const qsizetype i = FActions.indexOf(action);
        if (i < 0) return;
        FActions.removeAt(i);
        FCategories.removeAt(i);
        FStartStates.erase(FStartStates.begin() + i);
    });
}

QString TMActionList::Category(const QAction* action) const {
    const qsizetype i = FActions.indexOf(const_cast<QAction*>(action));
    return i < 0 ? QString() : FCategories[i];
}

QList<QAction*> TMActionList::ActionsOf(const QString& category) const {
    QList<QAction*> found;
    for (qsizetype i = 0; i < FActions.size(); ++i)
        if (FCategories[i] == category) found.append(FActions[i]);
    return found;
}

QAction* TMActionList::Find(const QString& name) const {
    for (QAction* action : FActions)
        if (action->objectName() == name) return action;
    return nullptr;
}

void TMActionList::SetEnabled(bool value) {
    FEnabled = value;
    for (QAction* action : FActions) action->setEnabled(value);
}

std::vector<bool> TMActionList::SaveStates() const {
    std::vector<bool> states;
    for (const QAction* action : FActions) states.push_back(action->isEnabled());
    return states;
}

void TMActionList::RestoreStates(const std::vector<bool>& states) {
    for (qsizetype i = 0; i < FActions.size() && std::size_t(i) < states.size(); ++i)
        FActions[i]->setEnabled(states[std::size_t(i)]);
}

void TMActionList::RestoreStartStates() {
    RestoreStates(FStartStates);
}

} // namespace ravelo
