#include "tabchain.h"
#include "editbutton.h"
#include "valuespin.h"

#include <QList>

namespace ravelo {

void SetTabChain(std::initializer_list<QWidget*> widgets) {
    SetTabChain(QList<QWidget*>(widgets));
}

void SetTabChain(const QList<QWidget*>& widgets) {
    QList<QWidget*> chain;
    for (QWidget* w : widgets) {
        chain.append(w);
        if (auto* box = qobject_cast<TEditButton*>(w)) chain.append(box->Edit());
        if (auto* spin = qobject_cast<TValueSpin*>(w)) chain.append(spin->Edit());
    }
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

} // namespace ravelo
