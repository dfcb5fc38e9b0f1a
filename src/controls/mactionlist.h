#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

class QAction;

namespace ravelo {

// The window's commands in one list: each action with its category and the enabled state it
// starts with. Enabled switches every action at once; the saved states bring each one back.
// Owns the actions it creates; actions added from elsewhere stay their owner's.
class TMActionList : public QObject {
    Q_OBJECT
public:
    explicit TMActionList(QObject* parent = nullptr);

    // A new action named name (its objectName), with caption, hint (tool tip and status tip)
    // and enabled state.
    QAction* AddAction(const QString& name, const QString& category, const QString& caption,
                       const QString& hint, bool enabled);
    // Takes an existing action into the list; its present enabled state counts as its start.
    void Add(QAction* action, const QString& category);

    const QList<QAction*>& Actions() const { return FActions; }
    int Count() const { return int(FActions.size()); }
    QString Category(const QAction* action) const;
    QList<QAction*> ActionsOf(const QString& category) const;
    // By objectName; nullptr when no action has the name.
    QAction* Find(const QString& name) const;

    // The value last written; false until written.
    bool Enabled() const { return FEnabled; }
    // Remembers the value and gives every action, in list order, that enabled state.
    void SetEnabled(bool value);

    // Every action's enabled state, in list order, to bring back with RestoreStates.
    std::vector<bool> SaveStates() const;
    // Brings back states saved from this list; actions added since keep theirs.
    void RestoreStates(const std::vector<bool>& states);
    // Each action's enabled state as it was when it joined the list.
    void RestoreStartStates();

private:
    QList<QAction*> FActions;
    QList<QString> FCategories;
    std::vector<bool> FStartStates;
    bool FEnabled = false;
};

} // namespace ravelo
