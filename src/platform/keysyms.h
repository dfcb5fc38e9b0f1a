#pragma once
#include <cstdint>

namespace ravelo {

// Keysyms as X11 and XKB number them: the same on an X server and in a Wayland compositor.
using TKeySym = std::uint32_t;
constexpr TKeySym NoKeySym = 0;

// The keysym that types the character: Latin-1 as it is, anything else as its Unicode keysym.
TKeySym KeySymOf(char32_t character);
// The keysym of a virtual-key code (0x09 Tab, 0x10 Shift, 'A' the letter key...); NoKeySym
// for a code that has none here. `extended` tells the right-hand Ctrl from the left.
TKeySym KeySymOfVirtualKey(std::uint8_t virtualKey, bool extended);

} // namespace ravelo
