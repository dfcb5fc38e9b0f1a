#include "books/loginassist.h"

#include "files/sjis.h"
#include "recordingsink.h"
#include "solving/screencapture.h"
#include "typingcheck.h"
#include "x11desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ravelo;

namespace {

// The other program: a window with a name and a password field (tests/helpers/keytarget.cpp).
class TKeyTarget {
public:
    explicit TKeyTarget(const QStringList& args = {}) {
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(RAVELO_BIN_DIR "/ravelo-keytarget", args);
    }
    ~TKeyTarget() {
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(5000)) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    // The next line it says, without its line end; empty after 10 s of silence.
    QByteArray Line() {
        QElapsedTimer clock;
        clock.start();
        while (!FProcess.canReadLine() && clock.elapsed() < 10000) FProcess.waitForReadyRead(100);
        return FProcess.readLine().trimmed();
    }
    QByteArray Ask(const QByteArray& command) {
        FProcess.write(command + "\n");
        FProcess.waitForBytesWritten();
        return Line();
    }

private:
    QProcess FProcess;
};

} // namespace

TEST(LoginTyping, NameTabAndPasswordArriveWholeTwentyTimesInARow) {
    const bool manager = HasWindowManager();
    RecordProperty("window_manager", manager ? "jwm" : "none");
    MovePointerAway();

    TKeyTarget target;
    ASSERT_TRUE(target.Line().startsWith("ready ")) << "the target window did not come up";
    QWidget own;
    own.setWindowTitle("ravelo");
    own.setGeometry(400, 40, 300, 200);
    own.show();

    const std::string name = "Ravelo_u01";
    const std::string password = MakeTestPassword();
    const QByteArray want = "fields " + QByteArray::fromStdString(name).toHex() + " " +
                            QByteArray::fromStdString(password).toHex();
    int retries = 0;
    for (int run = 1; run <= 20; ++run) {
        ASSERT_EQ("cleared", target.Ask("clear")) << "run " << run;
        ASSERT_TRUE(Activate(own)) << "run " << run << ": our window did not become active";
        TRecordingSink sink;
        TLoginResult result = LoginAssist(Utf8ToSjis(name), Utf8ToSjis(password), own, sink);
        if (result == TLoginResult::WindowNotFound) {
            // A window manager busy elsewhere may not hand over the focus within the bound;
            // the command then types nothing, and the user clicks again.
            ASSERT_EQ("fields", target.Ask("report")) << "run " << run << ": typed regardless";
            ++retries;
            ASSERT_TRUE(Activate(own)) << "run " << run;
            result = LoginAssist(Utf8ToSjis(name), Utf8ToSjis(password), own, sink);
        }
        ASSERT_EQ(TLoginResult::Typed, result)
            << "run " << run << (sink.Messages.empty() ? "" : ": " + sink.Messages[0].second);
        // The last keys may still be on their way on a loaded machine; a lost or repeated
        // character never comes right by waiting.
        QByteArray got = target.Ask("report");
        QElapsedTimer settle;
        settle.start();
        while (got != want && settle.elapsed() < 2000) {
            QThread::msleep(50);
            got = target.Ask("report");
        }
        ASSERT_EQ("", Mismatch(got.toStdString(), want.toStdString()))
            << "run " << run << " with " << (manager ? "a window manager" : "no window manager")
            << " (fields as hex: name first, then the password)";
    }
    EXPECT_FALSE(SelectionsHold(password));
    EXPECT_LE(retries, 2) << "the focus was handed over late again and again";
    RecordProperty("retries", retries);
}

