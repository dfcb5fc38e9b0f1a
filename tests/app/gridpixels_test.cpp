#include "board/cellstack.h"
#include "fontbridge.h"
#include "frame/cellstyle.h"
#include "mainform_fixture.h"

#include <QImage>

namespace ravelo {
namespace {

// The grid drawn into an image, read cell by cell.
class GridPixelsTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Board().SetCell(TNumMatrix::Index(0, 0), 0x8000 | DigitBit(5)); // given
        Board().SetCell(TNumMatrix::Index(0, 4), 0xC000 | DigitBit(3)); // deduced
        Board().SetCell(TNumMatrix::Index(1, 4), 0x4000 | DigitBit(4)); // entered
        Board().SetCell(TNumMatrix::Index(4, 0), 0x8000 | DigitBit(7)); // two clashing 7s
        Board().SetCell(TNumMatrix::Index(4, 8), 0x8000 | DigitBit(7));
        Board().Recalculate();
        Form->RefreshWindow();
    }

    QImage Shot() { return NumGrid()->grab().toImage(); }
    // The background near the cell's top-left corner, where no text reaches.
    static QColor Background(const QImage& img, int row, int col) {
        const QRect r = GridCellRect(col, row);
        return img.pixelColor(r.left() + 2, r.top() + 2);
    }
    // How many pixels of the cell have exactly this colour.
    static int Count(const QImage& img, int row, int col, const QColor& c) {
        const QRect r = GridCellRect(col, row);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y) == c) ++n;
        return n;
    }
    // How many pixels of the cell are dark: thin antialiased text has few of exactly black.
    static int Ink(const QImage& img, int row, int col) {
        const QRect r = GridCellRect(col, row);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    }
    static QColor Rgb(const QColor& c) { return QColor(c.red(), c.green(), c.blue()); }
};

TEST_F(GridPixelsTest, CellsAreColouredByBoxOriginAndClash) {
    const QImage img = Shot();
    EXPECT_EQ(Rgb(Background(img, 0, 0)), (QColor(238, 238, 255)));
    EXPECT_EQ(Rgb(Background(img, 0, 4)), (QColor(255, 255, 255)));
    EXPECT_EQ(Rgb(Background(img, 4, 4)), (QColor(238, 238, 255)));
    EXPECT_EQ(Rgb(Background(img, 4, 0)), (QColor(255, 0, 0)));
    EXPECT_EQ(Rgb(Background(img, 4, 8)), (QColor(255, 0, 0)));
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
    ASSERT_EQ(Form->HighlightMask(), DigitBit(7));
    const QImage img = Shot();
    EXPECT_EQ(Rgb(Background(img, 4, 0)), (QColor(137, 255, 239))) << "a clashing 7";
    EXPECT_EQ(Rgb(Background(img, 0, 1)), (QColor(255, 255, 153)))
        << "an open cell that can hold 7";
    EXPECT_EQ(Rgb(Background(img, 0, 0)), (QColor(206, 206, 223))) << "a given 5, dimmed";
    EXPECT_EQ(Rgb(Background(img, 0, 4)), (QColor(223, 223, 223))) << "a deduced 3, dimmed";
    EXPECT_EQ(Rgb(Background(img, 4, 4)), (QColor(206, 206, 223))) << "an open cell without 7";
    EXPECT_GT(Count(img, 0, 0, {96, 96, 176}), 20);
    EXPECT_EQ(Count(img, 0, 0, {48, 48, 176}), 0);
    EXPECT_GT(Count(img, 0, 4, {96, 176, 96}), 20);
    EXPECT_GT(Count(img, 1, 4, {128, 128, 128}), 20);
    EXPECT_GT(Count(img, 4, 0, {48, 48, 176}), 20) << "a highlighted digit keeps its colour";

    Form->RefreshWindow();
    EXPECT_EQ(Rgb(Background(Shot(), 0, 0)), (QColor(238, 238, 255))) << "the refresh ends it";
}

TEST_F(GridPixelsTest, TheRunDrawsTheTriedDigitAtOnce) {
    Form->show();
    // Drawn into the window at once, before any event is handled.
    NumGrid()->SetCell(1, 0, QStringLiteral("9"));
    NumGrid()->DrawCellNow(1, 0);
    EXPECT_GT(Ink(Shot(), 0, 1), 0);
}

TEST_F(GridPixelsTest, CandidatesKeepTheirRegularWeightWhateverTheGridsFont) {
    // An open cell with eight candidates, drawn in the candidate colour (black).
    Board().SetCell(TNumMatrix::Index(8, 0), 0x1FE);
    Form->RefreshWindow();
    const int heavyGrid = Ink(Shot(), 8, 0);
    ASSERT_GT(heavyGrid, 20);
    NumGrid()->setFont(PixelFont(QStringLiteral("Arial Black"), 27, QFont::Normal));
    EXPECT_EQ(Ink(Shot(), 8, 0), heavyGrid)
        << "the candidates take nothing from the grid's heavy digit font";
}

} // namespace
} // namespace ravelo
