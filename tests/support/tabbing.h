#pragma once
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace ravelo {

// A shown, active form with a control of type T between two line edits, created in that
// order as a dialog would create them; the control is a tab stop, and the focus starts in the
// line edit before it.
template <class T> class TTabbingForm {
public:
    TTabbingForm()
        : Before(new QLineEdit(&Form)), Control(new T(&Form)), After(new QLineEdit(&Form)) {
        Control->SetTabStop(true);
        auto* layout = new QVBoxLayout(&Form);
        for (QWidget* w : {static_cast<QWidget*>(Before), static_cast<QWidget*>(Control),
                           static_cast<QWidget*>(After)})
            layout->addWidget(w);
        Form.show();
        QApplication::setActiveWindow(&Form);
        Active = QTest::qWaitForWindowActive(&Form);
        Before->setFocus();
    }

    // The widget that has the focus after each of the keys.
    static std::vector<QWidget*> FocusAfter(std::initializer_list<Qt::Key> keys) {
        std::vector<QWidget*> path;
        for (Qt::Key key : keys) {
            QTest::keyClick(QApplication::focusWidget(), key);
            path.push_back(QApplication::focusWidget());
        }
        return path;
    }

    QWidget Form;
    QLineEdit* Before;
    T* Control;
    QLineEdit* After;
    bool Active = false;
};

} // namespace ravelo
