// The login's desktop in a Wayland session over a route that notes its keys: the window model
// (ours, then whatever the compositor focused once ours were hidden) and the typing rules of
// the key sender on top of it. The real routes are typed through in the compositor tests.
#include "files/sjis.h"
#include "keys/sendkeys.h"
#include "recordingsink.h"
#include "waylandkeys.h"

#include <gtest/gtest.h>
#include <set>

using namespace ravelo;

namespace {

struct TKeyLog {
    std::vector<std::pair<TKeySym, bool>> Keys;
    std::set<TKeySym> Lacking;
    int Ended = 0;
};

class TNotedKeys : public TWaylandKeys {
public:
    explicit TNotedKeys(TKeyLog& log) : FLog(log) {}
    bool CanType(TKeySym sym) override { return !FLog.Lacking.count(sym); }
    void Key(TKeySym sym, bool down) override { FLog.Keys.emplace_back(sym, down); }
    void End() override { ++FLog.Ended; }

private:
    TKeyLog& FLog;
};

constexpr TKeySym Tab = 0xFF09;

struct TRun {
    TKeyLog Log;
    TRecordingSink Sink;
    bool OwnFocused = false;
    int FocusBackAfterKeys = -1; // a window of ours takes the focus again after so many keys

    // Finds the target below our window and types the string; the sender's result.
    bool Type(const std::string& keys, bool* found = nullptr) {
        auto desktop = MakeWaylandDesktop(std::make_unique<TNotedKeys>(Log), [this] {
            if (FocusBackAfterKeys >= 0 && int(Log.Keys.size()) >= FocusBackAfterKeys)
                OwnFocused = true;
            return OwnFocused;
        });
        TSendKeys sender(*desktop, Sink);
        sender.LongDelay = sender.ShortDelay = std::chrono::milliseconds(0);
        const bool target = sender.FindTarget(WaylandOwnWindow);
        if (found) *found = target;
        return target && sender.SendKeys(keys);
    }
};

} // namespace

TEST(WaylandDesktop, TypesNameTabAndPasswordAsKeysymsIntoTheFocusedWindow) {
    TRun run;
    ASSERT_TRUE(run.Type("aB\xFFt\x93\xFA"));
    const std::vector<std::pair<TKeySym, bool>> want{
        {'a', true}, {'a', false}, {'B', true},        {'B', false},
        {Tab, true}, {Tab, false}, {0x010065E5, true}, {0x010065E5, false}};
    EXPECT_EQ(want, run.Log.Keys);
    EXPECT_EQ(1, run.Log.Ended);
    EXPECT_TRUE(run.Sink.Texts().empty());
}

TEST(WaylandDesktop, StopsWhenAWindowOfOursHasTheFocus) {
    // Still ours after hiding: there is nothing to type into.
    TRun still;
    still.OwnFocused = true;
    bool found = true;
    EXPECT_FALSE(still.Type("abc", &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(still.Log.Keys.empty());
    EXPECT_EQ(std::vector<std::string>{"Window Not Found!"}, still.Sink.Texts());

    // Back to ours while typing: not one key more, the held ones let up.
    TRun back;
    back.FocusBackAfterKeys = 3; // 'a' down and up, Ctrl down for Ctrl+C
    EXPECT_FALSE(back.Type("a\xFF"
                           "czz"));
    ASSERT_GE(back.Log.Keys.size(), 3u);
    for (std::size_t i = 3; i < back.Log.Keys.size(); ++i)
        EXPECT_FALSE(back.Log.Keys[i].second) << "a key went down after the focus came back";
    EXPECT_EQ(1, back.Log.Ended);
    EXPECT_EQ(std::vector<std::string>{Sjis(
                  "別のウィンドウがフォーカスを取ったため、入力を中止しました。")},
              back.Sink.Texts());
}

TEST(WaylandDesktop, TypesNothingWhenTheRouteLacksACharacter) {
    TRun run;
    run.Log.Lacking = {0x010065E5};
    EXPECT_FALSE(run.Type("user\xFFtpw\x93\xFA"));
    EXPECT_TRUE(run.Log.Keys.empty());
    ASSERT_EQ(1u, run.Sink.Texts().size());
    EXPECT_EQ(0u, run.Sink.Texts()[0].find(Sjis("「日」")));
}
