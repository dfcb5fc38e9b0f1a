#include "files/sjis.h"
#include "shell/application.h"
#include "shell/beep.h"
#include "shell/messageboxsink.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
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

TEST(ErrorReportTest, AnErrorWhileAReportIsOpenGoesToStandardErrorNotASecondBox) {
    int boxes = 0;
    const TErrorReportHook old = SetErrorReportHook([&](const QString&) {
        ++boxes;
        // The open box handles events; a paint handler throws again meanwhile.
        RunReportingErrors([]() -> bool { throw std::runtime_error("paint failed"); });
    });
    testing::internal::CaptureStderr();
    RunReportingErrors([]() -> bool { throw std::runtime_error("first"); });
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(logged.find("paint failed"), std::string::npos) << logged;
    RunReportingErrors([]() -> bool { throw std::runtime_error("later"); });
    EXPECT_EQ(boxes, 2) << "once the box is closed, the next error gets its own";
    SetErrorReportHook(old);
}

TEST(BeepTest, TheHookHearsEveryBeep) {
    int beeps = 0;
    const TBeepHook old = SetBeepHook([&] { ++beeps; });
    Beep();
    Beep();
    SetBeepHook(old);
    EXPECT_EQ(beeps, 2);
}

TEST(MessageBoxSinkTest, ModelMessagesAppearInBoxesWithTheApplicationTitle) {
    SetApplicationTitle(QStringLiteral("Ravelo 9×9"));
    const struct {
        TMessageKind Kind;
        QMessageBox::Icon Icon;
    } kinds[] = {{TMessageKind::Plain, QMessageBox::NoIcon},
                 {TMessageKind::Warning, QMessageBox::Warning},
                 {TMessageKind::Error, QMessageBox::Critical}};
    for (const auto& k : kinds) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Question;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        TMessageBoxSink sink;
        sink.ShowMessage(k.Kind, Sjis("データが読込めません!\n/tmp/x.npm"));
        EXPECT_EQ(title, QStringLiteral("Ravelo 9×9"));
        EXPECT_EQ(text, QStringLiteral("データが読込めません!\n/tmp/x.npm"));
        EXPECT_EQ(icon, k.Icon);
    }
}

} // namespace
} // namespace ravelo
