#include "keys/sendkeys.h"

#include "files/sjis.h"
#include "recordingdesktop.h"
#include "recordingsink.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace ravelo;

namespace {

const std::string Esc = "\xFF";

struct TKeyCase {
    const char* Name;
    std::string Keys;
    std::string Calls; // what the desktop saw, after the first focus read
};

std::ostream& operator<<(std::ostream& out, const TKeyCase& c) {
    return out << c.Name;
}

class KeyStrings : public ::testing::TestWithParam<TKeyCase> {};

// A special key: down, 10 ms, 10 ms, up, 10 ms, then the long pause.
std::string Press(const std::string& key) {
    return "+" + key + " 10 10 -" + key + " 10 500";
}

} // namespace

TEST_P(KeyStrings, GiveExactlyTheseDesktopCalls) {
    TRecordingDesktop desktop;
    TRecordingSink sink;
    {
        TSendKeys sender(desktop, sink);
        sender.SendKeys(GetParam().Keys);
    }
    const std::string expected = "focus" + (GetParam().Calls.empty() ? "" : " " + GetParam().Calls);
    EXPECT_EQ(expected + " end", desktop.Joined());
    EXPECT_TRUE(sink.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , KeyStrings,
    ::testing::Values(
        TKeyCase{"PlainCharactersPressNoKeys", "ab", "'a' 10 10 'b' 10 10"},
        TKeyCase{"CapitalHoldsShiftAroundItsCharacter", "Aa", "+10 'A' 10 10 -10 'a' 10 10"},
        TKeyCase{"DoubleByteCharacterGoesOutWhole", "\x93\xFA\x96\x7B", "'日' 10 10 '本' 10 10"},
        TKeyCase{"HalfWidthKatakana", "\xB1", "'ｱ' 10 10"},
        TKeyCase{"EscapeTabReadsTheFocusAgain", Esc + "t", Press("09") + " focus"},
        TKeyCase{"TabByteIsTheTabCode", "\t", Press("09") + " focus"},
        TKeyCase{"CarriageReturnIsEnter", "\r", Press("0D") + " focus"},
        TKeyCase{"LineFeedSendsNothing", "\n", ""},
        TKeyCase{"BackspaceAndDeleteBytes", "\b\x7F",
                 Press("08") + " focus " + Press("2E") + " focus"},
        TKeyCase{"SpaceIsAKeyWithoutFocusRead", " ", Press("20")},
        TKeyCase{"CapitalRIsTheRightArrow", Esc + "R", Press("27x") + " focus"},
        TKeyCase{"ArrowsAndPagesAreExtended",
                 Esc + "L" + Esc + "U" + Esc + "D" + Esc + "^" + Esc + "v" + Esc + "H" + Esc + "E",
                 Press("25x") + " focus " + Press("26x") + " focus " + Press("28x") + " focus " +
                     Press("21x") + " focus " + Press("22x") + " focus " + Press("24x") +
                     " focus " + Press("23x") + " focus"},
        TKeyCase{"DeleteCodeIsNotExtended", Esc + "?", Press("2E") + " focus"},
        TKeyCase{"OtherLettersHoldCtrl", Esc + "c" + Esc + "r",
                 "+11x 10 +43 10 10 -43 10 -11x 10 500 +11x 10 +52 10 10 -52 10 -11x 10 500"},
        TKeyCase{"OtherBytesAreRawKeys", Esc + "#", Press("23")},
        TKeyCase{"DigitsWait", Esc + "3" + Esc + "0", "3000 focus 10000 focus"},
        TKeyCase{"PauseCode", Esc + "p", "500 focus"},
        TKeyCase{"ImeModeTypesWithoutModifiers", Esc + "!A" + Esc + "@A",
                 "focus 'A' 10 focus +10 'A' 10 10 -10"},
        TKeyCase{"SkippedBytes", std::string("\x00\x01\x1F\x80\xFD\xFE", 6), ""},
        TKeyCase{"DanglingEscapeIsDropped", "a" + Esc, "'a' 10 10"},
        TKeyCase{"DanglingLeadByteIsDropped", "a\x93", "'a' 10 10"},
        TKeyCase{"UnassignedDoubleByteIsSkipped", "\x85\x40z", "'z' 10 10"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SendKeys, PressKeyHoldsShiftAndCtrlInOrder) {
    TRecordingDesktop desktop;
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    sender.PressKey(keyflags::Ctrl | keyflags::Shift | keyflags::Extended | 0x24);
    EXPECT_EQ("+11x 10 +10 10 +24x 10 10 -24x 10 -10 10 -11x 10 500", desktop.Joined());
}

TEST(SendKeys, LoginStringTypesNameTabAndPasswordIntoTheNextField) {
    TRecordingDesktop desktop;
    desktop.Form = {{100, "Edit"}, {101, "Edit"}};
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    sender.SendKeys("me" + Esc + "tpw");
    EXPECT_EQ("focus 'm' 10 10 'e' 10 10 " + Press("09") + " focus 'p' 10 10 'w' 10 10",
              desktop.Joined());
    EXPECT_EQ(1u, desktop.Focused);
}

TEST(SendKeys, ConditionalTabOnlyWhenTheFocusStayed) {
    for (bool movesByItself : {false, true}) {
        TRecordingDesktop desktop;
        desktop.Form = {{100, "Edit"}, {101, "Edit"}, {102, "Edit"}};
        desktop.MoveFocusAfterChars = movesByItself ? 1 : -1;
        TRecordingSink sink;
        TSendKeys sender(desktop, sink);
        sender.SendKeys("1" + Esc + "T2");
        const std::string between = movesByItself ? "500" : Press("09");
        EXPECT_EQ("focus '1' 10 10 focus " + between + " focus '2' 10 10", desktop.Joined())
            << (movesByItself ? "the form moved on" : "the focus stayed");
        EXPECT_EQ(1u, desktop.Focused);
    }
}

TEST(SendKeys, NextEditFieldTabsToTheFirstTextField) {
    TRecordingDesktop desktop;
    desktop.Form = {{100, "Button"}, {101, "ComboBox"}, {102, "RichEdit20W"}, {103, "Button"}};
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    sender.SendKeys(Esc + "sx");
    EXPECT_EQ(2u, desktop.Focused);
    EXPECT_EQ("focus class 100 " + Press("09") + " focus class 101 " + Press("09") +
                  " focus class 102 'x' 10 10",
              desktop.Joined());

    // "S" always leaves the field it starts in, even a text field.
    desktop.Calls.clear();
    sender.SendKeys(Esc + "S");
    EXPECT_EQ(2u, desktop.Focused) << "around the form and back to where it began";
    EXPECT_EQ("focus " + Press("09") + " focus class 103 " + Press("09") + " focus class 100 " +
                  Press("09") + " focus class 101 " + Press("09") + " focus",
              desktop.Joined());
}

TEST(SendKeys, NextEditFieldStopsWhereItBeganOnAFormWithoutText) {
    TRecordingDesktop desktop;
    desktop.Form = {{100, "Button"}, {101, "Button"}, {102, "edit"}};
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    EXPECT_EQ(100u, sender.NextEditField(100, false)); // letter case counts: "edit" is no Edit
    EXPECT_EQ(0u, desktop.Focused);
}

TEST(SendKeys, NextEditFieldGivesUpAfterABoundedNumberOfTabs) {
    TRecordingDesktop desktop;
    // A form that never lets the focus come back to where the search began.
    desktop.Form.clear();
    for (TWindowId id = 100; id < 300; ++id) desktop.Form.push_back({id, "Button"});
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    sender.NextEditField(99, false);
    EXPECT_EQ(std::size_t(TSendKeys::MaxTabs), desktop.Focused);
}

TEST(SendKeys, FindTargetSkipsOwnAndNonUserWindows) {
    TRecordingDesktop desktop;
    desktop.Stack = {1, 2, 3, 4, 5};
    desktop.NotUser = {3};
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    ASSERT_TRUE(sender.FindTarget(1, {1, 2}));
    EXPECT_EQ(4u, sender.TargetWindow());
    EXPECT_EQ("after 1 after 2 after 3 raise 4 10 500", desktop.Joined());
    EXPECT_TRUE(sink.Messages.empty());
}

TEST(SendKeys, FindTargetTakesAWindowAlreadyInFrontWithoutAsking) {
    TRecordingDesktop desktop;
    desktop.Stack = {1, 2};
    desktop.Front = 2;
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    ASSERT_TRUE(sender.FindTarget(1));
    EXPECT_EQ("after 1 500", desktop.Joined());
}

TEST(SendKeys, FindTargetReportsWhenNothingCanBeTypedInto) {
    struct TCase {
        const char* Why;
        std::vector<TWindowId> Stack, NotUser, Own;
        int FrontAfterRequests;
    };
    for (const TCase& c : {TCase{"only our own windows", {1, 2}, {}, {2}, 1},
                           TCase{"only a panel below", {1, 9}, {9}, {}, 1},
                           TCase{"start is no known window", {5, 6}, {}, {}, 1},
                           TCase{"the target never comes to the front", {1, 2}, {}, {}, -1}}) {
        TRecordingDesktop desktop;
        desktop.Stack = c.Stack;
        desktop.NotUser = c.NotUser;
        desktop.FrontAfterRequests = c.FrontAfterRequests;
        TRecordingSink sink;
        {
            TSendKeys sender(desktop, sink);
            EXPECT_FALSE(sender.FindTarget(1, c.Own)) << c.Why;
        }
        ASSERT_EQ(1u, sink.Messages.size()) << c.Why;
        EXPECT_EQ("Window Not Found!", sink.Messages[0].second) << c.Why;
        EXPECT_LE(desktop.Now, TSendKeys::FrontBound.count()) << c.Why;
        for (const std::string& call : desktop.Calls)
            EXPECT_TRUE(call[0] != '+' && call[0] != '\'') << c.Why << ": typed " << call;
        EXPECT_EQ("end", desktop.Calls.back()) << c.Why;
    }
}

TEST(SendKeys, SetTargetKeepsAskingUntilTheWindowIsInFront) {
    TRecordingDesktop desktop;
    desktop.FrontAfterRequests = 3;
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    EXPECT_TRUE(sender.SetTarget(7));
    EXPECT_EQ("raise 7 10 raise 7 10 raise 7 10 500", desktop.Joined());
}

namespace {

// The key events among the calls: "+10" down, "-10" up, "'a'" a character.
std::vector<std::string> KeyEvents(const std::vector<std::string>& calls) {
    std::vector<std::string> keys;
    for (const std::string& c : calls)
        if (c[0] == '+' || c[0] == '-' || c[0] == '\'') keys.push_back(c);
    return keys;
}

// Notes the desktop's last call when the message comes.
class TCallNotingSink : public TRecordingSink {
public:
    explicit TCallNotingSink(const TRecordingDesktop& desktop) : FDesktop(desktop) {}
    void ShowMessage(TMessageKind kind, const std::string& text) override {
        LastCall = FDesktop.Calls.empty() ? "" : FDesktop.Calls.back();
        TRecordingSink::ShowMessage(kind, text);
    }
    std::string LastCall;

private:
    const TRecordingDesktop& FDesktop;
};

} // namespace

// Another window may take the focus between any two key events of a login, a modifier's
// included. From there on nothing is typed: only the keys still down are let up.
TEST(SendKeys, StopsForGoodWhenAnotherWindowTakesTheFocus) {
    const std::string keys = "aB" + Esc + "t\x93\xFA" + Esc + "c" + Esc + "Sz";
    const auto run = [&](TRecordingDesktop& desktop, TRecordingSink& sink) {
        desktop.Form = {{100, "Edit"}, {101, "Edit"}};
        TSendKeys sender(desktop, sink);
        return sender.SendKeys(keys);
    };
    TRecordingDesktop whole;
    TRecordingSink quiet;
    ASSERT_TRUE(run(whole, quiet));
    const std::vector<std::string> all = KeyEvents(whole.Calls);

    for (std::size_t n = 0; n < all.size(); ++n) {
        TRecordingDesktop desktop;
        if (n == 0)
            desktop.Front = TRecordingDesktop::Taker;
        else
            desktop.FocusTakenAfterKeys = int(n);
        TCallNotingSink sink(desktop);
        EXPECT_FALSE(run(desktop, sink)) << n;

        std::vector<std::string> want(all.begin(), all.begin() + std::ptrdiff_t(n)), held;
        for (const std::string& key : want)
            if (key[0] == '+')
                held.push_back(key.substr(1));
            else if (key[0] == '-')
                held.erase(std::find(held.begin(), held.end(), key.substr(1)));
        for (auto key = held.rbegin(); key != held.rend(); ++key) want.push_back("-" + *key);
        EXPECT_EQ(want, KeyEvents(desktop.Calls)) << "focus taken after " << n << " key events";

        EXPECT_EQ(1, std::count(desktop.Calls.begin(), desktop.Calls.end(), "end")) << n;
        EXPECT_EQ("end", desktop.Calls.back()) << n;
        EXPECT_EQ("end", sink.LastCall) << n << ": borrowed keys are given back first";
        EXPECT_EQ(std::vector<std::string>{Sjis(
                      "別のウィンドウがフォーカスを取ったため、入力を中止しました。")},
                  sink.Texts())
            << n;
    }
}

// A layout that lacks one character, anywhere in the string (the double-byte one, the last
// one, after an escape code): not one key goes out, and the message names only that character.
TEST(SendKeys, TypesNothingWhenOneCharacterCannotBeTyped) {
    struct TCase {
        std::u32string Untypable;
        std::string Keys, Named;
    };
    const TCase cases[] = {
        {U"\u65E5", "alice" + Esc + "tpw\x93\xFA\x96\x7B", Sjis("「日」")},
        {U"z", "alice" + Esc + "tpassz", "\x81\x75z\x81\x76"},
        {U"\uFF71", Esc + "S\xB1", Sjis("「ｱ」")},
    };
    for (const TCase& c : cases) {
        TRecordingDesktop desktop;
        desktop.Untypable = c.Untypable;
        TRecordingSink sink;
        TSendKeys sender(desktop, sink);
        EXPECT_FALSE(sender.SendKeys(c.Keys)) << c.Named;
        EXPECT_TRUE(sender.Refused());
        EXPECT_TRUE(KeyEvents(desktop.Calls).empty()) << desktop.Joined();
        ASSERT_EQ(1u, sink.Texts().size());
        EXPECT_EQ(0u, sink.Texts()[0].find(c.Named)) << SjisToUtf8(sink.Texts()[0]);
        EXPECT_EQ(std::string::npos, sink.Texts()[0].find("pass"));
    }
    // An escape code's byte is a key, not a character: a layout without 't' still types Tab.
    TRecordingDesktop desktop;
    desktop.Untypable = U"t";
    TRecordingSink sink;
    TSendKeys sender(desktop, sink);
    EXPECT_TRUE(sender.SendKeys("a" + Esc + "tb"));
    EXPECT_FALSE(sender.Refused());
}