// A window that comes up by itself and takes the focus in the middle of a login: early in the
// name, just before the Tab, early in the password, just before the characters that need a
// borrowed keycode, and within the pause that lets the target read such a keycode's mapping
// (which must not lie between the focus check and the key).
TEST(LoginTyping, AWindowThatTakesTheFocusGetsNoneOfIt) {
    const bool manager = HasWindowManager();
    MovePointerAway();
    const std::string name = "Ravelo_u01";
    const std::string password = MakeTestPassword();
    struct TMoment {
        int Characters, DelayMs;
    };
    for (const TMoment& m :
         {TMoment{3, 0}, TMoment{10, 0}, TMoment{13, 0}, TMoment{18, 0}, TMoment{18, 30}}) {
        const std::string when = "taken " + std::to_string(m.DelayMs) + " ms after " +
                                 std::to_string(m.Characters) + " characters with" +
                                 (manager ? "" : "out") + " a window manager";
        TKeyTarget target(
            {"--taker-after", QString::number(m.Characters), QString::number(m.DelayMs)});
        ASSERT_TRUE(target.Line().startsWith("ready ")) << "the target window did not come up";
        // Shown after the target: a window of ours that asks for the focus with an older time
        // than the target's own request would not get it without a manager.
        QWidget own;
        own.setWindowTitle("ravelo");
        own.setGeometry(400, 40, 300, 200);
        own.show();
        ASSERT_TRUE(Activate(own)) << when;
        TRecordingSink sink;
        TLoginResult result = LoginAssist(Utf8ToSjis(name), Utf8ToSjis(password), own, sink);
        if (result == TLoginResult::WindowNotFound) { // the manager was late: click again
            ASSERT_TRUE(Activate(own)) << when;
            sink.Messages.clear();
            result = LoginAssist(Utf8ToSjis(name), Utf8ToSjis(password), own, sink);
        }
        EXPECT_EQ(TLoginResult::FocusTaken, result) << when;
        EXPECT_EQ(std::vector<std::string>{Sjis(
                      "別のウィンドウがフォーカスを取ったため、入力を中止しました。")},
                  sink.Texts())
            << when;

        QThread::msleep(300); // for keys still on their way
        const QList<QByteArray> fields = target.Ask("report").split(' '); // an empty last one
        ASSERT_EQ("fields", fields[0]) << when;                           // is trimmed away
        const std::string gotName = QByteArray::fromHex(fields.value(1)).toStdString();
        const std::string gotPassword = QByteArray::fromHex(fields.value(2)).toStdString();
        const QByteArray taken = QByteArray::fromHex(target.Ask("taken").mid(6));
        EXPECT_EQ(0, taken.size()) << when << ": it got bytes of the login";
        const bool inName = gotPassword.empty() && name.starts_with(gotName);
        const bool inPassword = gotName == name && password.starts_with(gotPassword);
        EXPECT_TRUE(inName || inPassword)
            << when << ": the login window holds other than a beginning of the login (name "
            << gotName.size() << " bytes, password " << gotPassword.size() << " bytes)";
        EXPECT_GE(QString::fromStdString(gotName + gotPassword).size(), m.Characters) << when;
    }
}

// 画面から読取 takes the window the login would type into, as it looks without Ravelo's
// windows over it, and gives Ravelo's windows back.
TEST(ScreenCapture, TheWindowBelowIsTakenUncoveredAndOursComeBack) {
    MovePointerAway();
    QWidget own;
    own.setWindowTitle("ravelo");
    own.setAutoFillBackground(true);
    own.setPalette(QPalette(QColor(255, 0, 0)));
    auto& field = *new QLineEdit(&own);
    field.move(10, 10);
    field.setFocus();
    {
        TKeyTarget target;
        const QByteArray ready = target.Line();
        ASSERT_TRUE(ready.startsWith("ready ")) << "the target window did not come up";
        std::string whyNot;
        const std::unique_ptr<TDesktop> desktop = OpenX11Desktop(whyNot);
        ASSERT_TRUE(desktop) << whyNot;
        const auto rect = desktop->WindowRect(ready.mid(6).toULongLong());
        ASSERT_TRUE(rect);
        // Over the target's middle, so that only a capture without it sees the target whole.
        own.setGeometry(rect->X + rect->Width / 4, rect->Y + rect->Height / 4, rect->Width / 2,
                        rect->Height / 2);
        own.show();
        ASSERT_TRUE(Activate(own));

        const TScreenShot shot = CaptureWindowBelow(own);
        ASSERT_TRUE(shot.Error.isEmpty()) << shot.Error.toStdString();
        EXPECT_EQ(shot.Image.size(), QSize(rect->Width, rect->Height));
        const QImage rgb = shot.Image.convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) red += rgb.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, 0) << "our window was hidden for the picture";
        EXPECT_TRUE(own.isVisible()) << "and shown again";
        // Without a window manager Qt does not take itself for active again until a click.
        if (HasWindowManager()) {
            EXPECT_TRUE(Activate(own));
            EXPECT_EQ(QApplication::focusWidget(), &field) << "with the keys where they went";
        }
    }
    const TScreenShot none = CaptureWindowBelow(own);
    EXPECT_TRUE(none.Image.isNull());
    EXPECT_TRUE(none.Error.contains(QStringLiteral("すぐ下に読み取るウィンドウがありません")))
        << none.Error.toStdString();
}
