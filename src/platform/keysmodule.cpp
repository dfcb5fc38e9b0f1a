#include "keysmodule.h"

#include "waylandkeys.h"
#include "waylandlayout.h"
#include "x11desktop.h"

#include <string_view>

static_assert(std::string_view(ravelo::kKeysModuleSymbol) == "ravelo_keys_module");

extern "C" __attribute__((visibility("default"))) const ravelo::TKeysModule* ravelo_keys_module() {
    static const ravelo::TKeysModule module{ravelo::OpenX11Desktop, ravelo::OpenVirtualKeyboard,
                                            ravelo::LayoutKeySyms};
    return &module;
}
