#include "books/webdlg.h"
#include "dialogrecorder.h"
#include "editbutton.h"
#include "files/nodelist.h"
#include "files/sjis.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

TNodeInfo Site(const char* name, const char* url, const char* login, const char* password,
               const char* mail) {
    TNodeInfo site;
    site.SiteName = Utf8ToSjis(name);
    site.SiteUrl = Utf8ToSjis(url);
    site.LoginName = Utf8ToSjis(login);
    site.Password = Utf8ToSjis(password);
    site.MailAddress = Utf8ToSjis(mail);
    return site;
}

class WebDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // Values with commas, quotes and blanks, which the comma text must carry whole.
        sites.AddSiteRecord(
            Site("Puzzles", "https://a.example/", "alice", "p,w \"1\"", "a@example.org"));
        sites.AddSiteRecord(Site("数独の森", "", "ボブ", "", ""));
        dialog.FillSiteLines(sites);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    std::vector<QString> Boxes() const {
        return {dialog.Name->currentText(), dialog.URL->currentText(), dialog.UserName->Text(),
                dialog.Passwd->Text(), dialog.Mailto->Text()};
    }
    static std::vector<QString> Utf(std::vector<const char*> texts) {
        std::vector<QString> out;
        for (const char* t : texts) out.push_back(QString::fromUtf8(t));
        return out;
    }
    const std::vector<QString> puzzles =
        Utf({"Puzzles", "https://a.example/", "alice", "p,w \"1\"", "a@example.org"});
    const std::vector<QString> forest = Utf({"数独の森", "", "ボブ", "", ""});

    TDialogRecorder messages;
    TNodeList sites;
    TWebDlg dialog{messages};
};

TEST_F(WebDlg, OpensEmptyForANewSiteWithOneListEntryPerSite) {
    dialog.Prepare(-1);
    EXPECT_EQ(Boxes(), Utf({"", "", "", "", ""}));
    ASSERT_EQ(dialog.Name->count(), 2);
    ASSERT_EQ(dialog.URL->count(), 2); // the empty address too, so that indexes match
    EXPECT_EQ(dialog.Name->itemText(1), "数独の森");
    EXPECT_EQ(dialog.URL->itemText(1), "");
}

TEST_F(WebDlg, OpensOnTheSelectedSitesValues) {
    dialog.Prepare(1);
    EXPECT_EQ(Boxes(), forest);
    dialog.Prepare(0); // filled again, not appended
    EXPECT_EQ(dialog.Name->count(), 2);
    EXPECT_EQ(Boxes(), puzzles);
}

TEST_F(WebDlg, PickingANameCopiesThatSitesValuesTypingOneKeepsThem) {
    dialog.Prepare(1);
    dialog.Name->setFocus();
    QTest::keyClick(dialog.Name, Qt::Key_Up); // the user picks Puzzles
    EXPECT_EQ(Boxes(), puzzles);

    dialog.Name->lineEdit()->selectAll();
    QTest::keyClicks(dialog.Name->lineEdit(), "Fresh");
    auto expected = puzzles;
    expected[0] = "Fresh";
    EXPECT_EQ(Boxes(), expected);

    QTest::mouseClick(dialog.EnterBtn, Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const TNodeInfo& v = dialog.Values();
    EXPECT_EQ(v.SiteName, "Fresh");
    EXPECT_EQ(v.SiteUrl, "https://a.example/");
    EXPECT_EQ(v.LoginName, "alice");
    EXPECT_EQ(v.Password, "p,w \"1\"");
    EXPECT_EQ(v.MailAddress, "a@example.org");
}

TEST_F(WebDlg, ClearEmptiesAllFiveBoxesAndOkStoresThemEmpty) {
    dialog.Prepare(0);
    QTest::mouseClick(dialog.ClearBtn, Qt::LeftButton);
    EXPECT_EQ(Boxes(), Utf({"", "", "", "", ""}));
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.EnterBtn, Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().SiteName, "");
    EXPECT_EQ(dialog.Values().Password, "");
}

TEST_F(WebDlg, AnAddressIsKeptAsTyped) {
    dialog.Prepare(-1);
    dialog.Name->setEditText(QStringLiteral("Upper"));
    dialog.URL->setFocus();
    QTest::keyClicks(dialog.URL, QStringLiteral("HTTPS://A.EXAMPLE/"));
    QTest::keyClick(dialog.URL, Qt::Key_Tab);
    dialog.EnterBtnClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().SiteUrl, "HTTPS://A.EXAMPLE/")
        << "not completed to the other site's address in its letter case";
}

TEST_F(WebDlg, JapaneseValuesComeBackAsShiftJis) {
    dialog.Prepare(1);
    dialog.Passwd->Edit()->setFocus();
    QTest::sendKeyEvent(QTest::Click, dialog.Passwd->Edit(), Qt::Key_unknown, "合言葉",
                        Qt::NoModifier);
    QTest::keyClick(dialog.Passwd->Edit(), Qt::Key_Return); // the default button
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().SiteName, Utf8ToSjis("数独の森"));
    EXPECT_EQ(dialog.Values().LoginName, Utf8ToSjis("ボブ"));
    EXPECT_EQ(dialog.Values().Password, Utf8ToSjis("合言葉"));
}

