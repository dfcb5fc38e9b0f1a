#include "books/bookdialog.h"
#include "dialogrecorder.h"
#include "files/sjis.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

class BookDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.setWindowTitle("問題集ファイルの追加");
        dialog.SetSiteName("Puzzles");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void Enter(const QString& name) {
        dialog.BookNameEdit->setText(name);
        QTest::mouseClick(dialog.OkBtn, Qt::LeftButton);
    }

    TDialogRecorder messages;
    TBookDialog dialog{messages};
};

TEST_F(BookDialog, OpensOnTheNameWithOkAsDefaultAndTabsThroughTheButtons) {
    EXPECT_EQ(dialog.size(), QSize(285, 117));
    EXPECT_EQ(dialog.windowTitle(), "問題集ファイルの追加");
    EXPECT_EQ(dialog.OkBtn->text(), "確定");
    EXPECT_EQ(dialog.CancelBtn->text(), "取消し");
    EXPECT_TRUE(dialog.OkBtn->isDefault());
    EXPECT_TRUE(dialog.InfoLabel->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), dialog.BookNameEdit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.OkBtn);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.CancelBtn);
}

TEST_F(BookDialog, EnterAcceptsTheNameAsShiftJis) {
    dialog.BookNameEdit->setFocus();
    QTest::sendKeyEvent(QTest::Click, dialog.BookNameEdit, Qt::Key_unknown, "週刊", Qt::NoModifier);
    QTest::keyClick(dialog.BookNameEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.BookName(), Utf8ToSjis("週刊"));
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(BookDialog, EscapeCancelsWithoutAName) {
    dialog.BookNameEdit->setText("Weekly");
    QTest::keyClick(dialog.BookNameEdit, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.BookName().empty());
}

TEST_F(BookDialog, RefusesNamesThatCannotBeStoredOrBeAFileNameAndStaysOpen) {
    struct {
        const char* site;
        const char* name;
        TMessageKind kind;
        std::vector<const char*> says;
    } const cases[] = {
        {"Puzzles", "", TMessageKind::Error, {"問題集名が入力されていません！"}},
        {"Puzzles", "週刊😀", TMessageKind::Warning, {"問題集名", "😀", "U+1F600"}},
        {"Puzzles", "a/b", TMessageKind::Error, {"「a/b」", "ファイル名に使えません"}},
        {"Puzzles", ".", TMessageKind::Error, {"「.」", "ファイル名に使えません"}},
        {"Puzzles", "..", TMessageKind::Error, {"「..」", "ファイル名に使えません"}},
        {"x/y", "Weekly", TMessageKind::Error, {"サイト名「x/y」"}},
    };
    for (const auto& c : cases) {
        messages.Messages.clear();
        dialog.SetSiteName(c.site);
        Enter(QString::fromUtf8(c.name));
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_TRUE(dialog.BookName().empty()) << c.name;
        ASSERT_EQ(messages.Messages.size(), 1u) << c.name;
        EXPECT_EQ(messages.Messages[0].first, c.kind) << c.name;
        for (const char* part : c.says)
            EXPECT_TRUE(messages.Messages[0].second.contains(QString::fromUtf8(part)))
                << c.name << ": " << messages.Messages[0].second.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), dialog.BookNameEdit) << c.name;
    }
    // A refused name costs nothing: the next good one goes through.
    dialog.SetSiteName("Puzzles");
    Enter("Daily");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.BookName(), "Daily");
}

TEST_F(BookDialog, ShowsTheNameAndInfoItIsGiven) {
    dialog.SetBookName(Utf8ToSjis("週刊"));
    dialog.SetInfo("ファイル名： Puzzles-週刊.npm");
    EXPECT_EQ(dialog.BookNameEdit->text(), "週刊");
    EXPECT_EQ(dialog.InfoLabel->text(), "ファイル名： Puzzles-週刊.npm");
    EXPECT_EQ(TBookDialog::FileNameFor("Puzzles", "Weekly"), "Puzzles-Weekly.npm");
}

TEST_F(BookDialog, StandsLeftOfTheBookListAndStaysOnTheScreen) {
    // The frame, not only the dialog's inside, ends where the list begins.
    dialog.PlaceBeside(QRect(600, 100, 161, 96));
    EXPECT_EQ(dialog.frameGeometry().right() + 1, 600);
    EXPECT_EQ(dialog.frameGeometry().top(), 100);
    dialog.PlaceBeside(QRect(100, 100, 161, 96));
    EXPECT_EQ(dialog.pos().x(), 0);
}

} // namespace
} // namespace ravelo
