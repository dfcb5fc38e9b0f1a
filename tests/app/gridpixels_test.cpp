#include "cellstyle.h"
#include "mainform_fixture.h"

#include <QImage>

namespace ravelo {
namespace {

constexpr uint16_t Bit(int digit) {
    return static_cast<uint16_t>(0x200 >> digit);
}

// The grid drawn into an image, read cell by cell.
class GridPixelsTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Board().SetCell(TNumMatrix::Index(0, 0), 0x8000 | Bit(5)); // given
        Board().SetCell(TNumMatrix::Index(0, 4), 0xC000 | Bit(3)); // deduced
        Board().SetCell(TNumMatrix::Index(1, 4), 0x4000 | Bit(4)); // entered
        Board().SetCell(TNumMatrix::Index(4, 0), 0x8000 | Bit(7)); // two clashing 7s
        Board().SetCell(TNumMatrix::Index(4, 8), 0x8000 | Bit(7));
        Board().Recalculate();
        Form->RefreshWindow();
    }

    QImage Shot() { return Form->NumGrid->grab().toImage(); }
    // The background near the cell's top-left corner, where no text reaches.
    static QColor Background(const QImage& img, int row, int col) {
        const TCellRect r = GridCellRect(col, row);
        return img.pixelColor(r.Left + 2, r.Top + 2);
    }
    // How many pixels of the cell have exactly this colour.
    static int Count(const QImage& img, int row, int col, TRgb c) {
        const TCellRect r = GridCellRect(col, row);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (img.pixelColor(x, y) == QColor(c.R, c.G, c.B)) ++n;
        return n;
    }
    static TRgb Rgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }
};

TEST_F(GridPixelsTest, CellsAreColouredByBoxOriginAndClash) {
    const QImage img = Shot();
    EXPECT_EQ(Rgb(Background(img, 0, 0)), (TRgb{238, 238, 255}));
    EXPECT_EQ(Rgb(Background(img, 0, 4)), (TRgb{255, 255, 255}));
    EXPECT_EQ(Rgb(Background(img, 4, 4)), (TRgb{238, 238, 255}));
    EXPECT_EQ(Rgb(Background(img, 4, 0)), (TRgb{255, 0, 0}));
    EXPECT_EQ(Rgb(Background(img, 4, 8)), (TRgb{255, 0, 0}));
    // Large digits in the colour of their origin; the solid strokes hold the exact colour.
    EXPECT_GT(Count(img, 0, 0, {48, 48, 176}), 20) << "given";
    EXPECT_GT(Count(img, 0, 4, {0, 176, 0}), 20) << "deduced";
    EXPECT_GT(Count(img, 1, 4, {0, 0, 0}), 20) << "entered";
    EXPECT_GT(Count(img, 4, 0, {48, 48, 176}), 20) << "given on red";
    // Open cells show their candidates small and black; (8, 8) has many, on two lines.
    EXPECT_GT(Count(img, 8, 8, {0, 0, 0}), 0);
    EXPECT_EQ(Count(img, 8, 8, {48, 48, 176}), 0);
}

TEST_F(GridPixelsTest, APickHighlightsAndDimsTheRest) {
    ClickDigit(7);
    ASSERT_EQ(Form->HighlightMask(), Bit(7));
    const QImage img = Shot();
    EXPECT_EQ(Rgb(Background(img, 4, 0)), (TRgb{137, 255, 239})) << "a clashing 7";
    EXPECT_EQ(Rgb(Background(img, 0, 1)), (TRgb{255, 255, 153})) << "an open cell that can hold 7";
    EXPECT_EQ(Rgb(Background(img, 0, 0)), (TRgb{206, 206, 223})) << "a given 5, dimmed";
    EXPECT_EQ(Rgb(Background(img, 0, 4)), (TRgb{223, 223, 223})) << "a deduced 3, dimmed";
    EXPECT_EQ(Rgb(Background(img, 4, 4)), (TRgb{206, 206, 223})) << "an open cell without 7";
    EXPECT_GT(Count(img, 0, 0, {96, 96, 176}), 20);
    EXPECT_EQ(Count(img, 0, 0, {48, 48, 176}), 0);
    EXPECT_GT(Count(img, 0, 4, {96, 176, 96}), 20);
    EXPECT_GT(Count(img, 1, 4, {128, 128, 128}), 20);
    EXPECT_GT(Count(img, 4, 0, {48, 48, 176}), 20) << "a highlighted digit keeps its colour";

    Form->RefreshWindow();
    EXPECT_EQ(Rgb(Background(Shot(), 0, 0)), (TRgb{238, 238, 255})) << "the refresh ends it";
}

TEST_F(GridPixelsTest, TheRunDrawsTheTriedDigitAtOnce) {
    Form->show();
    // Drawn into the window at once, before any event is handled.
    Form->NumGrid->SetCell(1, 0, QStringLiteral("9"));
    Form->NumGrid->DrawCellNow(1, 0);
    EXPECT_GT(Count(Shot(), 0, 1, {0, 0, 0}), 0);
}

} // namespace
} // namespace ravelo
