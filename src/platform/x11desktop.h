#pragma once
#include "keys/desktop.h"

#include <memory>
#include <string>

namespace ravelo {

// The X11 desktop for the keystroke sender: its own Xlib connection, keys through the XTest
// extension, windows in the server's stacking order with or without a window manager.
// Characters the keymap lacks are typed through spare keycodes, mapped while typing and
// restored by EndTyping. Xlib stays inside x11desktop.cpp (its macros clash with Qt).
//
// Returns nullptr when there is no X server to talk to or it has no XTest (a Wayland session
// without Xwayland, say); `whyNot` then says which, in words for the user (CP932).
std::unique_ptr<TDesktop> OpenX11Desktop(std::string& whyNot);

} // namespace ravelo