TEST_F(WebDlg, RefusesTextShiftJisCannotHoldNamingTheCharacterButNotAPasswords) {
    struct {
        int field; // 0 name, 1 address, 2 user, 3 password, 4 mail
        const char* text;
        std::vector<const char*> says;
        const char* never;
    } const cases[] = {
        {0, "森😀", {"サイト名", "「😀」", "U+1F600"}, nullptr},
        {1, "https://例.example/🌐", {"HP", "「🌐」", "U+1F310"}, nullptr},
        {2, "bob🎲", {"ユーザー名", "「🎲」"}, nullptr},
        {3, "pa😀ss", {"パスワード", "3文字目"}, "😀"},
        {4, "a@b.c🎉", {"メールアドレス", "U+1F389"}, nullptr},
    };
    for (const auto& c : cases) {
        messages.Messages.clear();
        dialog.Prepare(0);
        const QString text = QString::fromUtf8(c.text);
        QWidget* box = nullptr;
        switch (c.field) {
        case 0:
            dialog.Name->setEditText(text);
            box = dialog.Name;
            break;
        case 1:
            dialog.URL->setEditText(text);
            box = dialog.URL;
            break;
        case 2:
            dialog.UserName->SetText(text);
            box = dialog.UserName;
            break;
        case 3:
            dialog.Passwd->SetText(text);
            box = dialog.Passwd;
            break;
        case 4:
            dialog.Mailto->SetText(text);
            box = dialog.Mailto;
            break;
        }
        QTest::mouseClick(dialog.EnterBtn, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        EXPECT_TRUE(dialog.Values().SiteName.empty()) << c.text; // nothing handed back
        ASSERT_EQ(messages.Messages.size(), 1u) << c.text;
        const QString& said = messages.Messages[0].second;
        for (const char* part : c.says)
            EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << said.toStdString();
        if (c.never) {
            EXPECT_FALSE(said.contains(QString::fromUtf8(c.never))) << said.toStdString();
        }
        EXPECT_EQ(FocusedAmong(QApplication::focusWidget(), {box}), box) << c.text;
    }
}

// Pasted line breaks would end the catalogue's line and a Tab would move the login's focus:
// every control character is refused, named by its code, a password's by its place alone.
TEST_F(WebDlg, RefusesControlCharactersInEveryFieldNamingThemByCode) {
    struct {
        int field; // 0 name, 1 address, 2 user, 3 password, 4 mail
        QString text;
        std::vector<const char*> says;
    } const cases[] = {
        {0, QStringLiteral("Shop\r\nD:257,0,X,SecShop-Weekly.npm"), {"サイト名", "U+000D"}},
        {1, QStringLiteral("https://a.example/\n"), {"HP", "U+000A"}},
        {2, QStringLiteral("bob\r\n"), {"ユーザー名", "U+000D"}},
        {3, QStringLiteral("pa\tss\x01word\r\n"), {"パスワード", "3文字目"}},
        {4, QStringLiteral("a@b.c") + QChar(0x7F), {"メールアドレス", "U+007F"}},
        {4, QStringLiteral("a@b") + QChar(0x85) + QStringLiteral(".c"), {"U+0085"}},
        {2, QString(QChar(0x1B)), {"U+001B"}},
    };
    for (const auto& c : cases) {
        messages.Messages.clear();
        dialog.Prepare(0);
        QWidget* box = nullptr;
        switch (c.field) {
        case 0:
            dialog.Name->setEditText(c.text);
            box = dialog.Name;
            break;
        case 1:
            dialog.URL->setEditText(c.text);
            box = dialog.URL;
            break;
        case 2:
            dialog.UserName->SetText(c.text);
            box = dialog.UserName;
            break;
        case 3:
            dialog.Passwd->SetText(c.text);
            box = dialog.Passwd;
            break;
        case 4:
            dialog.Mailto->SetText(c.text);
            box = dialog.Mailto;
            break;
        }
        const std::string label = QString(c.text).toUtf8().toPercentEncoding().toStdString();
        QTest::mouseClick(dialog.EnterBtn, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << label;
        EXPECT_TRUE(dialog.Values().SiteName.empty()) << label;
        ASSERT_EQ(messages.Messages.size(), 1u) << label;
        const QString& said = messages.Messages[0].second;
        for (const char* part : c.says)
            EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << said.toStdString();
        if (c.field == 3) {
            for (const char* never : {"pa", "ss", "word", "U+"})
                EXPECT_FALSE(said.contains(QLatin1String(never))) << said.toStdString();
        }
        EXPECT_EQ(FocusedAmong(QApplication::focusWidget(), {box}), box) << label;
    }
}

// Completion fills in a name as it is typed; only a pick from the list copies a site's values.
TEST_F(WebDlg, ANameCompletedFromTheListKeepsTheTypedValues) {
    dialog.Prepare(-1);
    const std::pair<TEditButton*, const char*> typed[] = {
        {dialog.UserName, "carol"}, {dialog.Passwd, "carols secret"}, {dialog.Mailto, "c@x.org"}};
    for (const auto& [box, text] : typed) QTest::keyClicks(box->Edit(), text);
    QTest::keyClicks(dialog.URL->lineEdit(), "https://c.example/");
    dialog.Name->setFocus();
    QTest::keyClicks(dialog.Name->lineEdit(), "puz");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialog.Name->currentText().toLower(), "puzzles") << "completed";
    EXPECT_EQ(FocusedAmong(QApplication::focusWidget(), {dialog.URL}), dialog.URL);
    const auto rest = [this] {
        const auto boxes = Boxes();
        return std::vector<QString>(boxes.begin() + 1, boxes.end());
    };
    const auto kept = Utf({"https://c.example/", "carol", "carols secret", "c@x.org"});
    EXPECT_EQ(rest(), kept);

    // Return on the name finishes the editing as well.
    dialog.Name->setFocus();
    QTest::keyClick(dialog.Name->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rest(), kept);
    if (dialog.isVisible()) QTest::mouseClick(dialog.EnterBtn, Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Password, "carols secret");
    EXPECT_EQ(dialog.Values().LoginName, "carol");
}

TEST_F(WebDlg, PickingFromTheOpenListCopiesThatSitesValues) {
    dialog.Prepare(-1);
    QTest::keyClicks(dialog.UserName->Edit(), "carol");
    dialog.Name->setFocus();
    dialog.Name->showPopup();
    QAbstractItemView* list = dialog.Name->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Boxes(), forest);
}

