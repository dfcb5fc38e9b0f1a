// The program's side of the key-typing module: the X11 desktop and the compositor's virtual
// keyboard are opened through it, so that start-up loads neither XTest nor the Wayland client.
#include "files/sjis.h"
#include "keysmodule.h"
#include "programmodule.h"
#include "waylandkeys.h"
#include "waylandlayout.h"
#include "x11desktop.h"

namespace ravelo {
namespace {

const TKeysModule* Keys() {
    static const TKeysModule* const keys =
        ModuleTable<TKeysModule>(kKeysModuleFile, kKeysModuleSymbol);
    return keys;
}

std::string NoModule() {
    return Sjis("キー入力の部品 ") + kKeysModuleFile + Sjis(" を読み込めません");
}

} // namespace

std::unique_ptr<TDesktop> OpenX11Desktop(std::string& whyNot) {
    if (const TKeysModule* keys = Keys()) return keys->OpenX11Desktop(whyNot);
    whyNot = NoModule();
    return nullptr;
}

std::unique_ptr<TWaylandKeys> OpenVirtualKeyboard(std::string& whyNot) {
    if (const TKeysModule* keys = Keys()) return keys->OpenVirtualKeyboard(whyNot);
    whyNot = NoModule();
    return nullptr;
}

std::optional<std::set<TKeySym>> LayoutKeySyms() {
    if (const TKeysModule* keys = Keys()) return keys->LayoutKeySyms();
    return std::nullopt;
}

} // namespace ravelo
