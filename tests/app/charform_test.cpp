#include "dialogrecorder.h"
#include "relay/charform.h"
#include "relay/namedialog.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace ravelo;

namespace {

// Lets a closed picker delete itself.
void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct TOpenPicker {
    TDialogRecorder Messages;
    TNameDialog Dialog{Messages};
    QPointer<TCharForm> Picker;
    TOpenPicker() {
        Dialog.SetNameText(QStringLiteral("XY"));
        Dialog.NameBoxBtnClick();
        Picker = Dialog.Picker();
    }
    QString Name() const { return Dialog.NameText(); }
};

TCharGrid* GridOf(TCharForm* picker, bool alpha) {
    return alpha ? picker->Alpha() : picker->CharGrid();
}

} // namespace

TEST(CharForm, GridSizesFillThePicker) {
    const TCharFormMetrics m = CharFormMetrics();
    EXPECT_EQ(62, m.AlphaHeight);
    EXPECT_EQ(197, m.ClientWidth);
    EXPECT_EQ(172, m.ClientHeight);
    EXPECT_EQ(23, m.FirstCharColumn);

    TOpenPicker open;
    TCharForm* p = open.Picker;
    EXPECT_EQ(QSize(197, 172), p->size());
    EXPECT_EQ(QRect(0, 0, 197, 62), p->Alpha()->geometry());
    EXPECT_EQ(QRect(0, 62, 197, 110), p->CharGrid()->geometry());
    EXPECT_EQ(QSize(14, 14), p->Alpha()->CellRect(12, 3).size());
    EXPECT_EQ(QRect(1 + 12 * 15, 1 + 3 * 15, 14, 14), p->Alpha()->CellRect(12, 3));
    EXPECT_EQ(23, p->CharGrid()->ColWidth(0));
    for (int col = 1; col < 10; ++col) EXPECT_EQ(18, p->CharGrid()->ColWidth(col));
    // The last column ends at the frame: 1 + 24 + 9 * 19 = 196, the frame's pixel.
    const QRect last = p->CharGrid()->CellRect(9, 5);
    EXPECT_EQ(QRect(1 + 24 + 8 * 19, 1 + 5 * 18, 18, 17), last);
}

TEST(CharForm, GridContents) {
    const std::vector<QStringList> alpha = AlphaRows();
    const std::vector<QStringList> kana = SyllabaryRows();
    ASSERT_EQ(4u, alpha.size());
    ASSERT_EQ(6u, kana.size());
    EXPECT_EQ(QStringLiteral("ABCDEFGHIJKLM"), alpha[0].join(QString()));
    EXPECT_EQ(QStringLiteral("NOPQRSTUVWXYZ"), alpha[1].join(QString()));
    EXPECT_EQ(QStringLiteral("abcdefghijklm"), alpha[2].join(QString()));
    EXPECT_EQ(QStringLiteral("nopqrstuvwxyz"), alpha[3].join(QString()));
    const QStringList expected[] = {
        {"わ", "ら", "や", "ま", "は", "な", "た", "さ", "か", "あ"},
        {"を", "り", "　", "み", "ひ", "に", "ち", "し", "き", "い"},
        {"ん", "る", "ゆ", "む", "ふ", "ぬ", "つ", "す", "く", "う"},
        {"　", "れ", "　", "め", "へ", "ね", "て", "せ", "け", "え"},
        {"　", "ろ", "よ", "も", "ほ", "の", "と", "そ", "こ", "お"},
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
    };
    for (size_t row = 0; row < 6; ++row) EXPECT_EQ(expected[row], kana[row]) << row;
}

TEST(CharForm, ClickPicksReplacingTheNameAndCloses) {
    struct TCase {
        bool Alpha;
        int Col, Row;
        QString Expected;
    };
    const TCase cases[] = {
        {true, 0, 0, QStringLiteral("A")}, // the current cell: a click picks it all the same
        {true, 12, 3, QStringLiteral("z")},  {false, 9, 0, QStringLiteral("あ")},
        {false, 2, 1, QStringLiteral("　")}, // a full-width space is a character of its own
        {false, 0, 5, QStringLiteral("0")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        TOpenPicker open;
        ASSERT_TRUE(open.Picker);
        TCharGrid* grid = GridOf(open.Picker, c.Alpha);
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(c.Col, c.Row).center());
        EXPECT_EQ(c.Expected, open.Name());
        EXPECT_EQ(TCharForm::TResult::Ok, open.Picker->Result());
        EXPECT_EQ(c.Expected, open.Picker->PickedText());
        Settle();
        EXPECT_FALSE(open.Picker);
        EXPECT_EQ(nullptr, open.Dialog.Picker());
    }
}

