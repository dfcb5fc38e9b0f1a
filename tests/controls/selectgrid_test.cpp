#include "fontbridge.h"
#include "selectgrid.h"
#include "selectgridgeometry.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

// --- geometry and masks, without a window ---------------------------------------------------

TEST(SelectGridGeometry, ColumnsFillTheClientWidthWiderOnesLast) {
    struct Case {
        int client, count, line;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {199, 9, 1, {21, 21, 21, 21, 21, 21, 21, 21, 22}},
        {190, 9, 0, {21, 21, 21, 21, 21, 21, 21, 21, 22}},
        {10, 3, 1, {2, 2, 3}},
        {255, 5, 1, {50, 50, 50, 50, 50}},
        {5, 9, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, // narrower than the lines
        {100, 0, 1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillColumnWidths(c.client, c.count, c.line), c.widths)
            << c.client << " px, " << c.count << " columns";
    }
    EXPECT_EQ(DefaultCellExtent(199, 9, 1), 21);
    EXPECT_EQ(DefaultCellExtent(25, 1, 1), 24);
    EXPECT_EQ(DefaultCellExtent(5, 9, 1), 0);
}

TEST(SelectGridGeometry, HitTestingCountsTheLineWithTheCellBeforeIt) {
    const std::vector<int> widths{21, 21, 22};
    EXPECT_EQ(CellIndexAt(-1, widths, 1), -1);
    EXPECT_EQ(CellIndexAt(0, widths, 1), 0);
    EXPECT_EQ(CellIndexAt(20, widths, 1), 0);
    EXPECT_EQ(CellIndexAt(21, widths, 1), 0); // the line after cell 0
    EXPECT_EQ(CellIndexAt(22, widths, 1), 1);
    EXPECT_EQ(CellIndexAt(66, widths, 1), 2);
    EXPECT_EQ(CellIndexAt(67, widths, 1), -1);
    EXPECT_EQ(CellStart(2, widths, 1), 44);

    EXPECT_EQ(SelectItemAt(3, 0, 9, 9), 3);
    EXPECT_EQ(SelectItemAt(0, 2, 1, 3), 2);
    EXPECT_EQ(SelectItemAt(0, 1, 9, 9), -1);
    EXPECT_EQ(SelectItemAt(4, 0, 5, 3), -1);
    EXPECT_LT(SelectItemAt(-2, 0, 5, 3), 0);
}

TEST(SelectGridGeometry, MaskLayoutFollowsReversebit) {
    std::vector<bool> ends(9, false);
    ends[0] = ends[8] = true; // "1" and "9"
    EXPECT_EQ(MaskFromFlags(ends, false), 0x101u);
    std::vector<bool> first(9, false);
    first[0] = true;
    EXPECT_EQ(MaskFromFlags(first, false), 0x100u); // candidate layout: "1" is bit 8
    EXPECT_EQ(MaskFromFlags(first, true), 1u);
    std::vector<bool> last(9, false);
    last[8] = true;
    EXPECT_EQ(MaskFromFlags(last, true), 0x100u);

    EXPECT_EQ(FlagsFromMask(0x100, 9, false), first);
    EXPECT_EQ(FlagsFromMask(0x100, 9, true), last);

    // 32 items use every bit, and both directions map back and forth.
    std::vector<bool> pattern(32);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = i % 3 == 0;
    for (bool reverse : {false, true}) {
        EXPECT_EQ(FlagsFromMask(MaskFromFlags(pattern, reverse), 32, reverse), pattern);
    }
    EXPECT_EQ(MaskFromFlags(std::vector<bool>(32, true), false), 0xFFFFFFFFu);
    EXPECT_TRUE(FlagsFromMask(0xFFFFFFFFu, 0, false).empty());
}

// --- the widget --------------------------------------------------------------------------------

// The main window's digit selector: "1" to "9" in one row, 201 × 27 px, flat frame.
class DigitSelector : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetItems(QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"});
        grid.SetCtl3D(false);
        InstallFontSubstitutions();
        grid.setFont(PixelFont("Arial", 16, QFont::Bold));
        grid.resize(201, 27);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint ItemCentre(int index) const { return grid.CellRect(index, 0).center(); }
    void Click(int index, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&grid, button, Qt::NoModifier, ItemCentre(index));
    }

    TSelectGrid grid;
};

TEST_F(DigitSelector, LaysOutNineColumnsOfTheClientWidth) {
    EXPECT_EQ(grid.ColCount(), 9);
    EXPECT_EQ(grid.RowCount(), 1);
    for (int col = 0; col < 8; ++col) EXPECT_EQ(grid.ColWidths(col), 21) << col;
    EXPECT_EQ(grid.ColWidths(8), 22);
    EXPECT_EQ(grid.RowHeights(0), 24);
    EXPECT_EQ(grid.CellRect(8, 0), QRect(1 + 8 * 22, 1, 22, 24));

    grid.resize(111, 27); // client 109: 100 px over nine columns
    EXPECT_EQ(grid.ColWidths(0), 11);
    EXPECT_EQ(grid.ColWidths(8), 12);
}

