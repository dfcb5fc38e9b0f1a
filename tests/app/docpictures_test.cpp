// The README's pictures of the dialogs and the manual, drawn by the program itself. Not a test:
// RAVELO_DOC_PICTURES=docs build/bin/ravelo_app_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*DrawTheReadmePictures'
#include "books/webdlg.h"
#include "dialogrecorder.h"
#include "files/nodelist.h"
#include "files/sjis.h"
#include "mainform_fixture.h"
#include "relay/charform.h"
#include "relay/namedialog.h"
#include "shell/helpwindow.h"

#include <QPainter>
#include <QTextBrowser>

namespace ravelo {
namespace {

TEST_F(MainFormTest, DISABLED_DrawTheReadmePictures) {
    const QString folder = qEnvironmentVariable("RAVELO_DOC_PICTURES");
    ASSERT_FALSE(folder.isEmpty()) << "RAVELO_DOC_PICTURES names the folder to write into";

    TNodeList sites;
    TNodeInfo site;
    site.SiteName = "Puzzles";
    site.SiteUrl = "https://puzzles.example/login";
    site.LoginName = "alice";
    site.Password = "not-shown";
    site.MailAddress = "alice@example.org";
    sites.AddSiteRecord(site);
    TWebDlg web(Recorder, Form.get());
    web.FillSiteLines(sites);
    web.Prepare(0);
    web.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&web));
    EXPECT_TRUE(web.grab().save(folder + QStringLiteral("/site-dialog.png")));
    web.close();

    TNameDialog naming(Recorder, Form.get());
    naming.SetPresetName(QStringLiteral("A"));
    naming.SetAttrIndex(3);
    naming.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&naming));
    naming.NameBoxBtnClick();
    TCharForm* picker = naming.Picker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    // The picker is a window of its own under the name box: both in one picture.
    const QPoint offset = picker->pos() - naming.pos();
    QImage both(QSize(std::max(naming.width(), offset.x() + picker->width()),
                      std::max(naming.height(), offset.y() + picker->height())),
                QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    {
        QPainter p(&both);
        p.drawPixmap(0, 0, naming.grab());
        p.drawPixmap(offset, picker->grab());
    }
    EXPECT_TRUE(both.save(folder + QStringLiteral("/naming-dialog.png")));
    naming.close();

    THelpWindow help(Form.get());
    help.resize(560, 420);
    help.ShowAt();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_TRUE(help.grab().save(folder + QStringLiteral("/help-page.png")));
}

} // namespace
} // namespace ravelo
