// The login button of the main window, used as a user uses it: Chromium shows a login page,
// Ravelo's window comes up on top of it with its catalogue read from its data folder and the
// site's password from the desktop's keyring, the site is chosen with key presses and the
// button is clicked with the real pointer (XTest). What reaches the page is read from the
// browser's window title.
#include "chromiumlogin.h"
#include "files/initparam.h"
#include "files/sjis.h"
#include "frame/mainform.h"
#include "logincatalogue.h"
#include "shell/datapaths.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace ravelo {
namespace {

constexpr const char* UserName = LoginUserName; // ten characters, as the password has twelve

// A small X tool run to its end; true when it succeeded.
bool RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class BrowserLogin : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
        Settings.LastSiteIndex = -1; // no site chosen at start: the test chooses it
        MovePointerAway();
    }
    void TearDown() override { Form.reset(); }

    void PrepareCatalogue() { ASSERT_NO_FATAL_FAILURE(PrepareLoginCatalogue(Paths, Password)); }

    void StartRavelo() {
        Form = std::make_unique<TMainForm>(Settings, Paths);
        Form->move(260, 120);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        ASSERT_TRUE(Activate(*Form));
    }

    // The second site of the list, with two Down keys on the focused site list.
    void ChooseSecondSite() {
        auto* sites = Form->findChild<QComboBox*>(QStringLiteral("SiteList"));
        ASSERT_NE(sites, nullptr);
        ASSERT_EQ(sites->count(), 2);
        sites->setFocus();
        ASSERT_TRUE(ProcessUntil([&] { return sites->hasFocus(); }));
        ASSERT_TRUE(RunTool("xdotool", {"key", "--delay", "50", "Down", "Down"}));
        ASSERT_TRUE(ProcessUntil([&] { return sites->currentIndex() == 1; }))
            << "the keys did not choose the site";
        EXPECT_EQ(sites->currentText(), QStringLiteral("Puzzles"));
    }

    QWidget* LoginBtn() const { return Form->findChild<QWidget*>(QStringLiteral("LoginBtn")); }

    // A press and release of the real pointer in the button's middle; the program handles it
    // the next time it processes its events.
    bool ClickLoginButton() {
        QWidget* button = LoginBtn();
        if (!button || !button->isEnabled()) return false;
        const QPoint at = button->mapToGlobal(button->rect().center());
        return RunTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                   "click", "1"});
    }

    QTemporaryDir Dir;
    TDataPaths Paths;
    TInitParam Settings;
    std::unique_ptr<TMainForm> Form;
    const std::string Password = MakeTestPassword();
};

TEST_F(BrowserLogin, TheButtonTypesTheChosenSitesLoginIntoTheBrowserUnsubmitted) {
    ASSERT_NO_FATAL_FAILURE(PrepareCatalogue());
    TChromiumLogin browser;
    ASSERT_TRUE(browser.WaitReady()) << "the browser did not show the login page";
    ASSERT_NO_FATAL_FAILURE(StartRavelo());
    ASSERT_NO_FATAL_FAILURE(ChooseSecondSite());
    ASSERT_TRUE(LoginBtn()->isEnabled()) << "the site's password did not come from the keyring";

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(ClickLoginButton());
    std::optional<TChromiumLogin::TFields> fields;
    // The handler runs inside the processing; the page may still be working through the last
    // keys after it returned.
    ProcessUntil([&] {
        fields = browser.Read();
        return fields && fields->Name == UserName && fields->Password == Password;
    });
    const qint64 took = clock.elapsed();
    ASSERT_TRUE(fields.has_value()) << "the title shows no fields";
    // Compared without printing: a lost Tab would put password characters into the name.
    EXPECT_EQ("", Mismatch(fields->Name, UserName)) << "the name field";
    EXPECT_EQ("", Mismatch(fields->Password, Password)) << "the password field";
    EXPECT_FALSE(fields->Submitted);
    std::printf("one login from the click to the filled form: %lld ms\n",
                static_cast<long long>(took));
    RecordProperty("login_ms", static_cast<int>(took));

    EXPECT_FALSE(SelectionsHold(Password)) << "the password is on the clipboard";
    const std::vector<std::string> forms{Password, Utf8ToSjis(Password)};
    EXPECT_FALSE(FolderHolds(Dir.path().toStdString(), forms)) << "in Ravelo's data folder";
    const QString keyrings = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/keyrings");
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        EXPECT_FALSE(FolderHolds(keyrings.toStdString(), forms)) << "the keyring keeps it in clear";
    }
    browser.Stop();
    EXPECT_FALSE(browser.ProfileHolds(Password)) << "the browser wrote the password to disk";
}

TEST_F(BrowserLogin, TheButtonWithNoOtherWindowSaysWindowNotFound) {
    ASSERT_NO_FATAL_FAILURE(PrepareCatalogue());
    ASSERT_NO_FATAL_FAILURE(StartRavelo());
    ASSERT_NO_FATAL_FAILURE(ChooseSecondSite());

    QStringList boxes;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        boxes << box->text();
        box->accept();
    });
    answer.start();
    ASSERT_TRUE(ClickLoginButton());
    ProcessUntil([&] { return !boxes.isEmpty() && !QApplication::activeModalWidget(); });
    ProcessUntil([] { return false; }, 300); // a second box would show by now
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Window Not Found!")});
}

} // namespace
} // namespace ravelo
