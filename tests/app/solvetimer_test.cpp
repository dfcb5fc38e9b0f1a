#include "solving/solvetimer.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

using TState = TSolveTimer::TState;

class SolveTimerTest : public testing::Test {
protected:
    // Not zero: the time is measured from the start, not from the clock's origin.
    int64_t Now = 5'000'000;
    TSolveTimer Timer{[this] { return Now; }};
};

TEST_F(SolveTimerTest, RunsFromTheFirstDigitUntilSolvedByHandAndThenStays) {
    Now += 7000;
    EXPECT_EQ(Timer.State(), TState::Idle);
    EXPECT_EQ(Timer.ElapsedMs(), 0) << "waiting, the time does not move";

    Timer.DigitTyped();
    Now += 61'500;
    Timer.DigitTyped();
    EXPECT_EQ(Timer.ElapsedMs(), 61'500) << "later digits do not start it again";
    EXPECT_EQ(SolveTimerText(Timer), QStringLiteral("1:01"));

    Timer.BoardSolved(true);
    Now += 10'000;
    EXPECT_EQ(Timer.State(), TState::Finished);
    EXPECT_EQ(SolveTimerText(Timer), QStringLiteral("解けました 1:01"));
    EXPECT_EQ(SolveTimerShortText(Timer), QStringLiteral("済 1:01"));

    // Undo and typing on after the end, or help asked then, leave the finished time alone.
    Timer.DigitTyped();
    Timer.MarkAssisted();
    Timer.BoardSolved(false);
    EXPECT_EQ(Timer.State(), TState::Finished);
    EXPECT_FALSE(Timer.Assisted());
    EXPECT_EQ(Timer.ElapsedMs(), 61'500);

    Timer.Start();
    EXPECT_EQ(Timer.State(), TState::Running);
    EXPECT_EQ(Timer.ElapsedMs(), 0);
    Timer.Reset();
    Now += 1000;
    EXPECT_EQ(Timer.State(), TState::Idle);
    EXPECT_EQ(Timer.ElapsedMs(), 0);
}

TEST_F(SolveTimerTest, StandsStillWhilePaused) {
    Timer.Start();
    Now += 1000;
    Timer.SetPaused(true);
    Now += 60'000;
    Timer.SetPaused(true);
    EXPECT_EQ(Timer.ElapsedMs(), 1000);
    EXPECT_FALSE(Timer.Ticking());
    Timer.SetPaused(false);
    Now += 500;
    EXPECT_EQ(Timer.ElapsedMs(), 1500);

    // Started while away, it counts from the return.
    Timer.SetPaused(true);
    Timer.Start();
    Now += 9000;
    EXPECT_EQ(Timer.ElapsedMs(), 0);
    Timer.SetPaused(false);
    Now += 2000;

    // Solved while away (the analysis run in the background, say): the time so far stays.
    Timer.SetPaused(true);
    Now += 4000;
    Timer.BoardSolved(false);
    Timer.SetPaused(false);
    Now += 4000;
    EXPECT_EQ(Timer.ElapsedMs(), 2000);
}

TEST_F(SolveTimerTest, HelpMarksTheTimeAssisted) {
    const struct {
        const char* what;
        std::function<void(TSolveTimer&)> solve;
    } cases[] = {
        {"solved by the analysis run", [](TSolveTimer& t) { t.BoardSolved(false); }},
        {"a hint, then the user's last digit",
         [](TSolveTimer& t) {
             t.MarkAssisted();
             t.BoardSolved(true);
         }},
    };
    for (const auto& c : cases) {
        Timer.MarkAssisted();
        Timer.Start();
        EXPECT_FALSE(Timer.Assisted()) << c.what << ": a new puzzle starts without help";
        Now += 754'000;
        c.solve(Timer);
        EXPECT_EQ(Timer.State(), TState::Finished) << c.what;
        EXPECT_TRUE(Timer.Assisted()) << c.what;
        EXPECT_EQ(SolveTimerText(Timer), QStringLiteral("12:34 (補助あり)")) << c.what;
        EXPECT_EQ(SolveTimerShortText(Timer), QStringLiteral("補 12:34")) << c.what;
        Timer.Reset();
    }
    Timer.Start();
    Now += 3'723'000;
    Timer.BoardSolved(false);
    EXPECT_EQ(SolveTimerShortText(Timer), QStringLiteral("1:02:03")) << "no room for the mark";
    EXPECT_EQ(SolveTimerText(Timer), QStringLiteral("1:02:03 (補助あり)"));
    Timer.Reset();
    Timer.MarkAssisted();
    Timer.DigitTyped();
    EXPECT_FALSE(Timer.Assisted()) << "help before the start does not count";
}

TEST(SolveTimeFormat, MinutesUnderAnHourThenHours) {
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {-5, "0:00"},           {0, "0:00"},
        {999, "0:00"},          {59'999, "0:59"},
        {60'000, "1:00"},       {754'000, "12:34"},
        {3'599'999, "59:59"},   {3'600'000, "1:00:00"},
        {3'723'000, "1:02:03"}, {360'000'000, "100:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatSolveTime(c.ms), QString::fromUtf8(c.text)) << c.ms;
}

TEST(SolveTimerLabel, WakesOnlyWhileTheTimeMovesAndIsShown) {
    int64_t now = 0;
    TSolveTimerLabel label;
    label.SetClock([&now] { return now; });
    auto* tick = label.findChild<QTimer*>(QStringLiteral("SolveTimerTick"));
    ASSERT_NE(tick, nullptr);
    EXPECT_FALSE(tick->isActive()) << "waiting";
    EXPECT_EQ(label.text(), QStringLiteral("0:00"));

    label.Start();
    EXPECT_TRUE(tick->isActive());
    now = 1400;
    QMetaObject::invokeMethod(tick, "timeout");
    EXPECT_EQ(label.text(), QStringLiteral("0:01"));
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(tick->interval(), 600) << "the next wake-up is when the second turns";

    label.SetPaused(true);
    EXPECT_FALSE(tick->isActive()) << "paused";
    label.SetPaused(false);
    EXPECT_TRUE(tick->isActive());
    label.hide();
    EXPECT_FALSE(tick->isActive()) << "hidden";
    label.show();
    EXPECT_TRUE(tick->isActive());

    now = 83'000;
    label.BoardSolved(true);
    EXPECT_FALSE(tick->isActive()) << "finished";
    EXPECT_EQ(label.text(), QStringLiteral("済 1:23"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("解けました 1:23"));
}

} // namespace
} // namespace ravelo
