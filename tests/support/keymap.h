#pragma once
#include <map>
#include <vector>

namespace ravelo {

// The X server's keymap as the core protocol gives it: every keycode's symbols. Empty without
// a display.
std::map<int, std::vector<unsigned long>> KeyboardMapping();

} // namespace ravelo
