#include "cellstyle.h"

#include <gtest/gtest.h>

namespace ravelo {
namespace {

constexpr uint16_t D(int digit) {
    return static_cast<uint16_t>(0x200 >> digit);
}

struct TStyleCase {
    const char* What;
    TCellFacts Cell;
    TRgb Background;
    TRgb Text;
};

TEST(CellStyleTest, ColourTable) {
    const TStyleCase cases[] = {
        {"corner box open",
         {0, 0, TCellKind::Open, 0x1FF, true, false, 0},
         {238, 238, 255},
         {0, 0, 0}},
        {"centre box given",
         {4, 4, TCellKind::Given, D(5), true, false, 0},
         {238, 238, 255},
         {48, 48, 176}},
        {"side box deduced",
         {0, 4, TCellKind::Deduced, D(5), true, false, 0},
         {255, 255, 255},
         {0, 176, 0}},
        {"entered", {3, 0, TCellKind::Entered, D(2), true, false, 0}, {255, 255, 255}, {0, 0, 0}},
        {"clash", {0, 4, TCellKind::Given, D(7), false, false, 0}, {255, 0, 0}, {48, 48, 176}},
        {"answer cell", {0, 4, TCellKind::Open, 0, true, true, 0}, {255, 221, 170}, {0, 0, 0}},
        {"open cell holds pick",
         {0, 4, TCellKind::Open, D(3) | D(4), true, false, D(3)},
         {255, 255, 153},
         {0, 0, 0}},
        {"fixed cell holds pick",
         {0, 4, TCellKind::Given, D(3), true, false, D(3)},
         {143, 255, 249},
         {48, 48, 176}},
        {"clashing 7 with 7 picked",
         {0, 0, TCellKind::Given, D(7), false, false, D(7)},
         {137, 255, 239},
         {48, 48, 176}},
        {"white dimmed",
         {0, 4, TCellKind::Deduced, D(1), true, false, D(3)},
         {223, 223, 223},
         {96, 176, 96}},
        {"tinted dimmed",
         {0, 0, TCellKind::Given, D(1), true, false, D(3)},
         {206, 206, 223},
         {96, 96, 176}},
        {"red dimmed",
         {0, 0, TCellKind::Entered, D(1), false, false, D(3)},
         {223, 192, 192},
         {128, 128, 128}},
        {"answer dimmed",
         {0, 4, TCellKind::Open, D(1), true, true, D(3)},
         {223, 221, 202},
         {128, 128, 128}},
    };
    for (const auto& c : cases) {
        const TCellStyle s = CellStyle(c.Cell);
        EXPECT_EQ(s.Background, c.Background) << c.What;
        EXPECT_EQ(s.TextColour, c.Text) << c.What;
        EXPECT_EQ(s.SmallFont, c.Cell.Kind == TCellKind::Open) << c.What;
    }
}

TEST(CellStyleTest, BoxesAlternate) {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            const bool tinted = (row / 3 + col / 3) % 2 == 0;
            EXPECT_EQ(BoxColour(row, col), tinted ? CellColours::EvenBox : CellColours::OddBox)
                << row << "," << col;
        }
}

TEST(CellStyleTest, CursorWalksBoxByBox) {
    const struct {
        TGridPos From, To;
    } steps[] = {{{0, 0}, {0, 1}}, {{0, 2}, {1, 0}}, {{2, 2}, {0, 3}}, {{2, 8}, {3, 0}},
                 {{8, 8}, {0, 0}}, {{4, 5}, {5, 3}}, {{5, 5}, {3, 6}}, {{8, 2}, {6, 3}}};
    for (const auto& s : steps)
        EXPECT_EQ(NextCursor(s.From), s.To) << s.From.Row << "," << s.From.Col;

    // The walk visits every cell once before it comes back to the start.
    TGridPos p{0, 0};
    bool seen[81] = {};
    for (int i = 0; i < 81; ++i) {
        EXPECT_FALSE(seen[p.Row * 9 + p.Col]);
        seen[p.Row * 9 + p.Col] = true;
        p = NextCursor(p);
    }
    EXPECT_EQ(p, (TGridPos{0, 0}));
}

TEST(CellStyleTest, GridGeometryFitsTheWindow) {
    EXPECT_EQ(GridGeometry::Width, 418);
    EXPECT_EQ(GridGeometry::Height, 400);
    EXPECT_EQ(GridCellRect(0, 0), (TCellRect{2, 2, 47, 45}));
    EXPECT_EQ(GridCellRect(8, 8), (TCellRect{370, 354, 415, 397}));
    EXPECT_EQ(GridCellAt(2, 2), (TGridPos{0, 0}));
    EXPECT_EQ(GridCellAt(47, 45), (TGridPos{0, 0})) << "the line after a cell counts to it";
    EXPECT_EQ(GridCellAt(48, 46), (TGridPos{1, 1}));
    EXPECT_EQ(GridCellAt(414, 396), (TGridPos{8, 8}));
    EXPECT_EQ(GridCellAt(1, 20), (TGridPos{-1, -1}));
    EXPECT_EQ(GridCellAt(416, 20), (TGridPos{-1, -1}));
}

TEST(CellStyleTest, TextPlacement) {
    EXPECT_EQ(CentredText({2, 2, 47, 45}, 20, 31).X, 14);
    EXPECT_EQ(CentredText({2, 2, 47, 45}, 20, 31).Y, 8);
    // A text wider than the cell: the division truncates toward zero.
    EXPECT_EQ(CentredText({0, 0, 45, 43}, 50, 10).X, -2);
    EXPECT_EQ(CentredText({0, 0, 45, 43}, 48, 10).X, -1);

    EXPECT_EQ(SplitCellText("1359", true).Second, "");
    const TCellLines two = SplitCellText("12345678", true);
    EXPECT_EQ(two.First, "1234");
    EXPECT_EQ(two.Second, "5678");
    EXPECT_EQ(SplitCellText("12345", false).Second, "") << "only open cells break";
}

} // namespace
} // namespace ravelo
