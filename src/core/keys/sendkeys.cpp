#include "keys/sendkeys.h"

#include "files/messages.h"
#include "files/sjis.h"

#include <algorithm>

namespace ravelo {
namespace {

constexpr std::uint8_t VkTab = 0x09, VkShift = 0x10, VkCtrl = 0x11, VkSpace = 0x20;

bool IsLead(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The one code point of a CP932 character; 0 when the bytes are no character.
char32_t CodePoint(std::string_view sjis) {
    std::string utf8;
    try {
        utf8 = SjisToUtf8(sjis);
    } catch (const TConversionError&) {
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    switch (utf8.size()) {
    case 1:
        return p[0];
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return 0;
    }
}

} // namespace

TSendKeys::TSendKeys(TDesktop& desktop, TMessageSink& sink) : FDesktop(desktop), FSink(sink) {}

TSendKeys::~TSendKeys() {
    EndTyping();
}

void TSendKeys::EndTyping() {
    if (FEnded) return;
    FEnded = true;
    FDesktop.EndTyping();
}

TWindowId UserWindowBelow(TDesktop& desktop, TWindowId start, const std::vector<TWindowId>& own) {
    // The walk visits each top-level window once; the bound only guards against a desktop
    // whose order changes under us into a cycle.
    TWindowId w = start;
    for (int seen = 0; seen < 100000; ++seen) {
        w = desktop.WindowAfter(w);
        if (w == NoWindow) break;
        if (w == start || std::find(own.begin(), own.end(), w) != own.end()) continue;
        if (desktop.IsUserWindow(w)) return w;
    }
    return NoWindow;
}

bool TSendKeys::FindTarget(TWindowId start, const std::vector<TWindowId>& own) {
    if (const TWindowId w = UserWindowBelow(FDesktop, start, own); w != NoWindow && SetTarget(w))
        return true;
    FSink.ShowMessage(TMessageKind::Plain, "Window Not Found!");
    return false;
}

bool TSendKeys::SetTarget(TWindowId window) {
    FTargetWindow = window;
    std::chrono::milliseconds waited{0};
    while (FDesktop.FrontWindow() != window) {
        if (waited >= FrontBound) return false;
        FDesktop.RequestFront(window);
        FDesktop.Sleep(FrontPoll);
        waited += FrontPoll;
    }
    FDesktop.Sleep(LongDelay);
    return true;
}

bool TSendKeys::FocusStays() {
    if (FStopped) return false;
    if (FDesktop.FocusInside(FTargetWindow)) return true;
    Stop();
    return false;
}

void TSendKeys::Stop() {
    FStopped = true;
    // A key left down would go on acting in the window that took the focus; letting it up types
    // nothing.
    for (auto key = FHeld.rbegin(); key != FHeld.rend(); ++key)
        FDesktop.SendKey(key->VirtualKey, false, key->Extended);
    FHeld.clear();
    // Before the message: a message box waits for the user, and the borrowed keys go back now.
    EndTyping();
    FSink.ShowMessage(TMessageKind::Warning,
                      Sjis("別のウィンドウがフォーカスを取ったため、入力を中止しました。"));
}

void TSendKeys::Key(std::uint8_t virtualKey, bool down, bool extended) {
    if (!FocusStays()) return;
    FDesktop.SendKey(virtualKey, down, extended);
    if (down) {
        FHeld.push_back({virtualKey, extended});
    } else {
        auto held = std::find_if(FHeld.begin(), FHeld.end(), [&](const THeldKey& k) {
            return k.VirtualKey == virtualKey && k.Extended == extended;
        });
        if (held != FHeld.end()) FHeld.erase(held);
    }
}

void TSendKeys::Character(char32_t character) {
    if (FStopped) return;
    FDesktop.PrepareCharacter(character);
    if (FocusStays()) FDesktop.TypeCharacter(character);
}

void TSendKeys::Pause(std::chrono::milliseconds pause) {
    if (!FStopped) FDesktop.Sleep(pause);
}

void TSendKeys::PostKey(std::uint8_t virtualKey, bool down, bool extended) {
    Key(virtualKey, down, extended);
    Pause(ShortDelay);
}

void TSendKeys::PressKey(std::uint16_t flags) {
    const auto key = static_cast<std::uint8_t>(flags & 0xFF);
    const bool extended = flags & keyflags::Extended;
    const bool ctrl = flags & keyflags::Ctrl, shift = flags & keyflags::Shift;
    // The right-hand Ctrl, as the key data of an extended key says.
    if (ctrl) PostKey(VkCtrl, true, true);
    if (shift) PostKey(VkShift, true, false);
    PostKey(key, true, extended);
    Pause(ShortDelay);
    PostKey(key, false, extended);
    if (shift) PostKey(VkShift, false, false);
    if (ctrl) PostKey(VkCtrl, false, true);
    Pause(LongDelay);
}

void TSendKeys::TypeCodePoint(char32_t character) {
    const TKeyScan scan = FDesktop.KeyScan(character).value_or(TKeyScan{});
    if (scan.Ctrl) Key(VkCtrl, true, true);
    if (scan.Shift) Key(VkShift, true, false);
    Character(character);
    Pause(ShortDelay);
    Pause(ShortDelay);
    if (scan.Shift) Key(VkShift, false, false);
    if (scan.Ctrl) Key(VkCtrl, false, true);
}

void TSendKeys::TypeByte(std::uint8_t byte) {
    const char c = static_cast<char>(byte);
    if (const char32_t cp = CodePoint(std::string_view(&c, 1))) TypeCodePoint(cp);
}

void TSendKeys::TypeChar(std::uint8_t first, std::uint8_t second) {
    const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
    const std::string_view sjis(bytes, second ? 2 : 1);
    const char32_t cp = CodePoint(sjis);
    if (!cp) return; // no character: the target would ignore it too
    if (FIme) {
        Character(cp);
        Pause(ShortDelay);
    } else if (!second) {
        TypeByte(first);
    } else {
        // A desktop types characters, not bytes: the double-byte character goes out whole.
        TypeCodePoint(cp);
    }
}

TWindowId TSendKeys::NextEditField(TWindowId start, bool firstTab) {
    TWindowId current = start;
    int tabs = 0;
    const auto tab = [&] {
        PressKey(VkTab);
        ++tabs;
        if (FStopped) return false;
        current = FDesktop.FocusWindow();
        return true;
    };
    if (firstTab && !tab()) return current;
    for (;;) {
        if (FDesktop.ClassName(current).find("Edit") != std::string::npos) return current;
        if (tabs >= MaxTabs || !tab() || current == start) return current;
    }
}

bool TSendKeys::RunCode(std::uint8_t code) {
    using std::chrono::seconds;
    if (code >= '1' && code <= '9') {
        Pause(seconds(code - '0'));
        return true;
    }
    if (code == '0') {
        Pause(seconds(10));
        return true;
    }
    switch (code) {
    case 'p':
        Pause(LongDelay);
        return true;
    case 't':
        PressKey(0x0009);
        return true;
    case 'n':
        PressKey(0x000D);
        return true;
    case 'R':
        PressKey(0x1027);
        return true;
    case 'L':
        PressKey(0x1025);
        return true;
    case 'U':
        PressKey(0x1026);
        return true;
    case 'D':
        PressKey(0x1028);
        return true;
    case '^':
        PressKey(0x1021);
        return true;
    case 'v':
        PressKey(0x1022);
        return true;
    case 'H':
        PressKey(0x1024);
        return true;
    case 'E':
        PressKey(0x1023);
        return true;
    case 'b':
        PressKey(0x0008);
        return true;
    case '?':
        PressKey(0x002E);
        return true;
    case 'T':
        // A field that moved the focus on by itself must not be skipped by a second Tab.
        if (FDesktop.FocusWindow() == FFocus)
            PressKey(VkTab);
        else
            Pause(LongDelay);
        return true;
    case '!':
        FIme = true;
        return true;
    case '@':
        FIme = false;
        return true;
    case 'S':
        FFocus = NextEditField(FFocus, true);
        return false;
    case 's':
        FFocus = NextEditField(FFocus, false);
        return false;
    default:
        break;
    }
    if (code >= 'a' && code <= 'z') code = static_cast<std::uint8_t>(code - 'a' + 'A');
    if (code >= 'A' && code <= 'Z')
        PressKey(keyflags::Ctrl | code);
    else
        PressKey(code);
    return false;
}

bool TSendKeys::AllTypable(const std::string& keys) {
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<std::uint8_t>(keys[i]);
        std::string_view sjis;
        if (b == Escape) {
            ++i; // the code byte names a key, not a character
        } else if (IsLead(b)) {
            if (i + 1 < n) sjis = std::string_view(keys).substr(i++, 2);
        } else if ((b >= 0xA0 && b <= 0xDF) || (b >= 0x21 && b <= 0x7E)) {
            sjis = std::string_view(keys).substr(i, 1);
        }
        const char32_t cp = sjis.empty() ? 0 : CodePoint(sjis);
        if (!cp || FDesktop.CanType(cp)) continue;
        FRefused = true;
        FStopped = true;
        FSink.ShowMessage(
            TMessageKind::Warning,
            Sjis("「") + std::string(sjis) +
                Sjis("」はこのデスクトップのキーボード配列では入力できない文字のため、"
                     "何も入力しませんでした。"));
        return false;
    }
    return true;
}

bool TSendKeys::SendKeys(const std::string& keys) {
    if (FStopped || !AllTypable(keys)) return false;
    FFocus = FDesktop.FocusWindow();
    FIme = ImeCharMode;
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n && !FStopped; ++i) {
        const auto b = static_cast<std::uint8_t>(keys[i]);
        int code = -1; // the escape code this byte stands for
        if (IsLead(b)) {
            if (i + 1 >= n) break; // a lead byte without its trail byte is dropped
            TypeChar(b, static_cast<std::uint8_t>(keys[++i]));
        } else if ((b >= 0xA0 && b <= 0xDF) || (b >= 0x21 && b <= 0x7E)) {
            TypeChar(b, 0);
        } else if (b == VkSpace) {
            PressKey(VkSpace);
        } else if (b == 0x09) {
            code = 't';
        } else if (b == 0x0D) {
            code = 'n';
        } else if (b == 0x08) {
            code = 'b';
        } else if (b == 0x7F) {
            code = '?';
        } else if (b == Escape) {
            if (i + 1 >= n) break; // so is an escape byte without its code
            code = static_cast<std::uint8_t>(keys[++i]);
        }
        if (code >= 0 && RunCode(static_cast<std::uint8_t>(code)) && !FStopped)
            FFocus = FDesktop.FocusWindow();
    }
    return !FStopped;
}

} // namespace ravelo
