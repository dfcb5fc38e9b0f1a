#pragma once
// What the program and its key-typing module (ravelo-keys.so: Xlib with XTest, and the
// Wayland client) agree on. Both come from one build, so C++ objects may cross.
#include "keys/desktop.h"
#include "keysyms.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace ravelo {

class TWaylandKeys;

struct TKeysModule {
    std::unique_ptr<TDesktop> (*OpenX11Desktop)(std::string& whyNot);
    std::unique_ptr<TWaylandKeys> (*OpenVirtualKeyboard)(std::string& whyNot);
    std::optional<std::set<TKeySym>> (*LayoutKeySyms)();
};

inline constexpr const char* kKeysModuleFile = "ravelo-keys.so";
inline constexpr const char* kKeysModuleSymbol = "ravelo_keys_module";

} // namespace ravelo
