#include "waylandkeys.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace ravelo {

bool IsWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (type && std::strcmp(type, "wayland") == 0) || (display && *display);
}

namespace {

class TWaylandDesktop : public TDesktop {
public:
    // A key let up in the millisecond it went down is not a key press a person makes.
    static constexpr std::chrono::milliseconds KeyHold{5};

    TWaylandDesktop(std::unique_ptr<TWaylandKeys> keys, std::function<bool()> ownFocused)
        : FKeys(std::move(keys)), FOwnFocused(std::move(ownFocused)) {}
    ~TWaylandDesktop() override { EndTyping(); }

    TWindowId WindowAfter(TWindowId window) override {
        return window == WaylandOwnWindow && !FOwnFocused() ? WaylandOtherWindow : NoWindow;
    }
    bool IsUserWindow(TWindowId window) override { return window == WaylandOtherWindow; }
    // The compositor decides what comes to the front: the other window is in front exactly
    // when none of ours has the focus.
    void RequestFront(TWindowId) override {}
    TWindowId FrontWindow() override {
        return FOwnFocused() ? WaylandOwnWindow : WaylandOtherWindow;
    }
    TWindowId FocusWindow() override { return FrontWindow(); }
    std::string ClassName(TWindowId) override { return {}; }
    bool FocusInside(TWindowId target) override {
        return target == WaylandOtherWindow && !FOwnFocused();
    }

    void SendKey(std::uint8_t virtualKey, bool down, bool extended) override {
        if (const TKeySym sym = KeySymOfVirtualKey(virtualKey, extended)) FKeys->Key(sym, down);
    }
    // The portal adds the modifiers a keysym needs itself; the virtual keyboard asks for Shift.
    std::optional<TKeyScan> KeyScan(char32_t character) override {
        if (!CanType(character)) return std::nullopt;
        return TKeyScan{FKeys->NeedsShift(KeySymOf(character)), false};
    }
    bool CanType(char32_t character) override { return FKeys->CanType(KeySymOf(character)); }
    void PrepareCharacter(char32_t character) override { FKeys->Prepare(KeySymOf(character)); }
    void TypeCharacter(char32_t character) override {
        const TKeySym sym = KeySymOf(character);
        FKeys->Key(sym, true);
        std::this_thread::sleep_for(KeyHold);
        FKeys->Key(sym, false);
    }

    void Sleep(std::chrono::milliseconds pause) override { std::this_thread::sleep_for(pause); }
    void EndTyping() override {
        if (FEnded) return;
        FEnded = true;
        FKeys->End();
    }

private:
    std::unique_ptr<TWaylandKeys> FKeys;
    std::function<bool()> FOwnFocused;
    bool FEnded = false;
};

} // namespace

std::unique_ptr<TDesktop> MakeWaylandDesktop(std::unique_ptr<TWaylandKeys> keys,
                                             std::function<bool()> ownFocused) {
    return std::make_unique<TWaylandDesktop>(std::move(keys), std::move(ownFocused));
}

std::unique_ptr<TWaylandKeys> OpenWaylandKeys(std::string& whyNot, const TWaylandKeysHooks& hooks) {
    std::string virtualWhyNot;
    if (auto keys = OpenVirtualKeyboard(virtualWhyNot)) return keys;
    return OpenPortalKeyboard(whyNot, hooks);
}

} // namespace ravelo
