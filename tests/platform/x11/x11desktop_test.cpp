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

    EXPECT_EQ(Id(target), UserWindowBelow(*desktop, Id(own), {Id(own)}));
    const auto rect = desktop->WindowRect(Id(target));
    ASSERT_TRUE(rect);
    EXPECT_EQ(QRect(rect->X, rect->Y, rect->Width, rect->Height), target.geometry())
        << "its contents, without the manager's frame";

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

// Keys reach a window when the input focus is on it or on a window inside it; under a window
// manager the manager must also count it as the active window, or it is about to hand the
// focus on.
TEST(X11Desktop, TheFocusIsInsideTheTargetOnlyWhereKeysWouldReachIt) {
    const bool manager = HasWindowManager();
    MovePointerAway();
    std::string whyNot;
    std::unique_ptr<TDesktop> desktop = OpenX11Desktop(whyNot);
    ASSERT_TRUE(desktop) << whyNot;
    // A true answer holds the server until the next key or pause: pause at once.
    const auto inside = [&](const QWidget& w) {
        const bool answer = desktop->FocusInside(Id(w));
        desktop->Sleep(std::chrono::milliseconds(0));
        return answer;
    };
    const auto focusOn = [](const QWidget& w) {
        Capture("xdotool", {"windowfocus", "--sync", QString::number(w.winId())});
    };

    QWidget target;
    target.setGeometry(20, 20, 200, 100);
    auto* child = new QWidget(&target);
    child->setAttribute(Qt::WA_NativeWindow); // an X window of its own inside the target
    child->setGeometry(10, 10, 50, 50);
    QWidget other;
    other.setGeometry(300, 20, 200, 100);
    target.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target) && QTest::qWaitForWindowExposed(&other));

    ASSERT_TRUE(Activate(target));
    EXPECT_TRUE(inside(target));
    EXPECT_FALSE(desktop->FocusInside(NoWindow));
    focusOn(*child);
    EXPECT_TRUE(inside(target)) << "the focus on a window inside the target";

    if (manager)
        ASSERT_TRUE(Activate(other));
    else
        focusOn(other); // Qt's own request would carry an older time than xdotool's
    EXPECT_FALSE(inside(target)) << "another window has the focus";
    focusOn(target); // behind the manager's back
    EXPECT_EQ(!manager, inside(target)) << "the focus in the target, another window active";
}
