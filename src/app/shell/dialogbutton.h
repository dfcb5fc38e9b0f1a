#pragma once
#include <QPushButton>
#include <QRect>
#include <QString>

namespace ravelo {

// A push button of one of the window's dialogs, placed where the dialog's layout puts it and
// found by its object name.
inline QPushButton* AddDialogButton(QWidget* dialog, const QString& caption, const char* name,
                                    const QRect& geometry) {
    auto* button = new QPushButton(caption, dialog);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace ravelo
