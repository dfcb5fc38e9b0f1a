#include "aboutdialog.h"
#include "bevellabel.h"
#include "fontbridge.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

// Stands in for the desktop's default handlers.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened.append(url); }
};

TVersionInfo SampleVersion() {
    TVersionInfo v;
    v.CompanyName = "Ravelo developers";
    v.FileDescription = "ナンプレ解析プログラム";
    v.FileVersion = "1.2.3.4";
    v.InternalName = "ravelo";
    v.LegalCopyright = "Copyright (C) 2026 Ravelo developers";
    v.OriginalFilename = "ravelo";
    v.ProductName = "Ravelo 9×9";
    v.ProductVersion = "1.2.3.4";
    v.Comments = "一行目\\n二行目";
    return v;
}

TEST(AboutHelpers, VersionLineEndsInTheBuildNumber) {
    EXPECT_EQ(AboutVersionText("Ravelo", "1.2.3.4"), "Ravelo\nVersion. 1.2.3 (Build 4)");
    EXPECT_EQ(AboutVersionText("R", "0.1.0.12"), "R\nVersion. 0.1.0 (Build 12)");
    // Empty parts still give a line, built around the dot of "Version.".
    EXPECT_EQ(AboutVersionText("", ""), "\nVersion (Build  )");
}

TEST(AboutHelpers, PlacementByPosition) {
    const QRect screen(0, 0, 1024, 768);
    const QSize window(312, 207);
    const QRect main(100, 50, 600, 500);
    struct Case {
        TScreenPosition position;
        QPoint expected;
    };
    const Case cases[] = {
        {TScreenPosition::spDefault, {356, 280}},
        {TScreenPosition::spScreenCenter, {356, 280}},
        {TScreenPosition::spFormCenter, {100 + 144, 50 + 146}},
        {TScreenPosition::spTopLeft, {0, 0}},
        {TScreenPosition::spTopRight, {1024 - 312 - 2, 0}},
        {TScreenPosition::spBottomLeft, {0, 768 - 207 - 2}},
        {TScreenPosition::spBottomRight, {1024 - 312 - 2, 768 - 207 - 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutWindowPos(c.position, screen, window, main), c.expected) << int(c.position);
    // No main window: its centre falls back to the screen's.
    EXPECT_EQ(AboutWindowPos(TScreenPosition::spFormCenter, screen, window, QRect()),
              QPoint(356, 280));
    // A primary screen that does not start at the origin.
    EXPECT_EQ(AboutWindowPos(TScreenPosition::spTopLeft, QRect(1920, 0, 1024, 768), window, main),
              QPoint(1920, 0));
}

TEST(AboutHelpers, OnlyWebPagesAndPlainMailAddressesAreOpened) {
    const char* webOk[] = {"http://example.com/", "https://example.com/a?b=c",
                           "HTTPS://Example.com"};
    for (const char* address : webOk) EXPECT_TRUE(WebAddressUrl(address)) << address;
    const char* webRefused[] = {"",
                                "www.example.com",
                                "file:///etc/passwd",
                                "javascript:alert(1)",
                                "ftp://example.com/",
                                "mailto:a@example.com",
                                "http://"};
    for (const char* address : webRefused) EXPECT_FALSE(WebAddressUrl(address)) << address;

    const std::optional<QUrl> mail = MailAddressUrl("author@example.com");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->toString(), "mailto:author@example.com");
    const char* mailRefused[] = {"",
                                 "author",
                                 "@example.com",
                                 "author@",
                                 "a@b@example.com",
                                 "author@example.com?attach=/etc/passwd",
                                 "author@example.com&cc=x@y",
                                 "mailto:author@example.com",
                                 "a b@example.com",
                                 "a\n@example.com"};
    for (const char* address : mailRefused) EXPECT_FALSE(MailAddressUrl(address)) << address;
}

class AboutDialog : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFontSubstitutions();
        QGuiApplication::setApplicationDisplayName("ナンプレ");
    }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(QString()); }
};

TEST_F(AboutDialog, TakesTheVersionTextsAndLetsTheOwnerOverrideThem) {
    TAboutDialog about(SampleVersion());
    EXPECT_EQ(about.Caption(), "ナンプレ");
    EXPECT_EQ(about.Copyright(), "Copyright (C) 2026 Ravelo developers");
    EXPECT_EQ(about.Comments(), "一行目\r\n二行目");
    EXPECT_EQ(about.FileVersion(), "1.2.3.4");
    EXPECT_EQ(about.Position(), TScreenPosition::spDefault);

    about.SetProductName("Other");
    about.SetCaption("Title");
    const std::unique_ptr<TAboutForm> form = about.CreateForm();
    EXPECT_EQ(form->Version->text(), "Other\nVersion. 1.2.3 (Build 4)");
    EXPECT_EQ(form->ProductName->text(), "ナンプレ解析プログラム");
    EXPECT_EQ(form->Copyright->text(), "Copyright (C) 2026 Ravelo developers");
    EXPECT_EQ(form->Comments->Caption(), "一行目\r\n二行目");
    EXPECT_EQ(form->windowTitle(), "Title の情報");
    EXPECT_TRUE(form->Version->font().bold());
}

