#include "dialogrecorder.h"
#include "files/sjis.h"
#include "relay/charform.h"
#include "relay/namedialog.h"
#include "relay/namedialogplacement.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ravelo;

namespace {

template <class T> T* Find(const QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, w) << name;
    return w;
}

void ShowActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(NameDialog, Layout) {
    TDialogRecorder messages;
    TNameDialog d(messages);
    EXPECT_EQ(QStringLiteral("名前を付ける"), d.windowTitle());
    EXPECT_EQ(QSize(209, 152), d.size());
    EXPECT_EQ(QRect(10, 10, 46, 21), Find<QToolButton>(d, "NameBtn")->geometry());
    EXPECT_EQ(QStringLiteral("名前："), Find<QToolButton>(d, "NameBtn")->text());
    EXPECT_EQ(QRect(55, 10, 116, 20), Find<QLineEdit>(d, "NameBox")->geometry());
    EXPECT_EQ(QRect(10, 40, 186, 61), Find<QGroupBox>(d, "NameAttr")->geometry());
    EXPECT_EQ(QStringLiteral("属性"), Find<QGroupBox>(d, "NameAttr")->title());
    auto* ok = Find<QPushButton>(d, "Button1");
    auto* cancel = Find<QPushButton>(d, "Button2");
    EXPECT_EQ(QRect(30, 120, 56, 25), ok->geometry());
    EXPECT_EQ(QRect(130, 120, 56, 25), cancel->geometry());
    EXPECT_EQ(QStringLiteral("確定"), ok->text());
    EXPECT_EQ(QStringLiteral("取消し"), cancel->text());
    EXPECT_TRUE(ok->isDefault());

    // Four items in two columns, filled column by column; item 0 selected.
    const char* names[] = {"NameAttr0", "NameAttr1", "NameAttr2", "NameAttr3"};
    const QString captions[] = {QStringLiteral("コピー元"), QStringLiteral("貼付先"),
                                QStringLiteral("コピー＆貼付"), QStringLiteral("解答欄")};
    QRadioButton* items[4];
    for (int i = 0; i < 4; ++i) {
        items[i] = Find<QRadioButton>(d, names[i]);
        EXPECT_EQ(captions[i], items[i]->text());
    }
    EXPECT_EQ(items[0]->x(), items[1]->x());
    EXPECT_LT(items[0]->y(), items[1]->y());
    EXPECT_EQ(items[0]->y(), items[2]->y());
    EXPECT_LT(items[0]->x(), items[2]->x());
    EXPECT_EQ(0, d.AttrIndex());
}

TEST(NameDialog, OpensWithTheFocusOnTheAttributeOrOkNeverTheNameBox) {
    struct TCase {
        int Index;
        bool Enabled;
        const char* Focus;
    };
    const TCase cases[] = {
        {0, true, "NameAttr0"}, {3, true, "NameAttr3"}, {-1, true, "NameAttr0"},
        {-1, false, "Button1"}, {2, false, "Button1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Focus);
        TDialogRecorder messages;
        TNameDialog d(messages);
        d.SetAttrIndex(c.Index);
        d.SetAttrEnabled(c.Enabled);
        EXPECT_EQ(c.Index, d.AttrIndex());
        ShowActive(d);
        EXPECT_EQ(QString::fromLatin1(c.Focus), QApplication::focusWidget()->objectName());
        EXPECT_EQ(nullptr, d.Picker());
    }
}

TEST(NameDialog, TabOrderEndsInTheNameBoxWhichOpensThePickerOnce) {
    TDialogRecorder messages;
    TNameDialog d(messages);
    d.SetAttrIndex(2);
    ShowActive(d);
    const char* order[] = {"NameAttr2", "Button1", "Button2", "NameBox"};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        ASSERT_EQ(QString::fromLatin1(order[i]), QApplication::focusWidget()->objectName());
        EXPECT_EQ(nullptr, d.Picker());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QStringLiteral("NameBox"), d.focusWidget()->objectName());
    QPointer<TCharForm> picker = d.Picker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));

    // Picking gives the focus back to the name box without opening the picker again.
    QTest::keyClick(picker->Alpha(), Qt::Key_Right);
    QTest::keyClick(picker->Alpha(), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(QStringLiteral("NameBox"), QApplication::focusWidget()->objectName());
    QTest::qWait(20);
    EXPECT_EQ(nullptr, d.Picker());
    EXPECT_EQ(QStringLiteral("B"), d.NameText());
}

