// The login button in a Wayland session, as a user uses it: a Wayland-native Chromium shows a
// login page, Ravelo's window comes up on top of it, the site is chosen and the button pressed.
// Ravelo hides its window, the compositor gives the focus back to the browser and the keys go
// there through the desktop's own channel. What reaches the page is read from its title through
// the browser's debugging port. The compositor is named by RAVELO_TEST_DESKTOP.
#include "chromiumlogin.h"
#include "dialogrecorder.h"
#include "e2eprogram.h"
#include "files/initparam.h"
#include "frame/mainform.h"
#include "logincatalogue.h"
#include "puzzlecorpus.h"
#include "shell/datapaths.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace ravelo {
namespace {

constexpr const char* UserName = LoginUserName;

QString Desktop() {
    return qEnvironmentVariable("RAVELO_TEST_DESKTOP");
}

class WaylandLogin : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        ASSERT_TRUE(Dir.isValid());
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
        Settings.LastSiteIndex = -1;
    }
    void TearDown() override {
        Form.reset();
        if (!Approver.waitForFinished(5000)) Approver.kill();
    }

    void PrepareCatalogue(const std::string& password) {
        ASSERT_NO_FATAL_FAILURE(PrepareLoginCatalogue(Paths, password));
    }

    // Ravelo on top of the browser, the second site chosen from the list with Down keys.
    void StartRaveloAndChooseSite() {
        Form = std::make_unique<TMainForm>(Settings, Paths, nullptr, &Recorder);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        ASSERT_TRUE(ProcessUntil([&] { return QGuiApplication::focusWindow() != nullptr; }))
            << "the compositor gave Ravelo no focus";
        auto* sites = Form->findChild<QComboBox*>(QStringLiteral("SiteList"));
        ASSERT_NE(sites, nullptr);
        ASSERT_EQ(sites->count(), 2);
        sites->setFocus();
        QTest::keyClick(sites, Qt::Key_Down);
        QTest::keyClick(sites, Qt::Key_Down);
        ASSERT_EQ(sites->currentText(), QStringLiteral("Puzzles"));
    }

    // Presses the login button; true once Ravelo's window is back. GNOME asks the user each
    // time; the test answers its dialog as a user would, once it is up.
    bool PressLogin(bool consent = true) {
        auto* button = Form->findChild<QAbstractButton*>(QStringLiteral("LoginBtn"));
        if (!button || !button->isEnabled()) return false;
        if (Desktop() == "mutter") {
            Approver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            Approver.start(RAVELO_WAYLAND_DIR "/approve_consent.py",
                           consent ? QStringList() : QStringList{"--decline"});
            if (!Approver.waitForStarted() || !Approver.waitForReadyRead(20000)) return false;
        }
        button->click();
        return Form->isVisible();
    }

    QTemporaryDir Dir;
    TDataPaths Paths;
    TInitParam Settings;
    TDialogRecorder Recorder;
    QProcess Approver;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(WaylandLogin, TheButtonTypesNameAndPasswordIntoTheBrowserUnsubmitted) {
    // Every printable ASCII character: a route that puts one on a key the browser ignores
    // loses it.
    std::string password = "Pw-" + MakeTestPassword().substr(0, 8);
    for (char c = '!'; c <= '~'; ++c) password += c;
    ASSERT_NO_FATAL_FAILURE(PrepareCatalogue(password));
    TChromiumLogin browser(TChromiumLogin::TDisplay::Wayland);
    ASSERT_TRUE(browser.WaitReady()) << "the browser did not show the login page";
    ASSERT_NO_FATAL_FAILURE(StartRaveloAndChooseSite());

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(PressLogin()) << "Ravelo's window did not come back";
    std::optional<TChromiumLogin::TFields> fields;
    ProcessUntil([&] {
        fields = browser.Read();
        return fields && fields->Name == UserName && fields->Password == password;
    });
    ASSERT_TRUE(fields.has_value()) << "the title shows no fields";
    EXPECT_EQ("", Mismatch(fields->Name, UserName)) << "the name field";
    EXPECT_EQ("", Mismatch(fields->Password, password)) << "the password field";
    EXPECT_FALSE(fields->Submitted);
    std::printf("%s: one login from the press to the filled form: %lld ms\n", qPrintable(Desktop()),
                static_cast<long long>(clock.elapsed()));
    for (const auto& [kind, text] : Recorder.Messages)
        EXPECT_EQ(kind, TMessageKind::Plain) << text.toStdString(); // the consent note only
    browser.Stop();
    EXPECT_FALSE(browser.ProfileHolds(password)) << "the browser wrote the password to disk";
}

