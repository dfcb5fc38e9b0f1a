#include "numgrid.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

TEST(NumGridTest, KeysBecomeCharactersAndKeyDowns) {
    TNumGrid grid;
    QSignalSpy chars(&grid, &TNumGrid::CharTyped);
    QSignalSpy downs(&grid, &TNumGrid::KeyDown);
    QTest::keyClick(&grid, Qt::Key_5);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::keyClicks(&grid, "A");
    QList<int> keys;
    for (const auto& d : downs) keys << d[0].toInt();
    EXPECT_TRUE(keys.contains(Qt::Key_Delete));
    EXPECT_TRUE(keys.contains(Qt::Key_Backspace));
    // Delete is a key-down only; Backspace types character 8 like on every keyboard.
    ASSERT_EQ(chars.count(), 3);
    EXPECT_EQ(chars[0][0].value<QChar>(), QChar(u'5'));
    EXPECT_EQ(chars[1][0].value<QChar>(), QChar(8));
    EXPECT_EQ(chars[2][0].value<QChar>(), QChar(u'A'));
}

TEST(NumGridTest, ArrowsAndClicksMoveTheCursorWithoutWrapping) {
    TNumGrid grid;
    QSignalSpy selections(&grid, &TNumGrid::SelectCell);
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(selections.count(), 0);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    for (int i = 0; i < 10; ++i) QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 8);

    selections.clear();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(3, 7).center());
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 7);
    ASSERT_EQ(selections.count(), 1);
    EXPECT_EQ(selections[0][0].toInt(), 3);
    EXPECT_EQ(selections[0][1].toInt(), 7);
}

TEST(NumGridTest, EveryCellIsDrawnByTheOwner) {
    TNumGrid grid;
    grid.SetCell(4, 2, QStringLiteral("7"));
    EXPECT_EQ(grid.Cell(4, 2), QStringLiteral("7"));
    int drawn = 0;
    QObject::connect(&grid, &TNumGrid::DrawCell,
                     [&](QPainter*, int col, int row, const QRect& r, bool) {
                         EXPECT_EQ(r, grid.CellRect(col, row));
                         ++drawn;
                     });
    (void)grid.grab();
    EXPECT_EQ(drawn, 81);
}

} // namespace
} // namespace ravelo
