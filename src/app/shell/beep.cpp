#include "shell/beep.h"

#include <QApplication>

namespace ravelo {

namespace {
TBeepHook& Hook() {
    static TBeepHook hook;
    return hook;
}
} // namespace

void Beep() {
    if (Hook()) {
        Hook()();
        return;
    }
    QApplication::beep();
}

TBeepHook SetBeepHook(TBeepHook hook) {
    TBeepHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

} // namespace ravelo