// A compositor's virtual keyboard brings its own keymap, so "日本" arrives; the portal types
// only what the current layout has, so there nothing at all is typed and the message names the
// character.
TEST_F(WaylandLogin, APasswordOutsideTheLayoutIsTypedWholeOrNotAtAll) {
    const std::string password = "pw-日本-x";
    ASSERT_NO_FATAL_FAILURE(PrepareCatalogue(password));
    TChromiumLogin browser(TChromiumLogin::TDisplay::Wayland);
    ASSERT_TRUE(browser.WaitReady()) << "the browser did not show the login page";
    ASSERT_NO_FATAL_FAILURE(StartRaveloAndChooseSite());
    ASSERT_TRUE(PressLogin());

    std::optional<TChromiumLogin::TFields> fields;
    if (Desktop() == "sway") {
        ProcessUntil([&] {
            fields = browser.Read();
            return fields && fields->Name == UserName && fields->Password == password;
        });
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ("", Mismatch(fields->Password, password)) << "the password field";
        return;
    }
    ProcessUntil([] { return false; }, 1500); // keys, were any sent, would have arrived
    fields = browser.Read();
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ("", fields->Name);
    EXPECT_EQ("", fields->Password);
    const QStringList texts = Recorder.Texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("「日」"))) << texts.back().toStdString();
    EXPECT_FALSE(texts.back().contains(QStringLiteral("pw-"))) << "the message shows the password";
}

// Declining the desktop's dialog types nothing, and the message says so.
TEST_F(WaylandLogin, DecliningTheDesktopsConsentTypesNothing) {
    if (Desktop() != "mutter") GTEST_SKIP() << "only GNOME asks";
    ASSERT_NO_FATAL_FAILURE(PrepareCatalogue("secret-pw"));
    TChromiumLogin browser(TChromiumLogin::TDisplay::Wayland);
    ASSERT_TRUE(browser.WaitReady()) << "the browser did not show the login page";
    ASSERT_NO_FATAL_FAILURE(StartRaveloAndChooseSite());
    ASSERT_TRUE(PressLogin(false));
    ProcessUntil([] { return false; }, 1500);
    const auto fields = browser.Read();
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ("", fields->Name);
    EXPECT_EQ("", fields->Password);
    ASSERT_FALSE(Recorder.Texts().isEmpty());
    EXPECT_EQ(Recorder.Texts().back(),
              QStringLiteral("このデスクトップでは他のウィンドウへのキー入力を使えません"
                             "（デスクトップでキーボード入力が許可されませんでした）。"));
}

// The window's place is the compositor's on Wayland: the place saved on X11 is kept.
TEST_F(WaylandLogin, TheSavedWindowPlaceOutlivesAWaylandSession) {
    {
        TInitParam saved; // as an X11 session left the settings file
        saved.Load(QFile::encodeName(Paths.SettingsFile).toStdString());
        saved.WindowRect = {123, 45, 123 + 700, 45 + 500};
        ASSERT_TRUE(saved.Save());
    }
    Form = std::make_unique<TMainForm>(Settings, Paths, nullptr, &Recorder);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->close();
    Form.reset();
    EXPECT_EQ(Settings.WindowRect.Left, 123);
    EXPECT_EQ(Settings.WindowRect.Top, 45);
}

} // namespace
} // namespace ravelo

namespace ravelo {
namespace {

// The program as a user starts it in a Wayland session, with no X display to fall back on:
// a Wayland client that paints its window.
TEST(WaylandProgram, StartsAsAWaylandClient) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(RAVELO_BIN_DIR "/ravelo", dir.path() + "/ravelo"));
    // As a session starts it: nothing names the platform.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    TProgram program(dir.path());
    qputenv("QT_QPA_PLATFORM", platform);
    EXPECT_FALSE(program.WaitFor(QStringLiteral("first-paint")).isEmpty()) << program.Log();
}

// The clipboard between Ravelo and another Wayland client, both ways: a puzzle copied by
// wl-copy comes in with Ctrl+V, and Ctrl+C gives wl-paste the board.
TEST_F(WaylandLogin, TheClipboardCarriesPuzzlesToAndFromOtherPrograms) {
    if (Desktop() == "mutter")
        GTEST_SKIP() << "headless mutter's seat has no keyboard, and a clipboard owner needs one";
    const QString puzzle = QString::fromStdString(CorpusLine("easy.txt", 0));
    ASSERT_EQ(puzzle.size(), 81);
    Form = std::make_unique<TMainForm>(Settings, Paths, nullptr, &Recorder);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    ASSERT_TRUE(ProcessUntil([&] { return QGuiApplication::focusWindow() != nullptr; }));
    QWidget* grid = Form->findChild<QWidget*>(QStringLiteral("NumGrid"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus();

    QProcess copy;
    copy.start("wl-copy", {puzzle});
    ASSERT_TRUE(copy.waitForFinished(10000));
    ASSERT_TRUE(ProcessUntil([] { return QGuiApplication::clipboard()->text().size() == 81; }))
        << "the other program's text did not reach Ravelo";
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(Recorder.Texts().isEmpty()) << Recorder.Texts().join('|').toStdString();

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QString pasted;
    ProcessUntil([&] {
        QProcess paste;
        paste.start("wl-paste", {"--no-newline"});
        if (!paste.waitForFinished(5000)) return false;
        pasted = QString::fromUtf8(paste.readAllStandardOutput());
        return !pasted.isEmpty();
    });
    EXPECT_EQ(pasted, puzzle) << "Ctrl+C after Ctrl+V gives the puzzle back";
}

} // namespace
} // namespace ravelo
