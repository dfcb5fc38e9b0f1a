#include "loginassist.h"

#include "chromiumlogin.h"
#include "files/sjis.h"
#include "recordingsink.h"

#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

using namespace ravelo;

TEST(BrowserLogin, NameAndPasswordArriveInTheLoginFormUnsubmitted) {
    MovePointerAway();
    TChromiumLogin browser;
    ASSERT_TRUE(browser.WaitReady()) << "the browser did not show the login page";
    QWidget own;
    own.setWindowTitle("ravelo");
    own.setGeometry(600, 100, 300, 200);
    own.show();
    ASSERT_TRUE(Activate(own));

    const std::string name = "Ravelo_u01"; // ten characters, as the password has twelve
    const std::string password = MakeTestPassword();
    TRecordingSink sink;
    QElapsedTimer clock;
    clock.start();
    const TLoginResult result = LoginAssist(Utf8ToSjis(name), Utf8ToSjis(password), own, sink);
    const qint64 took = clock.elapsed();
    ASSERT_EQ(TLoginResult::Typed, result)
        << (sink.Messages.empty() ? "" : sink.Messages[0].second);
    std::printf("login of a 10-character name and a 12-character password: %lld ms\n",
                static_cast<long long>(took));
    RecordProperty("login_ms", static_cast<int>(took));

    // The page may still be working through the last keys.
    std::optional<TChromiumLogin::TFields> fields;
    QElapsedTimer settle;
    settle.start();
    do {
        fields = browser.Read();
        if (fields && fields->Name == name && fields->Password == password) break;
        QThread::msleep(50);
    } while (settle.elapsed() < 5000);
    ASSERT_TRUE(fields.has_value()) << "the title shows no fields";
    // Compared without printing: a lost Tab would put password characters into the name.
    EXPECT_EQ("", Mismatch(fields->Name, name)) << "the name field";
    EXPECT_EQ("", Mismatch(fields->Password, password)) << "the password field";
    EXPECT_FALSE(fields->Submitted);

    EXPECT_FALSE(SelectionsHold(password));
    browser.Stop();
    EXPECT_FALSE(browser.ProfileHolds(password)) << "the browser wrote the password to disk";
}
