#include "frame/numgridgeometry.h"

#include <gtest/gtest.h>

namespace ravelo {
namespace {

TEST(NumGridGeometryTest, CursorWalksBoxByBox) {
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

TEST(NumGridGeometryTest, GridGeometryFitsTheWindow) {
    EXPECT_EQ(GridGeometry::Width, 418);
    EXPECT_EQ(GridGeometry::Height, 400);
    EXPECT_EQ(GridCellRect(0, 0), QRect(2, 2, 45, 43));
    EXPECT_EQ(GridCellRect(8, 8), QRect(370, 354, 45, 43));
    EXPECT_EQ(GridCellAt({2, 2}), (TGridPos{0, 0}));
    EXPECT_EQ(GridCellAt({47, 45}), (TGridPos{0, 0})) << "the line after a cell counts to it";
    EXPECT_EQ(GridCellAt({48, 46}), (TGridPos{1, 1}));
    EXPECT_EQ(GridCellAt({414, 396}), (TGridPos{8, 8}));
    EXPECT_EQ(GridCellAt({1, 20}), (TGridPos{-1, -1}));
    EXPECT_EQ(GridCellAt({416, 20}), (TGridPos{-1, -1}));
}

TEST(NumGridGeometryTest, TextPlacement) {
    EXPECT_EQ(CentredText({2, 2, 45, 43}, 20, 31).x(), 14);
    EXPECT_EQ(CentredText({2, 2, 45, 43}, 20, 31).y(), 8);
    // A text wider than the cell: the division truncates toward zero.
    EXPECT_EQ(CentredText({0, 0, 45, 43}, 50, 10).x(), -2);
    EXPECT_EQ(CentredText({0, 0, 45, 43}, 48, 10).x(), -1);
}

} // namespace
} // namespace ravelo
