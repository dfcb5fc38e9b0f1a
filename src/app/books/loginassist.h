#pragma once
#include "keys/desktop.h"

#include <string>
#include <vector>

class QWidget;

namespace ravelo {

class TMessageSink;

enum class TLoginResult {
    Typed,          // the login went out as keystrokes to the window below the program
    WindowNotFound, // "Window Not Found!" was shown; nothing typed
    FocusTaken,     // another window took the focus: the typing stopped there (said once)
    Unavailable,    // this desktop cannot type into other windows (said once); nothing typed
    Untypable,      // the desktop cannot type a character of the login (said); nothing typed
};

// The login command of the site buttons: types the site's login name, Tab and password into
// the window just below the program's own windows, as keystrokes only. `loginName` and
// `password` are CP932; `start` is the program's main window and `own` every top-level
// window of the program (dialogs included), none of which is ever typed into. `desktop` may be
// null when the session has none that can type (its reason in `whyNot`, CP932). The sender lives
// for this one call, whatever happens in it.
TLoginResult LoginAssist(const std::string& loginName, const std::string& password, TWindowId start,
                         const std::vector<TWindowId>& own, TDesktop* desktop,
                         const std::string& whyNot, TMessageSink& sink);

// The same on this session's desktop, from the program's main window: the desktop is opened
// for the call and closed after it. On X11 the target is the window below the program's; in a
// Wayland session, where no client may see the others, the program hides its windows, types
// into the window the compositor focuses then (the one the user came from) and shows them
// again.
TLoginResult LoginAssist(const std::string& loginName, const std::string& password,
                         const QWidget& mainWindow, TMessageSink& sink);

// Every top-level window of the program that has a native window, the hidden ones included.
std::vector<TWindowId> OwnTopLevelWindows();

} // namespace ravelo
