#pragma once
#include "keys/desktop.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelo {

class TMessageSink;

// The first user window below `start` that is none of `own`: the window the user means when
// a command acts on "the window below the program"; NoWindow when there is none.
TWindowId UserWindowBelow(TDesktop& desktop, TWindowId start, const std::vector<TWindowId>& own);

// Key flags of PressKey: the virtual-key code in the low byte, plus these bits.
namespace keyflags {
constexpr std::uint16_t Shift = 0x0100;
constexpr std::uint16_t Ctrl = 0x0200;
constexpr std::uint16_t Extended = 0x1000;
} // namespace keyflags

// Types a key string into a window of another program as if the user typed it. A key string
// is CP932 text in which the byte 0xFF and a code byte stand for a special key, a pause or a
// search for the next text field. Finds its target below the program's own windows, brings
// it to the front and drives the desktop through TDesktop only. One sender serves one target;
// it borrows the desktop and the message sink, and ends the desktop's typing when destroyed.
// Every key event waits for the desktop to confirm that the focus is still inside the target;
// when another window has taken it, the sender stops for good and says so once.
class TSendKeys {
public:
    static constexpr std::uint8_t Escape = 0xFF;
    // Bounds where the desktop could hold us forever.
    static constexpr std::chrono::milliseconds FrontBound{2000};
    static constexpr std::chrono::milliseconds FrontPoll{10};
    static constexpr int MaxTabs = 64;

    TSendKeys(TDesktop& desktop, TMessageSink& sink);
    ~TSendKeys();
    TSendKeys(const TSendKeys&) = delete;
    TSendKeys& operator=(const TSendKeys&) = delete;

    // Takes the first user window below `start` that is none of `own` as the target and
    // brings it to the front. Shows "Window Not Found!" and returns false when there is none,
    // or when it would not come to the front in time.
    bool FindTarget(TWindowId start, const std::vector<TWindowId>& own = {});
    // Brings the window to the front; false when it is not there within FrontBound.
    bool SetTarget(TWindowId window);
    // False when the typing stopped because the focus left the target, or when it never began
    // because the desktop cannot type one of the characters (Refused() then says so): a key
    // string is typed whole or not at all.
    bool SendKeys(const std::string& keys);
    bool Refused() const { return FRefused; }
    // The check SendKeys makes first, for a caller that must know before it hides its windows:
    // false, after saying which character the desktop cannot type, when one cannot.
    bool AllTypable(const std::string& keys);

    void PressKey(std::uint16_t flags);
    void TypeByte(std::uint8_t byte);
    void TypeChar(std::uint8_t first, std::uint8_t second);
    TWindowId NextEditField(TWindowId start, bool firstTab);

    TWindowId TargetWindow() const { return FTargetWindow; }

    std::chrono::milliseconds LongDelay{500};
    std::chrono::milliseconds ShortDelay{10};
    bool ImeCharMode = false;

private:
    // The only ways to the desktop's keys and clock while typing: each does nothing once the
    // typing has stopped.
    void Key(std::uint8_t virtualKey, bool down, bool extended);
    void Character(char32_t character);
    void Pause(std::chrono::milliseconds pause);
    bool FocusStays();
    void Stop();
    void EndTyping();

    void PostKey(std::uint8_t virtualKey, bool down, bool extended);
    void TypeCodePoint(char32_t character);
    // Runs the escape code; false when the focus is not to be read again afterwards.
    bool RunCode(std::uint8_t code);

    TDesktop& FDesktop;
    TMessageSink& FSink;
    TWindowId FTargetWindow = NoWindow;
    TWindowId FFocus = NoWindow;
    bool FIme = false;
    bool FStopped = false;
    bool FRefused = false;
    bool FEnded = false;
    struct THeldKey {
        std::uint8_t VirtualKey;
        bool Extended;
    };
    std::vector<THeldKey> FHeld; // keys down now, in the order they went down
};

} // namespace ravelo
