#pragma once
#include <QList>
#include <initializer_list>

class QWidget;

namespace ravelo {

// Sets the tab order of the widgets, in the order given. The number box and the edit box with
// a button pass the focus on to their own edit box, which Qt's tab order does not move along
// with them; here it follows its control.
void SetTabChain(std::initializer_list<QWidget*> widgets);
void SetTabChain(const QList<QWidget*>& widgets);

} // namespace ravelo