TEST_F(AboutDialog, LaysOutTheWindowAndStacksTheBottomLabels) {
    TAboutDialog about(SampleVersion());
    const std::unique_ptr<TAboutForm> form = about.CreateForm();
    EXPECT_EQ(form->size(), QSize(312, 207));
    EXPECT_EQ(form->Panel1->geometry(), QRect(8, 5, 294, 167));
    EXPECT_EQ(form->Comments->geometry(), QRect(11, 96, 272, 60));
    EXPECT_EQ(form->Label1->geometry().bottom() + 1, 96);
    EXPECT_EQ(form->Copyright->geometry().bottom() + 1, form->Label1->geometry().top());
    EXPECT_EQ(form->Copyright->width(), 272);
    EXPECT_EQ(form->OKButton->geometry(), QRect(227, 177, 75, 25));
    EXPECT_TRUE(form->OKButton->isDefault());
    EXPECT_EQ(form->Comments->BevelInner(), TBevelCut::bvNone);
    EXPECT_EQ(form->Comments->BevelOuter(), TBevelCut::bvLowered);
    EXPECT_EQ(form->Comments->TextBorder(), 4);
    EXPECT_TRUE(form->Comments->WordWrap());
}

TEST_F(AboutDialog, ButtonsAppearOnlyWithTheirAddressesAndOpenThem) {
    UrlRecorder recorder;
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "Open");

    TAboutDialog about(SampleVersion());
    {
        const std::unique_ptr<TAboutForm> form = about.CreateForm();
        form->show();
        EXPECT_FALSE(form->OpenWeb->isVisible());
        EXPECT_FALSE(form->MailTo->isVisible());
    }

    about.SetHomePage("https://example.com/ravelo");
    about.SetMailAddr("author@example.com");
    about.SetButtonCaption("Home");
    {
        const std::unique_ptr<TAboutForm> form = about.CreateForm();
        form->show();
        ASSERT_TRUE(form->OpenWeb->isVisible());
        ASSERT_TRUE(form->MailTo->isVisible());
        EXPECT_EQ(form->OpenWeb->text(), "Home");
        EXPECT_EQ(form->OpenWeb->toolTip(), "https://example.com/ravelo");
        EXPECT_EQ(form->MailTo->toolTip(), "author@example.com");
        QTest::mouseClick(form->OpenWeb, Qt::LeftButton);
        QTest::mouseClick(form->MailTo, Qt::LeftButton);
    }
    ASSERT_EQ(recorder.Opened.size(), 2);
    EXPECT_EQ(recorder.Opened[0], QUrl("https://example.com/ravelo"));
    EXPECT_EQ(recorder.Opened[1], QUrl("mailto:author@example.com"));

    // Addresses that are not a web page or a plain mail address are not handed on.
    about.SetHomePage("file:///etc/passwd");
    about.SetMailAddr("author@example.com?attach=/etc/passwd");
    EXPECT_FALSE(about.OpenWebClick());
    EXPECT_FALSE(about.MailToClick());
    EXPECT_EQ(recorder.Opened.size(), 2);

    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(AboutDialog, FormCenterCentresOnTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 50, 600, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TAboutDialog about(SampleVersion());
    about.SetPosition(TScreenPosition::spFormCenter);
    const std::unique_ptr<TAboutForm> form = about.CreateForm(&main);
    const QRect frame = main.frameGeometry();
    EXPECT_EQ(form->pos(), QPoint(frame.left() + (frame.width() - 312) / 2,
                                  frame.top() + (frame.height() - 207) / 2));
    EXPECT_EQ(form->parentWidget(), &main);
}

TEST_F(AboutDialog, ExecuteShowsTheWindowModallyWhereThePositionSays) {
    TAboutDialog about(SampleVersion());
    about.SetPosition(TScreenPosition::spBottomRight);
    QString title;
    QRect frame;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        frame = form->frameGeometry();
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
    });
    about.Execute();
    EXPECT_EQ(title, "ナンプレ の情報");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(frame.right() + 1, screen.right() + 1 - 2);
    EXPECT_EQ(frame.bottom() + 1, screen.bottom() + 1 - 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace ravelo

#include "aboutdialog_test.moc"