TEST_F(WebDlg, ADamagedStoredNameIsShownMarkedAndNeverStoredBack) {
    dialog.SiteLines = {"N00000100,0,\"ab\x81\x20\",http://x/,u,p,m"};
    dialog.Prepare(0);
    EXPECT_EQ(dialog.Name->currentText(), QString("ab") + QChar(QChar::ReplacementCharacter) + " ");
    QTest::mouseClick(dialog.EnterBtn, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Messages.size(), 1u);
}

TEST_F(WebDlg, TabOrderDefaultAndCancelButtons) {
    EXPECT_EQ(dialog.size(), QSize(342, 264));
    EXPECT_EQ(dialog.windowTitle(), "サイト登録");
    EXPECT_EQ(dialog.LoginBox->title(), "ログイン登録");
    EXPECT_EQ(dialog.ClearBtn->text(), "全消去");
    EXPECT_EQ(dialog.EnterBtn->text(), "登録");
    EXPECT_EQ(dialog.CancelBtn->text(), "取消し");
    EXPECT_TRUE(dialog.EnterBtn->isDefault());
    EXPECT_EQ(dialog.Passwd->Edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.UserName->Edit()->echoMode(), QLineEdit::Normal);
    for (TEditButton* box : {dialog.UserName, dialog.Passwd, dialog.Mailto}) {
        EXPECT_EQ(box->size(), QSize(201, 22));
        EXPECT_TRUE(box->AutoCopy());
        EXPECT_FALSE(box->ValidButton());
    }

    dialog.Prepare(-1);
    const std::initializer_list<QWidget*> all = {dialog.Name,      dialog.URL,     dialog.UserName,
                                                 dialog.Passwd,    dialog.Mailto,  dialog.EnterBtn,
                                                 dialog.CancelBtn, dialog.ClearBtn};
    std::vector<QWidget*> visited;
    for (int i = 0; i < 9; ++i) {
        visited.push_back(FocusedAmong(QApplication::focusWidget(), all));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const std::vector<QWidget*> expected = {dialog.Name,      dialog.URL,      dialog.UserName,
                                            dialog.Passwd,    dialog.Mailto,   dialog.EnterBtn,
                                            dialog.CancelBtn, dialog.ClearBtn, dialog.Name};
    EXPECT_EQ(visited, expected);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(WebDlg, CopyButtonsPutTheirBoxOnTheClipboard) {
    dialog.Prepare(0);
    QTest::mouseClick(dialog.UserName->Button(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "alice");
    QTest::mouseClick(dialog.Passwd->Button(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "p,w \"1\"");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(WebDlg, LinesUpWithTheGridsRightEdgeOnTheScreen) {
    // The frame, not only the dialog's inside, ends at the grid's right edge.
    dialog.PlaceAt(QRect(300, 100, 400, 400));
    EXPECT_EQ(dialog.frameGeometry().right() + 1, 700);
    EXPECT_EQ(dialog.frameGeometry().top(), 100);
    dialog.PlaceAt(QRect(0, 100, 200, 400));
    EXPECT_EQ(dialog.pos(), QPoint(0, 100));
}

} // namespace
} // namespace ravelo
