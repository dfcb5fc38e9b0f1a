#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ravelo {

// A top-level window of the desktop, or a window that holds the keyboard focus. 0 is none.
using TWindowId = std::uint64_t;
constexpr TWindowId NoWindow = 0;

// Where a window's contents are on the screen, in the root window's pixels.
struct TScreenRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// The modifiers a character needs on the desktop's keyboard.
struct TKeyScan {
    bool Shift = false;
    bool Ctrl = false;
    bool operator==(const TKeyScan&) const = default;
};

// The few desktop operations the keystroke sender drives. Key and character input is
// desktop-wide: it goes to whatever holds the keyboard focus, so no operation names a window.
// An implementation never logs or prints what it types.
class TDesktop {
public:
    virtual ~TDesktop() = default;

    // The top-level window just below `window` in the front-to-back order; NoWindow after the
    // last one or when `window` is not a top-level window.
    virtual TWindowId WindowAfter(TWindowId window) = 0;
    // True for a window a user could mean to type into: a normal application window, shown,
    // on the current desktop, not minimized, not a dock, panel or desktop window.
    virtual bool IsUserWindow(TWindowId window) = 0;
    // Where the window's contents are now; nullopt when the desktop cannot say.
    virtual std::optional<TScreenRect> WindowRect(TWindowId) { return std::nullopt; }
    // Asks for the window to become the active one; FrontWindow() tells when it is.
    virtual void RequestFront(TWindowId window) = 0;
    virtual TWindowId FrontWindow() = 0;
    // The window that has the keyboard focus now, and its class name.
    virtual TWindowId FocusWindow() = 0;
    virtual std::string ClassName(TWindowId window) = 0;
    // True while keys would reach `target`: the focus is on it or inside it and, where a window
    // manager runs, it is the active window. Asked before every key event, so it must be cheap.
    // A true answer may hold the desktop still until the key event that follows it, so that
    // no other program moves the focus in between.
    virtual bool FocusInside(TWindowId target) = 0;

    // One key going down or up by its virtual-key code (0x10 Shift, 0x11 Ctrl, 0x09 Tab, ...).
    virtual void SendKey(std::uint8_t virtualKey, bool down, bool extended) = 0;
    // The modifiers that type the character from its own key; nullopt when no key makes it.
    virtual std::optional<TKeyScan> KeyScan(char32_t character) = 0;
    // Gets a key ready for a character the keyboard lacks, so that nothing slow lies between
    // the focus check and the character's key events.
    virtual void PrepareCharacter(char32_t) {}
    // Types one character, whether or not the keyboard has a key for it.
    virtual void TypeCharacter(char32_t character) = 0;
    // False for a character this desktop would drop instead of typing (one the current
    // keyboard layout lacks, where the desktop cannot lend a key for it).
    virtual bool CanType(char32_t) { return true; }

    virtual void Sleep(std::chrono::milliseconds pause) = 0;
    // The typing is over: undo whatever the desktop changed for it (spare key mappings).
    virtual void EndTyping() {}
};

} // namespace ravelo
