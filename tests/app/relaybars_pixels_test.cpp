#include "mainform_fixture.h"

#include <QImage>
#include <QLineEdit>

namespace ravelo {
namespace {

const QColor Grey(128, 128, 128);
const QColor Brick(160, 48, 48);
const QColor Black(0, 0, 0);
const QColor Orange(255, 221, 170);
const QColor EvenBox(238, 238, 255);
const QColor OddBox(255, 255, 255);

// Named cells on an empty board, drawn into an image. Every cell is open with all candidates,
// so it shows no digits and only the names' frames and texts stand on its fill.
class RelayPixelsTest : public MainFormTest {
protected:
    QImage Shot() {
        Form->RefreshWindow();
        return NumGrid()->grab().toImage();
    }
    static QColor At(const QImage& img, int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return {c.red(), c.green(), c.blue()};
    }
    // The colours along the right half of a cell's middle row, from its right edge inwards:
    // away from the name at the top-left.
    static std::vector<QColor> FromRight(const QImage& img, int row, int col, int n) {
        const QRect r = GridCellRect(col, row);
        std::vector<QColor> out;
        for (int i = 0; i < n; ++i) out.push_back(At(img, r.right() - i, r.center().y()));
        return out;
    }
    static std::vector<QColor> FromBottom(const QImage& img, int row, int col, int n) {
        const QRect r = GridCellRect(col, row);
        std::vector<QColor> out;
        for (int i = 0; i < n; ++i) out.push_back(At(img, r.center().x(), r.bottom() - i));
        return out;
    }
    // Pixels of the cell's top-left corner region, inside the frames, that are not the fill:
    // the name's strokes.
    static int NameInk(const QImage& img, int row, int col, const QColor& fill) {
        const QRect r = GridCellRect(col, row);
        int n = 0;
        for (int y = r.top() + 5; y < r.top() + 14; ++y)
            for (int x = r.left() + 5; x < r.left() + 20; ++x) n += At(img, x, y) != fill;
        return n;
    }
    TNameList& Names() { return Board().Names; }
};

using Colours = std::vector<QColor>;

TEST_F(RelayPixelsTest, EachAttributeHasItsFrames) {
    // (0, 0) lies in a tinted box, (0, 4) in a white one.
    Names().SetCellName(0, 0, TNameAttr::CopySource, "A");
    Names().SetCellName(0, 4, TNameAttr::PasteDest, "B");
    Names().SetCellName(1, 4, TNameAttr::CopyPaste, "C");
    Names().SetCellName(0, 1, TNameAttr::Answer, "D");
    const QImage img = Shot();
    const QColor e = EvenBox, w = OddBox;

    // A copy source: one grey frame one pixel in.
    EXPECT_EQ(FromRight(img, 0, 0, 4), (Colours{e, Grey, e, e}));
    EXPECT_EQ(FromBottom(img, 0, 0, 4), (Colours{e, Grey, e, e}));
    // A paste destination: frames at one, two and four pixels in.
    EXPECT_EQ(FromRight(img, 0, 4, 6), (Colours{w, Grey, Grey, w, Grey, w}));
    EXPECT_EQ(FromBottom(img, 0, 4, 6), (Colours{w, Grey, Grey, w, Grey, w}));
    // Copy-and-paste: the same frames in brick red.
    EXPECT_EQ(FromRight(img, 1, 4, 6), (Colours{w, Brick, Brick, w, Brick, w}));
    // An answer cell: the orange fill and one grey frame.
    EXPECT_EQ(FromRight(img, 0, 1, 4), (Colours{Orange, Grey, Orange, Orange}));

    // The name stands at the top-left, grey on the cell's fill.
    EXPECT_GT(NameInk(img, 0, 0, e), 3);
    EXPECT_GT(NameInk(img, 0, 1, Orange), 3);
    const QRect r = GridCellRect(0, 0);
    int grey = 0;
    for (int y = r.top() + 2; y < r.top() + 16; ++y)
        for (int x = r.left() + 2; x < r.left() + 16; ++x) grey += At(img, x, y) == Grey;
    EXPECT_GT(grey, 3) << "the name's solid strokes are grey";
    // An unnamed cell has no frame.
    EXPECT_EQ(FromRight(img, 0, 2, 4), (Colours{e, e, e, e}));
    EXPECT_EQ(NameInk(img, 0, 2, e), 0);
}

TEST_F(RelayPixelsTest, ANamedBlockGetsABlackEdgeAndItsCellsShrink) {
    Names().SetBlockName(4, "P");
    Names().SetCellName(4, 4, TNameAttr::CopySource, "A");
    const QImage img = Shot();
    for (int row = 3; row < 6; ++row)
        for (int col = 3; col < 6; ++col) {
            const QRect r = GridCellRect(col, row);
            for (const QPoint p :
                 {QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y()),
                  QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom())})
                EXPECT_EQ(At(img, p.x(), p.y()), Black) << row << "," << col;
        }
    EXPECT_NE(At(img, GridCellRect(2, 4).right(), GridCellRect(2, 4).center().y()), Black)
        << "a cell outside the block";
    // The name frame moves one pixel in with the shrunk cell.
    EXPECT_EQ(FromRight(img, 4, 4, 4), (Colours{Black, EvenBox, Grey, EvenBox}));
}

TEST_F(RelayPixelsTest, AnAnswerCellsFillReplacesTheClashAndItsDigitStandsOverTheName) {
    Names().SetCellName(0, 0, TNameAttr::Answer, "A");
    Board().SetCell(TNumMatrix::Index(0, 0), 0x8000 | 0x100); // two given 1s in a row
    Board().SetCell(TNumMatrix::Index(0, 8), 0x8000 | 0x100);
    const QImage img = Shot();
    const QRect r = GridCellRect(0, 0);
    int blue = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) blue += At(img, x, y) == QColor(48, 48, 176);
    EXPECT_GT(blue, 20);
    EXPECT_EQ(At(img, r.left() + 3, r.bottom() - 3), Orange);
    const QRect other = GridCellRect(8, 0);
    EXPECT_EQ(At(img, other.left() + 3, other.bottom() - 3), QColor(255, 0, 0));
}

TEST_F(RelayPixelsTest, TheAnswerBoxShowsTheAnswerInNavyOnOrange) {
    Names().SetCellName(0, 0, TNameAttr::Answer, "A");
    LoadPuzzle(CorpusLine("easy.sol.txt", 0));
    auto* answer = Child<QLineEdit>("Answer");
    ASSERT_FALSE(answer->text().isEmpty());
    const QImage img = answer->grab().toImage();
    EXPECT_EQ(At(img, 1, 1), Orange);
    EXPECT_EQ(At(img, img.width() - 2, img.height() - 2), Orange) << "no border";
    int navy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) navy += At(img, x, y) == QColor(0, 0, 128);
    EXPECT_GT(navy, 10);
}

} // namespace
} // namespace ravelo
