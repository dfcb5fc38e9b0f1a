#pragma once
#include "keysyms.h"

#include <optional>
#include <set>

namespace ravelo {

// The keysyms of the compositor's current keyboard layout (its first group, every level), as
// the compositor tells its clients; nullopt when it tells none.
std::optional<std::set<TKeySym>> LayoutKeySyms();

} // namespace ravelo