TEST_F(DigitSelector, LeftClicksToggleItemsAndReportAfterTheToggle) {
    QSignalSpy clicks(&grid, &TSelectGrid::OnClick);
    std::uint32_t maskSeenByClick = 0;
    QRgb pixelSeenByClick = 0;
    QObject::connect(&grid, &TSelectGrid::OnClick, [&] {
        maskSeenByClick = grid.SelectedMask();
        pixelSeenByClick =
            grid.grab().toImage().pixel(grid.CellRect(0, 0).topLeft() + QPoint(1, 1));
    });

    Click(0);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(maskSeenByClick, 0x100u);
    EXPECT_EQ(pixelSeenByClick, grid.palette().color(QPalette::Active, QPalette::Highlight).rgb());

    Click(8);
    EXPECT_EQ(grid.SelectedMask(), 0x101u);
    Click(0);
    EXPECT_EQ(grid.SelectedMask(), 0x001u);

    Click(4, Qt::RightButton);
    Click(4, Qt::MiddleButton);
    EXPECT_EQ(grid.SelectedMask(), 0x001u);
    EXPECT_EQ(clicks.count(), 3);

    // A press on the frame hits no cell: nothing toggles, nothing is reported.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(0, 5));
    EXPECT_EQ(grid.SelectedMask(), 0x001u);
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(DigitSelector, ReversebitMakesItemIBitI) {
    grid.SetReversebit(true);
    Click(0);
    EXPECT_EQ(grid.SelectedMask(), 1u);
    Click(0);
    Click(8);
    EXPECT_EQ(grid.SelectedMask(), 0x100u);
    grid.SetSelectedMask(0x3);
    EXPECT_TRUE(grid.ItemSelected(0));
    EXPECT_TRUE(grid.ItemSelected(1));
    EXPECT_FALSE(grid.ItemSelected(8));
}

TEST_F(DigitSelector, SetSelectedMaskUsesTheCandidateLayout) {
    grid.SetSelectedMask(0x100);
    EXPECT_TRUE(grid.ItemSelected(0));
    for (int i = 1; i < 9; ++i) EXPECT_FALSE(grid.ItemSelected(i)) << i;
    grid.SetSelectedMask(511);
    EXPECT_EQ(grid.SelectedMask(), 511u);
}

TEST_F(DigitSelector, DoubleClickTogglesTwiceAndReportsBoth) {
    std::vector<std::uint32_t> masksAtClicks;
    QObject::connect(&grid, &TSelectGrid::OnClick,
                     [&] { masksAtClicks.push_back(grid.SelectedMask()); });
    QSignalSpy doubles(&grid, &TSelectGrid::OnDblClick);
    // Through the window, as the platform delivers it: press, release, double click, release.
    QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, ItemCentre(2));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(masksAtClicks, (std::vector<std::uint32_t>{0x040, 0}));
}

TEST_F(DigitSelector, DisablingClearsTheSelectionForGood) {
    grid.SetSelectedMask(0x1FF);
    grid.setEnabled(false);
    EXPECT_EQ(grid.SelectedMask(), 0u);
    grid.setEnabled(true);
    EXPECT_EQ(grid.SelectedMask(), 0u);
}

TEST_F(DigitSelector, DrawsSelectedDisabledAndPlainItems) {
    const QPalette& pal = grid.palette();
    auto role = [&](QPalette::ColorRole r) { return pal.color(QPalette::Active, r).rgb(); };
    grid.SetSelectedMask(0x100); // "1" selected, "2" not
    QImage image = grid.grab().toImage();
    auto inkOf = [&](int index, QRgb ink) {
        int count = 0;
        const QRect cell = grid.CellRect(index, 0);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixel(x, y) == ink) ++count;
        return count;
    };
    const QPoint corner(1, 1);
    EXPECT_EQ(image.pixel(grid.CellRect(0, 0).topLeft() + corner), role(QPalette::Highlight));
    EXPECT_EQ(image.pixel(grid.CellRect(1, 0).topLeft() + corner), grid.Color().rgb());
    EXPECT_GT(inkOf(0, role(QPalette::HighlightedText)), 10);
    EXPECT_GT(inkOf(1, role(QPalette::WindowText)), 10);
    // The line between the cells and the frame.
    EXPECT_EQ(image.pixel(grid.CellRect(0, 0).right() + 1, 5), qRgb(192, 192, 192));
    EXPECT_EQ(image.pixel(0, 0), role(QPalette::Shadow));

    grid.setEnabled(false);
    image = grid.grab().toImage();
    EXPECT_EQ(image.pixel(grid.CellRect(0, 0).topLeft() + corner), role(QPalette::Button));
    EXPECT_GT(inkOf(0, qRgb(128, 128, 128)), 10);
}

TEST(SelectGrid, ConstructionAndArrangement) {
    TSelectGrid grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.size(), QSize(255, 23));
    EXPECT_EQ(grid.SelectedMask(), 0u);

    grid.SetArrangeStyle(TArrangeStyle::asVertical);
    EXPECT_EQ(grid.ColCount(), 5); // counts follow only when items are set
    grid.SetItems(QList<TSelectItem>{{"a", false}, {"b", true}, {"c", false}});
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.SelectedMask(), 0b010u); // flags come with the items
    EXPECT_EQ(grid.ItemAt(0, 2), 2);
    EXPECT_EQ(grid.ItemAt(0, 3), -1);

    grid.resize(40, 4 + 3 * 21); // 3-D frame: two pixels each side
    EXPECT_EQ(grid.RowHeights(2), 20);
    EXPECT_EQ(grid.MouseCoord(QPoint(20, 2 + 2 * 21 + 5)), QPoint(0, 2));
    EXPECT_EQ(grid.MouseCoord(QPoint(20, 1)), QPoint(-1, -1)); // in the 3-D frame
}

} // namespace
} // namespace ravelo