TEST(NameDialog, NameButtonOpensThePickerAndTypingTakesSeveralCharacters) {
    TDialogRecorder messages;
    TNameDialog d(messages);
    ShowActive(d);
    QTest::mouseClick(Find<QToolButton>(d, "NameBtn"), Qt::LeftButton);
    ASSERT_NE(nullptr, d.Picker());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.Picker()));
    QTest::keyClick(d.Picker()->Alpha(), Qt::Key_Escape);
    Settle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    auto* box = Find<QLineEdit>(d, "NameBox");
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(box, "AB1");
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("名前"), {});
    EXPECT_EQ(QStringLiteral("AB1名前"), d.NameText());
    EXPECT_EQ(nullptr, d.Picker());
}

TEST(NameDialog, EnterAcceptsEscapeCancels) {
    for (bool enter : {true, false}) {
        TDialogRecorder messages;
        TNameDialog d(messages);
        ShowActive(d);
        QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(enter ? QDialog::Accepted : QDialog::Rejected, d.result());
    }
}

TEST(NameDialog, RefusedCharactersAreNamed) {
    struct TCase {
        QString Name, Refused;
    };
    const TCase cases[] = {
        {QString(), QString()},
        {QStringLiteral("A"), QString()},
        {QStringLiteral("名前ｱ①"), QString()},
        {QStringLiteral("　"), QString()}, // the picker's full-width space
        {QStringLiteral("A=B"), QStringLiteral("=")},
        {QStringLiteral("@"), QStringLiteral("@")},
        {QStringLiteral("x#"), QStringLiteral("#")},
        {QStringLiteral("1:2"), QStringLiteral(":")},
        {QStringLiteral("a,b"), QStringLiteral(",")},
        {QStringLiteral("\"q"), QStringLiteral("\"")},
        {QStringLiteral("A B"), QStringLiteral("空白")},
        {QStringLiteral("x\ty"), QStringLiteral("U+0009")},
        {QStringLiteral("名\u0085"), QStringLiteral("U+0085")},
        {QStringLiteral("ok😀"), QStringLiteral("😀")},
        {QStringLiteral("한"), QStringLiteral("한")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(c.Refused, RefusedNameCharacter(c.Name));
    }
}

TEST(NameDialog, RefusedNameKeepsTheDialogOpenAndUnchanged) {
    TDialogRecorder messages;
    TNameDialog d(messages);
    d.SetAttrIndex(1);
    ShowActive(d);
    d.SetNameText(QStringLiteral("A:B"));
    QTest::mouseClick(Find<QPushButton>(d, "Button1"), Qt::LeftButton);
    const QStringList shown = messages.Texts();
    ASSERT_EQ(1, shown.size());
    EXPECT_EQ(messages.Messages[0].first, TMessageKind::Warning);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("「:」"))) << shown[0].toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QStringLiteral("A:B"), d.NameText());
    EXPECT_EQ(1, d.AttrIndex());
    EXPECT_EQ(nullptr, d.Picker()); // the focus put back in the name box opens no picker

    d.SetNameText(QStringLiteral("AB"));
    QTest::mouseClick(Find<QPushButton>(d, "Button1"), Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(1u, messages.Messages.size());
}

TEST(NameDialog, AskNamePlacesUnderTheCellAndReturnsPlainValues) {
    TDialogRecorder messages;
    struct TCase {
        const char* What;
        std::string Preset;
        QString Typed; // empty: leave the name box as it is
        std::string Expected;
    };
    const TCase cases[] = {
        {"a typed name comes back in CP932", Sjis("元"), QStringLiteral("名前"), Sjis("名前")},
        {"an unchanged name that is no CP932 text is kept", "\x81\x20", QString(), "\x81\x20"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TNameRequest request;
        request.Name = c.Preset;
        request.AttrIndex = 3;
        request.CellRect = QRect(200, 150, 40, 40);
        QPoint placed;
        int presetIndex = -2;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TNameDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, d);
            placed = d->pos();
            presetIndex = d->AttrIndex();
            if (!c.Typed.isEmpty()) d->SetNameText(c.Typed);
            d->accept();
        });
        const std::optional<TNameAnswer> answer = AskName(messages, nullptr, request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(c.Expected, answer->Name);
        EXPECT_EQ(3, answer->AttrIndex);
        EXPECT_EQ(3, presetIndex);
        EXPECT_EQ(QPoint(200, 191), placed);
    }

    TNameRequest request;
    request.Name = "A";
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(AskName(messages, nullptr, request));
}