TEST(CharForm, KeysMoveTheHighlightAndReturnOrSpacePicks) {
    struct TCase {
        bool Alpha;
        std::vector<Qt::Key> Keys;
        QString Expected; // empty: nothing picked, the picker stays
    };
    const TCase cases[] = {
        {true, {Qt::Key_Right, Qt::Key_Return}, QStringLiteral("B")},
        {true, {Qt::Key_Down, Qt::Key_Space}, QStringLiteral("N")},
        {true, {Qt::Key_End, Qt::Key_Enter}, QStringLiteral("M")},
        // Cells away from the first one are reached through others without picking them.
        {true,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return},
         AlphaRows()[2][2]},
        {false, {Qt::Key_Down, Qt::Key_Return}, SyllabaryRows()[1][0]},
        {true, {Qt::Key_Return}, QStringLiteral("A")},
        {true, {Qt::Key_Right, Qt::Key_Down}, QString()},
        {true, {Qt::Key_Left}, QString()},
        {false, {Qt::Key_Up}, QString()},
        {true, {Qt::Key_Q}, QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        TOpenPicker open;
        for (const Qt::Key key : c.Keys) QTest::keyClick(GridOf(open.Picker, c.Alpha), key);
        Settle();
        if (c.Expected.isEmpty()) {
            EXPECT_EQ(QStringLiteral("XY"), open.Name());
            EXPECT_TRUE(open.Picker);
        } else {
            EXPECT_EQ(c.Expected, open.Name());
            EXPECT_FALSE(open.Picker);
        }
    }
}

TEST(CharForm, RightPressEscOrLosingActivationCancels) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        TOpenPicker open;
        TCharGrid* grid = GridOf(open.Picker, way == 0);
        if (way < 2)
            QTest::mousePress(grid, Qt::RightButton, {}, grid->CellRect(3, 1).center());
        else
            QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_EQ(TCharForm::TResult::Cancel, open.Picker->Result());
        Settle();
        EXPECT_FALSE(open.Picker);
        EXPECT_EQ(QStringLiteral("XY"), open.Name());
    }

    TDialogRecorder messages;

    TNameDialog dialog(messages);
    dialog.SetNameText(QStringLiteral("XY"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.NameBoxBtnClick();
    QPointer<TCharForm> picker = dialog.Picker();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    dialog.activateWindow(); // the user clicks outside the picker
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker.isNull(); }));
    EXPECT_EQ(QStringLiteral("XY"), dialog.NameText());
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
}

TEST(CharForm, OpensUnderTheNameBoxAndAboveItNearTheBottom) {
    TDialogRecorder messages;
    TNameDialog dialog(messages);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("NameBox"));
    const QRect screen = dialog.screen()->geometry();

    dialog.move(screen.left() + 100, screen.top() + 100);
    QCoreApplication::processEvents();
    dialog.NameBoxBtnClick();
    EXPECT_EQ(box->mapToGlobal(QPoint(0, box->height())), dialog.Picker()->pos());
    dialog.Picker()->close();
    Settle();

    dialog.move(screen.right() - 150, screen.bottom() - 60);
    QCoreApplication::processEvents();
    dialog.NameBoxBtnClick();
    const QPoint boxTop = box->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QPoint(screen.right() + 1 - 197, boxTop.y() - 172), dialog.Picker()->pos());
}

TEST(CharForm, CellsDrawTheirTextCentredAndTheOtherGridsCurrentCellSelected) {
    TOpenPicker open;
    open.Picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(open.Picker));
    TCharGrid* kana = open.Picker->CharGrid();
    const QImage image = kana->grab().toImage();
    const QColor base = kana->palette().color(QPalette::Base);
    const QColor highlight = kana->palette().color(QPalette::Highlight);

    // Bounding box of the pixels that are not the cell's fill.
    auto ink = [&](const QRect& cell, const QColor& fill) {
        QRect box;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixelColor(x, y) != fill) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect a = kana->CellRect(9, 0); // あ
    const QRect drawn = ink(a, base);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_LE(std::abs(drawn.center().x() - a.center().x()), 2);
    EXPECT_LE(std::abs(drawn.center().y() - a.center().y()), 2);
    EXPECT_TRUE(ink(kana->CellRect(2, 1), base).isEmpty()); // the full-width space

    // The focus is in the letter grid; the syllabary grid shows its current cell selected.
    EXPECT_EQ(highlight, image.pixelColor(kana->CellRect(0, 0).topLeft()));
    EXPECT_EQ(base, image.pixelColor(kana->CellRect(1, 0).topLeft()));
}
