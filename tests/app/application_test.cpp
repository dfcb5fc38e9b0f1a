#include "application.h"
#include "beep.h"
#include "files/sjis.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace ravelo {
namespace {

TEST(ErrorReportTest, AnEscapingErrorIsShownAndTheProgramGoesOn) {
    QStringList shown;
    const TErrorReportHook old = SetErrorReportHook([&](const QString& m) { shown << m; });
    const bool r = RunReportingErrors([]() -> bool { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(r);
    EXPECT_TRUE(RunReportingErrors([] { return true; }));
    // A model message in CP932 reaches the user as readable text.
    RunReportingErrors([]() -> bool { throw std::runtime_error(Sjis("データが書込めません!")); });
    RunReportingErrors([]() -> bool { throw 42; });
    SetErrorReportHook(old);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("disk full"));
    EXPECT_EQ(shown[1], QStringLiteral("データが書込めません!"));
    EXPECT_FALSE(shown[2].isEmpty());
}

TEST(BeepTest, TheHookHearsEveryBeep) {
    int beeps = 0;
    const TBeepHook old = SetBeepHook([&] { ++beeps; });
    Beep();
    Beep();
    SetBeepHook(old);
    EXPECT_EQ(beeps, 2);
}

} // namespace
} // namespace ravelo
