#pragma once
#include "keys/desktop.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ravelo {

// A desktop that keeps every call as a short word, with a clock that only moves when the
// sender sleeps. Its windows: a stack of top-level windows (front first) and, inside the
// target, a form of controls that Tab walks through. The focus is inside the front window
// only (none until a target is found, so typing without one goes ahead).
class TRecordingDesktop : public TDesktop {
public:
    struct TControl {
        TWindowId Id;
        std::string Class;
    };

    std::vector<std::string> Calls;
    long long Now = 0; // milliseconds slept so far

    std::vector<TWindowId> Stack;   // top-level windows, front first
    std::vector<TWindowId> NotUser; // windows that are no user window (a panel, say)
    TWindowId Front = NoWindow;     // the active window
    int FrontAfterRequests = 1;     // requests it takes to come to the front; < 0: never
    std::vector<TControl> Form{{100, "Edit"}};
    std::size_t Focused = 0;
    int MoveFocusAfterChars = -1; // the form moves on by itself after so many characters
    int FocusTakenAfterKeys = -1; // another window comes to the front after so many key events
    static constexpr TWindowId Taker = 99;
    std::u32string Untypable; // characters the desktop's layout lacks

    std::string Joined() const {
        std::string all;
        for (const std::string& c : Calls) all += (all.empty() ? "" : " ") + c;
        return all;
    }

    TWindowId WindowAfter(TWindowId window) override {
        Calls.push_back("after " + std::to_string(window));
        for (std::size_t i = 0; i + 1 < Stack.size(); ++i)
            if (Stack[i] == window) return Stack[i + 1];
        return NoWindow;
    }
    bool IsUserWindow(TWindowId window) override {
        for (TWindowId w : NotUser)
            if (w == window) return false;
        return true;
    }
    void RequestFront(TWindowId window) override {
        Calls.push_back("raise " + std::to_string(window));
        if (FrontAfterRequests > 0 && --FrontAfterRequests == 0) Front = window;
    }
    TWindowId FrontWindow() override { return Front; }
    bool FocusInside(TWindowId target) override { return target == Front; }
    TWindowId FocusWindow() override {
        Calls.push_back("focus");
        return Form.at(Focused).Id;
    }
    std::string ClassName(TWindowId window) override {
        Calls.push_back("class " + std::to_string(window));
        for (const TControl& c : Form)
            if (c.Id == window) return c.Class;
        return "";
    }
    void SendKey(std::uint8_t key, bool down, bool extended) override {
        char word[8];
        std::snprintf(word, sizeof word, "%c%02X%s", down ? '+' : '-', key, extended ? "x" : "");
        Calls.push_back(word);
        if (key == 0x09 && down) Focused = (Focused + 1) % Form.size();
        CountKeyEvent();
    }
    std::optional<TKeyScan> KeyScan(char32_t c) override {
        if (c >= 'A' && c <= 'Z') return TKeyScan{true, false};
        if (c >= 0x20 && c < 0x7F) return TKeyScan{};
        return std::nullopt;
    }
    void TypeCharacter(char32_t c) override {
        Calls.push_back("'" + Utf8(c) + "'");
        if (MoveFocusAfterChars > 0 && --MoveFocusAfterChars == 0)
            Focused = (Focused + 1) % Form.size();
        CountKeyEvent();
    }
    bool CanType(char32_t c) override { return Untypable.find(c) == std::u32string::npos; }
    void Sleep(std::chrono::milliseconds pause) override {
        Now += pause.count();
        Calls.push_back(std::to_string(pause.count()));
    }
    void EndTyping() override { Calls.push_back("end"); }

    void CountKeyEvent() {
        if (FocusTakenAfterKeys > 0 && --FocusTakenAfterKeys == 0) Front = Taker;
    }

    static std::string Utf8(char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
        return s;
    }
};

} // namespace ravelo
