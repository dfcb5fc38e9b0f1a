#pragma once

namespace ravelo {

// True when no other managed window lies above the one that holds the window, as a click on it
// leaves things. Without a window manager nothing is managed, and it is true.
bool AboveOtherClients(unsigned long window);

} // namespace ravelo
