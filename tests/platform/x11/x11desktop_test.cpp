#include "x11desktop.h"

#include "keymap.h"
#include "keys/sendkeys.h"
#include "recordingsink.h"
#include "typingcheck.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string_view>

using namespace ravelo;

namespace {

TWindowId Id(const QWidget& w) {
    return static_cast<TWindowId>(w.winId());
}

std::vector<int> ChangedKeycodes(const std::map<int, std::vector<unsigned long>>& before,
                                 const std::map<int, std::vector<unsigned long>>& after) {
    std::vector<int> changed;
    for (const auto& [code, syms] : after)
        if (!before.contains(code) || before.at(code) != syms) changed.push_back(code);
    return changed;
}

} // namespace

// Between our window and the one the user came from lie windows that nobody could mean to
// type a password into; the search must pass over every one of them.
TEST(X11Desktop, TheSearchPassesOverWindowsNobodyTypesInto) {
    ASSERT_TRUE(HasWindowManager()) << "runs with a window manager only";
    MovePointerAway();
    std::string whyNot;
    std::unique_ptr<TDesktop> desktop = OpenX11Desktop(whyNot);
    ASSERT_TRUE(desktop) << whyNot;

    QWidget target;
    target.setGeometry(20, 20, 200, 100);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QWidget hidden;
    hidden.winId(); // a native window that is never shown
    QWidget minimized;
    minimized.showMinimized();
    QWidget splash(nullptr, Qt::SplashScreen);
    splash.setGeometry(300, 20, 100, 100);
    splash.show();
    QWidget popup(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    popup.setGeometry(450, 20, 100, 100);
    popup.show();
    QWidget own;
    own.setGeometry(600, 20, 200, 100);
    own.show();
    ASSERT_TRUE(Activate(own));
    QTest::qWait(300); // for the manager to minimize its window

    struct TCase {
        const char* Name;
        const QWidget& Window;
        bool User;
    };
    for (const TCase& c : {TCase{"normal", target, true}, TCase{"hidden", hidden, false},
                           TCase{"minimized", minimized, false}, TCase{"splash", splash, false},
                           TCase{"override-redirect", popup, false}})
        EXPECT_EQ(c.User, desktop->IsUserWindow(Id(c.Window))) << c.Name;

    TRecordingSink sink;
    TSendKeys sender(*desktop, sink);
    ASSERT_TRUE(sender.FindTarget(Id(own), {Id(own)}));
    EXPECT_EQ(Id(target), sender.TargetWindow());
    EXPECT_EQ(Id(target), desktop->FrontWindow());
}

TEST(X11Desktop, NoWindowBelowOursIsReported) {
    std::string whyNot;
    std::unique_ptr<TDesktop> desktop = OpenX11Desktop(whyNot);
    ASSERT_TRUE(desktop) << whyNot;
    QWidget own;
    own.show();
    ASSERT_TRUE(Activate(own));
    TRecordingSink sink;
    TSendKeys sender(*desktop, sink);
    EXPECT_FALSE(sender.FindTarget(Id(own), {Id(own)}));
    ASSERT_EQ(1u, sink.Messages.size());
    EXPECT_EQ("Window Not Found!", sink.Messages[0].second);
}

// Borrowed keycodes change the keymap of every program on the display, so typing gives them back.
TEST(X11Desktop, TypingCharactersTheKeymapLacksLeavesItAsItWas) {
    const auto before = KeyboardMapping();
    ASSERT_FALSE(before.empty());
    std::string whyNot;
    std::unique_ptr<TDesktop> desktop = OpenX11Desktop(whyNot);
    ASSERT_TRUE(desktop) << whyNot;
    for (const char32_t c : std::u32string_view(U"÷日本ｱ")) desktop->TypeCharacter(c);
    ASSERT_NE(ChangedKeycodes(before, KeyboardMapping()), std::vector<int>())
        << "the characters were typed through borrowed keycodes";
    desktop->EndTyping();
    EXPECT_EQ(ChangedKeycodes(before, KeyboardMapping()), std::vector<int>());
}
