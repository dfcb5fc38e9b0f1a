#include "books/loginassist.h"

#include "files/sjis.h"
#include "recordingdesktop.h"
#include "recordingsink.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ravelo;

namespace {

// Our main window 1 with a dialog 2 below it, then the browser 3 with a name and a password
// field.
TRecordingDesktop BrowserBelow() {
    TRecordingDesktop desktop;
    desktop.Stack = {1, 2, 3};
    desktop.Form = {{100, "Edit"}, {101, "Edit"}};
    return desktop;
}

std::string Typed(const TRecordingDesktop& desktop) {
    std::string typed;
    for (const std::string& call : desktop.Calls)
        if (call[0] == '\'')
            typed += call.substr(1, call.size() - 2);
        else if (call == "+09")
            typed += "<Tab>";
        else if (call[0] == '+' && call != "+10")
            typed += "<" + call + ">";
    return typed;
}

} // namespace

TEST(LoginAssist, TypesNameTabAndPasswordIntoTheWindowBelowOurs) {
    TRecordingDesktop desktop = BrowserBelow();
    TRecordingSink sink;
    EXPECT_EQ(TLoginResult::Typed,
              LoginAssist("user", "p\x93\xFA w", 1, {1, 2}, &desktop, "", sink));
    EXPECT_EQ("raise 3", desktop.Calls.at(2)) << "the dialog below the main window is ours";
    EXPECT_EQ("user<Tab>p日<+20>w", Typed(desktop)) << "a space is pressed, no Enter follows";
    EXPECT_EQ(1u, desktop.Focused);
    EXPECT_EQ("end", desktop.Calls.back());
    EXPECT_TRUE(sink.Messages.empty());
}

TEST(LoginAssist, TypesNothingWhenItCannot) {
    struct TCase {
        const char* Why;
        std::vector<TWindowId> Stack;
        bool HasDesktop;
        TLoginResult Result;
        const char* Message;
    };
    for (const TCase& c :
         {TCase{
              "only our windows", {1, 2}, true, TLoginResult::WindowNotFound, "Window Not Found!"},
          TCase{"no desktop",
                {1, 3},
                false,
                TLoginResult::Unavailable,
                "このデスクトップでは他のウィンドウへのキー入力を使えません（no X）。"}}) {
        TRecordingDesktop desktop;
        desktop.Stack = c.Stack;
        TRecordingSink sink;
        EXPECT_EQ(c.Result, LoginAssist("user", "secret", 1, {1, 2},
                                        c.HasDesktop ? &desktop : nullptr, "no X", sink))
            << c.Why;
        EXPECT_EQ("", Typed(desktop)) << c.Why;
        ASSERT_EQ(1u, sink.Messages.size()) << c.Why;
        EXPECT_EQ(Sjis(c.Message), sink.Messages[0].second) << c.Why;
        if (c.HasDesktop) {
            EXPECT_EQ("end", desktop.Calls.back()) << c.Why;
        }
    }
}

TEST(LoginAssist, SaysSoWhenAnotherWindowTookTheFocus) {
    TRecordingDesktop desktop = BrowserBelow();
    desktop.FocusTakenAfterKeys = 6; // in the password
    TRecordingSink sink;
    EXPECT_EQ(TLoginResult::FocusTaken,
              LoginAssist("user", "secret", 1, {1, 2}, &desktop, "", sink));
    EXPECT_EQ("user<Tab>", Typed(desktop));
    ASSERT_EQ(1u, sink.Messages.size());
    EXPECT_EQ(std::string::npos, sink.Messages[0].second.find("secret"));
}

TEST(LoginAssist, EndsTheTypingWhenTheDesktopFails) {
    struct TFailingDesktop : TRecordingDesktop {
        void TypeCharacter(char32_t c) override {
            if (c == 'x') throw std::runtime_error("the display went away");
            TRecordingDesktop::TypeCharacter(c);
        }
    } desktop;
    desktop.Stack = {1, 3};
    TRecordingSink sink;
    EXPECT_THROW(LoginAssist("ux", "secret", 1, {1}, &desktop, "", sink), std::runtime_error);
    EXPECT_EQ("end", desktop.Calls.back());
}

TEST(LoginAssist, OffAnX11DisplayItSaysSoOnce) {
    QWidget window; // these tests run offscreen
    TRecordingSink sink;
    EXPECT_EQ(TLoginResult::Unavailable, LoginAssist("user", "secret", window, sink));
    ASSERT_EQ(1u, sink.Messages.size());
    EXPECT_NE(std::string::npos,
              sink.Messages[0].second.find(Sjis("他のウィンドウへのキー入力を使えません")));
    EXPECT_EQ(std::string::npos, sink.Messages[0].second.find("secret"));
}
