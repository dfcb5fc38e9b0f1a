#pragma once
#include <functional>

namespace ravelo {

// The platform's default beep, behind a hook so that tests can hear it.
using TBeepHook = std::function<void()>;

void Beep();
// Replaces the beep (an empty hook restores the platform's); returns the hook it replaced.
TBeepHook SetBeepHook(TBeepHook hook);

} // namespace ravelo
