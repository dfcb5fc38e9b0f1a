#pragma once
#include "shell/dialogtext.h"

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace ravelo {

// Takes the dialogs' messages instead of the message boxes while it lives, with the focus
// the user would be left with.
class TDialogRecorder {
public:
    TDialogRecorder() {
        FOld = SetDialogMessageHook([this](QWidget*, TMessageKind kind, const QString& text) {
            Messages.emplace_back(kind, text);
        });
    }
    ~TDialogRecorder() { SetDialogMessageHook(std::move(FOld)); }
    TDialogRecorder(const TDialogRecorder&) = delete;
    TDialogRecorder& operator=(const TDialogRecorder&) = delete;

    std::vector<std::pair<TMessageKind, QString>> Messages;

private:
    TDialogMessageHook FOld;
};

// The control among candidates that holds the focus, itself or through one of its parts.
inline QWidget* FocusedAmong(QWidget* focus, std::initializer_list<QWidget*> candidates) {
    for (QWidget* w = focus; w; w = w->parentWidget())
        for (QWidget* c : candidates)
            if (w == c) return c;
    return focus;
}

} // namespace ravelo
