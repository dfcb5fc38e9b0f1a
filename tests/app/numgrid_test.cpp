#include "frame/numgrid.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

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

TEST(NumGridTest, NavigationKeysNeverLeaveTheBoard) {
    struct TCase {
        int Key;
        int FromCol, FromRow;
        int ToCol, ToRow;
    };
    const TCase cases[] = {
        {Qt::Key_Down, 4, 8, 4, 8}, {Qt::Key_PageDown, 4, 8, 4, 8}, {Qt::Key_PageDown, 4, 2, 4, 8},
        {Qt::Key_Up, 4, 0, 4, 0},   {Qt::Key_PageUp, 4, 5, 4, 0},   {Qt::Key_Right, 8, 3, 8, 3},
        {Qt::Key_End, 2, 3, 8, 3},  {Qt::Key_Home, 6, 3, 0, 3},     {Qt::Key_Left, 0, 3, 0, 3},
    };
    for (const TCase& c : cases) {
        TNumGrid grid;
        grid.SetCol(c.FromCol);
        grid.SetRow(c.FromRow);
        QTest::keyClick(&grid, Qt::Key(c.Key));
        EXPECT_EQ(grid.Col(), c.ToCol) << c.Key;
        EXPECT_EQ(grid.Row(), c.ToRow) << c.Key;
    }
}

// Records the cells it is asked to paint.
class TRecordingPainter : public TCellPainter {
public:
    void PaintCell(QPainter&, const TCellPaint& cell) const override { Cells.push_back(cell); }
    mutable std::vector<TCellPaint> Cells;
};

TEST(NumGridTest, EveryCellIsPaintedByItsPainterWithItsTextAndFocus) {
    TNumGrid grid;
    grid.SetCell(4, 2, QStringLiteral("7"));
    EXPECT_EQ(grid.Cell(4, 2), QStringLiteral("7"));
    (void)grid.grab(); // no painter: only the frame and lines, and no crash

    TRecordingPainter painter;
    grid.SetCellPainter(&painter);
    grid.SetCol(4);
    grid.SetRow(2);
    grid.show();
    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());
    painter.Cells.clear();
    (void)grid.grab();
    ASSERT_EQ(painter.Cells.size(), 81u);
    int focused = 0;
    for (const TCellPaint& c : painter.Cells) {
        EXPECT_EQ(c.Rect, grid.CellRect(c.Col, c.Row));
        EXPECT_EQ(c.Text, grid.Cell(c.Col, c.Row));
        if (c.Focused) {
            ++focused;
            EXPECT_EQ(c.Col, 4);
            EXPECT_EQ(c.Row, 2);
            EXPECT_EQ(c.Text, QStringLiteral("7"));
        }
    }
    EXPECT_EQ(focused, 1);

    painter.Cells.clear();
    grid.DrawCellNow(4, 2);
    ASSERT_EQ(painter.Cells.size(), 1u);
    EXPECT_FALSE(painter.Cells[0].Focused) << "a cell drawn at once is drawn unfocused";
}

} // namespace
} // namespace ravelo
