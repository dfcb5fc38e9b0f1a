#include "frame/cellstyle.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelo {
namespace {

constexpr uint16_t D(int digit) {
    return static_cast<uint16_t>(0x200 >> digit);
}

struct TStyleCase {
    const char* What;
    TCellFacts Cell;
    QColor Background;
    QColor Text;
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

// The nine boxes as the user sees them: the corners and the centre tinted, the rest white,
// each colour ending exactly at a box edge.
TEST(CellStyleTest, CornerAndCentreBoxesAreTinted) {
    const std::string expected = "###...###\n"
                                 "###...###\n"
                                 "###...###\n"
                                 "...###...\n"
                                 "...###...\n"
                                 "...###...\n"
                                 "###...###\n"
                                 "###...###\n"
                                 "###...###\n";
    std::string seen;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QColor c = BoxColour(row, col);
            seen += c == QColor(238, 238, 255) ? '#' : c == QColor(255, 255, 255) ? '.' : '?';
        }
        seen += '\n';
    }
    EXPECT_EQ(seen, expected);
}

TEST(CellStyleTest, CandidatesBreakAfterFour) {
    EXPECT_EQ(SplitCellText("1359", true).Second, "");
    const TCellLines two = SplitCellText("12345678", true);
    EXPECT_EQ(two.First, "1234");
    EXPECT_EQ(two.Second, "5678");
    EXPECT_EQ(SplitCellText("12345", false).Second, "") << "only open cells break";
}

} // namespace
} // namespace ravelo
