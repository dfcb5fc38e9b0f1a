#pragma once
#include "keys/desktop.h"
#include "keysyms.h"

#include <functional>
#include <memory>
#include <string>

namespace ravelo {

// True in a Wayland session (XDG_SESSION_TYPE=wayland, or WAYLAND_DISPLAY set): there keys
// never go out through X11, even when the program itself runs on Xwayland, whose windows are
// not the ones the user sees in front.
bool IsWaylandSession();

// A way to press keys in whatever window the compositor has given the keyboard focus.
class TWaylandKeys {
public:
    virtual ~TWaylandKeys() = default;
    // False for a keysym that this route would drop instead of typing.
    virtual bool CanType(TKeySym sym) = 0;
    // True when the keysym is typed with Shift held (its key's second level).
    virtual bool NeedsShift(TKeySym) { return false; }
    // Gets a key ready for the keysym, so that the key event itself is quick.
    virtual void Prepare(TKeySym) {}
    virtual void Key(TKeySym sym, bool down) = 0;
    // The typing is over: gives back what the route borrowed (the portal's session).
    virtual void End() {}
};

// What the portal needs from the window: `beforeConsent` runs before the desktop shows its
// consent dialog, when it will show one every time (a portal without lasting grants).
struct TWaylandKeysHooks {
    std::function<void()> BeforeConsent;
};

// The compositor's virtual keyboard where it offers one (wlroots compositors: any character
// can be typed, through a keymap of our own: a US layout with spare keys lent to the rest),
// else the desktop portal's remote desktop,
// keyboard only (GNOME, KDE: the current layout's characters only; the desktop may ask the user
// first). nullptr when neither is there or the user declined; `whyNot` then says why (CP932).
std::unique_ptr<TWaylandKeys> OpenWaylandKeys(std::string& whyNot, const TWaylandKeysHooks& hooks);

// Both routes, for the tests that want one in particular.
std::unique_ptr<TWaylandKeys> OpenVirtualKeyboard(std::string& whyNot);
std::unique_ptr<TWaylandKeys> OpenPortalKeyboard(std::string& whyNot,
                                                 const TWaylandKeysHooks& hooks);

// The desktop of a login in a Wayland session, where no client may learn which window has the
// focus: it has two windows, the program's own and the other one, which the compositor
// focused once the program hid its windows. `ownFocused` tells whether a window of the program
// has the focus now (it is asked before every key event).
constexpr TWindowId WaylandOwnWindow = 1;
constexpr TWindowId WaylandOtherWindow = 2;
std::unique_ptr<TDesktop> MakeWaylandDesktop(std::unique_ptr<TWaylandKeys> keys,
                                             std::function<bool()> ownFocused);

} // namespace ravelo
