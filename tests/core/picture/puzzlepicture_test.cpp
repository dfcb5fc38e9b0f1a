#include "picture/puzzlepicture.h"
#include "picturepainter.h"

#include <gtest/gtest.h>

namespace ravelo {
namespace {

using namespace ravelo::testing;

constexpr const char* kPicturePuzzle =
    "..3.2.6..9..3.5..1..18.64....81.29..7.......8..67.82....26.95..8..2.3..9..5.1.3..";

std::string DigitsRead(const TPictureRead& read) {
    std::string line;
    for (const uint8_t d : read.Digits) line += d ? char('0' + d) : '.';
    return line;
}

TGridStyle Style(auto change) {
    TGridStyle s;
    change(s);
    return s;
}

TEST(PuzzlePicture, ReadsGridsDrawnInManyStyles) {
    const struct {
        const char* Name;
        TGridStyle Style;
    } cases[] = {
        {"plain", {}},
        {"small, light thin lines", Style([](TGridStyle& s) {
             s.Cell = 20, s.Thick = 2, s.ThinInk = 190, s.DigitHeight = 0.6;
         })},
        {"large, bold serif, thick lines", Style([](TGridStyle& s) {
             s.Cell = 120, s.Thin = 2, s.Thick = 7,
             s.Font = "truetype/liberation2/LiberationSerif-Bold.ttf";
         })},
        {"shaded boxes, blue digits", Style([](TGridStyle& s) {
             s.Shade = 215, s.DigitInk = 29, s.Font = "truetype/dejavu/DejaVuSans-Bold.ttf";
         })},
        {"coloured ground, red digits", Style([](TGridStyle& s) {
             s.Ground = 235, s.Shade = 200, s.DigitInk = 76, s.DigitHeight = 0.45;
         })},
        {"candidates in the open cells", Style([](TGridStyle& s) {
             s.Cell = 54, s.Candidates = true, s.Font = "truetype/dejavu/DejaVuSerif.ttf";
         })},
        {"the cross variant's diagonals", Style([](TGridStyle& s) { s.Diagonals = true; })},
        {"diagonals through candidates", Style([](TGridStyle& s) {
             s.Cell = 48, s.Diagonals = true, s.Candidates = true, s.DiagonalInk = 90;
         })},
        {"black diagonals", Style([](TGridStyle& s) {
             s.Cell = 36, s.Diagonals = true, s.DiagonalInk = 0, s.DigitHeight = 0.6;
         })},
    };
    for (const auto& c : cases) {
        const int side = 9 * c.Style.Cell;
        TPicturePainter p(side + 60, side + 40, 250);
        DrawGrid(p, 30, 20, kPicturePuzzle, c.Style);
        const TPictureRead read = ReadPuzzlePicture(p.Picture);
        ASSERT_TRUE(read.Found) << c.Name << ": " << read.Error;
        EXPECT_EQ(DigitsRead(read), kPicturePuzzle) << c.Name;
        EXPECT_NEAR(read.Left, 30, c.Style.Thick) << c.Name;
        EXPECT_NEAR(read.Top, 20, c.Style.Thick) << c.Name;
        EXPECT_NEAR(read.Width, side, 2 * c.Style.Thick) << c.Name;
        EXPECT_TRUE(read.Error.empty()) << c.Name;
    }
}

TEST(PuzzlePicture, FindsTheLargestGridInAScreenshot) {
    TPicturePainter p(1280, 800, 240);
    // Around it: text, buttons, a table-like frame and a smaller grid with other digits.
    const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans.ttf"));
    for (int i = 0; i < 40; ++i)
        p.Glyph(font.Draw(char32_t("Ravelo12345"[i % 11]), 14), 20 + i * 28 % 1200,
                20 + i * 97 % 760, 30);
    p.Fill(900, 600, 160, 40, 200);
    DrawGrid(p, 40, 300, std::string(81, '.').replace(0, 1, "7"),
             Style([](TGridStyle& s) { s.Cell = 24; }));
    DrawGrid(p, 400, 80, kPicturePuzzle, Style([](TGridStyle& s) {
                 s.Cell = 64, s.Thin = 1, s.Thick = 3, s.ThinInk = 150, s.DigitInk = 20;
             }));
    p.Roughen(10, 7);
    const TPictureRead read = ReadPuzzlePicture(p.Picture);
    ASSERT_TRUE(read.Found) << read.Error;
    EXPECT_EQ(DigitsRead(read), kPicturePuzzle);
    EXPECT_NEAR(read.Left, 400, 3);
    EXPECT_NEAR(read.Top, 80, 3);
}

TEST(PuzzlePicture, TakesTheGridsOwnFrame) {
    // An export cut at the grid's outer cells: only the inner lines are drawn.
    const TGridStyle thin =
        Style([](TGridStyle& s) { s.Thick = 1, s.ThinInk = 170, s.ThickInk = 170; });
    TPicturePainter cut(359, 359);
    DrawGrid(cut, 0, 0, kPicturePuzzle, thin);
    cut.Fill(0, 0, 360, 1, 255);
    cut.Fill(0, 0, 1, 360, 255);
    // Lines as long as the grid's one cell above and one cell left of it: the grid's lines
    // run on past them, so they are no frame.
    TPicturePainter beside(460, 460);
    beside.Line(20, 20, 420, 20, 1, 0);
    beside.Line(20, 20, 20, 420, 1, 0);
    DrawGrid(beside, 60, 60, kPicturePuzzle, {});
    for (const TPicturePainter* p : {&cut, &beside}) {
        const TPictureRead read = ReadPuzzlePicture(p->Picture);
        ASSERT_TRUE(read.Found) << read.Error;
        EXPECT_EQ(DigitsRead(read), kPicturePuzzle);
    }
}

TEST(PuzzlePicture, ReadsSelectedCellsLightAndDark) {
    TPicturePainter p(460, 460);
    DrawGrid(p, 20, 20, kPicturePuzzle, {});
    // A light highlight on an open cell and on a digit, and a dark selection whose digit is
    // drawn light.
    const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans.ttf"));
    p.Fill(20 + 1 * 40 + 1, 20 + 1 + 0 * 40, 39, 39, 200);
    p.Fill(20 + 2 * 40 + 1, 20 + 1 + 0 * 40, 39, 39, 200);
    p.Glyph(font.Draw(U'3', 22), 20 + 2 * 40 + 20, 20 + 20, 0);
    p.Fill(20 + 4 * 40 + 2, 20 + 2 + 1 * 40, 37, 37, 60);
    p.Glyph(font.Draw(U'4', 22), 20 + 4 * 40 + 20, 20 + 60, 255);
    std::string want = kPicturePuzzle;
    want[13] = '4';
    const TPictureRead read = ReadPuzzlePicture(p.Picture);
    ASSERT_TRUE(read.Found) << read.Error;
    EXPECT_EQ(DigitsRead(read), want);
}

// Boards of tiles on a ground of their own, set apart by gaps, with light lines between the
// boxes and light digits on the tiles.
TEST(PuzzlePicture, ReadsTilesSetApart) {
    const struct {
        const char* Name;
        uint8_t Ground, Tile, Digit, BoxLine; // BoxLine 0: none
        int Cell, Gap;
        bool Selected; // a light frame inside the top left tile
    } cases[] = {
        {"dark tiles, light box lines", 60, 100, 250, 220, 60, 8, false},
        {"light tiles, dark gaps, light box lines", 40, 120, 255, 160, 44, 6, false},
        {"a selected tile framed", 60, 100, 250, 220, 60, 8, true},
    };
    for (const auto& c : cases) {
        const int side = 9 * c.Cell;
        TPicturePainter p(side + 80, side + 60, c.Ground);
        const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans-Bold.ttf"));
        const int left = 40, top = 30;
        for (int i = 0; i < 81; ++i) {
            const int x = left + i % 9 * c.Cell, y = top + i / 9 * c.Cell;
            p.Fill(x + c.Gap / 2, y + c.Gap / 2, c.Cell - c.Gap, c.Cell - c.Gap, c.Tile);
            if (kPicturePuzzle[i] != '.')
                p.Glyph(font.Draw(char32_t(kPicturePuzzle[i]), c.Cell / 2), x + c.Cell / 2,
                        y + c.Cell / 2, c.Digit);
        }
        for (int i = 0; c.BoxLine && i <= 9; i += 3) {
            p.Line(left + i * c.Cell, top, left + i * c.Cell, top + side, 3, c.BoxLine);
            p.Line(left, top + i * c.Cell, left + side, top + i * c.Cell, 3, c.BoxLine);
        }
        if (c.Selected) {
            const int a = left + c.Gap / 2 + 2, b = left + c.Cell - c.Gap / 2 - 3;
            p.Line(a, top + a - left, b, top + a - left, 3, 230);
            p.Line(a, top + b - left, b, top + b - left, 3, 230);
            p.Line(a, top + a - left, a, top + b - left, 3, 230);
            p.Line(b, top + a - left, b, top + b - left, 3, 230);
        }
        const TPictureRead read = ReadPuzzlePicture(p.Picture);
        ASSERT_TRUE(read.Found) << c.Name << ": " << read.Error;
        EXPECT_EQ(DigitsRead(read), kPicturePuzzle) << c.Name;
    }
}

// A board of tiles on a ground of its own, with light lines round its boxes but none along its
// top and right side, where the board's ground simply ends against the picture's.
TEST(PuzzlePicture, TakesTheStepToThePicturesGroundForAMissingFrameLine) {
    const int cell = 24, gap = 4, side = 9 * cell, left = 40, top = 30;
    TPicturePainter p(side + 80, side + 60, 35);
    p.Fill(left, top, side, side, 80);
    const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans-Bold.ttf"));
    for (int i = 0; i < 81; ++i) {
        const int x = left + i % 9 * cell, y = top + i / 9 * cell;
        p.Fill(x + gap / 2, y + gap / 2, cell - gap, cell - gap, 125);
        if (kPicturePuzzle[i] != '.')
            p.Glyph(font.Draw(char32_t(kPicturePuzzle[i]), cell / 2), x + cell / 2, y + cell / 2,
                    250);
    }
    for (const int i : {0, 3, 6})
        p.Line(left + i * cell + 1, top, left + i * cell + 1, top + side, 2, 200);
    for (const int i : {3, 6, 9})
        p.Line(left, top + i * cell - 1, left + side, top + i * cell - 1, 2, 200);
    const TPictureRead read = ReadPuzzlePicture(p.Picture);
    ASSERT_TRUE(read.Found) << read.Error;
    EXPECT_EQ(DigitsRead(read), kPicturePuzzle);
}

// Small tiles with light rims, set apart by dark gaps, in a small picture: a long reach takes
// each tile for a line between two rims.
TEST(PuzzlePicture, ReadsSmallRimmedTiles) {
    const int cell = 20, side = 9 * cell, left = 30, top = 24;
    TPicturePainter p(side + 60, side + 50, 40);
    p.Fill(left, top, side, side, 55);
    const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans-Bold.ttf"));
    for (int i = 0; i < 81; ++i) {
        const int x = left + i % 9 * cell, y = top + i / 9 * cell;
        p.Fill(x + 1, y + 1, cell - 2, cell - 2, 150);
        p.Fill(x + 2, y + 2, cell - 4, cell - 4, 90);
        if (kPicturePuzzle[i] != '.')
            p.Glyph(font.Draw(char32_t(kPicturePuzzle[i]), cell / 2), x + cell / 2, y + cell / 2,
                    245);
    }
    const TPictureRead read = ReadPuzzlePicture(p.Picture);
    ASSERT_TRUE(read.Found) << read.Error;
    EXPECT_EQ(DigitsRead(read), kPicturePuzzle);
}

TEST(PuzzlePicture, ReadsALoneLargeCandidateBesideLargerGivensAsOpen) {
    TPicturePainter p(460, 460);
    DrawGrid(p, 20, 20, kPicturePuzzle, {});
    const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans.ttf"));
    // A candidate drawn in the middle of its cell, a quarter of the cell tall.
    p.Glyph(font.Draw(U'5', 11), 200, 120, 90);
    const TPictureRead read = ReadPuzzlePicture(p.Picture);
    ASSERT_TRUE(read.Found) << read.Error;
    EXPECT_EQ(DigitsRead(read), kPicturePuzzle);
}

TEST(PuzzlePicture, NamesTheCellItCannotRead) {
    const glyphs::TGlyphFont font(TestFont("truetype/dejavu/DejaVuSans.ttf"));
    // Each spoils the open cell in row 3, column 5 (x 180..220, y 100..140) of a grid whose
    // givens are 14 pixels tall.
    const struct {
        const char* Name;
        void (*Spoil)(TPicturePainter&, const glyphs::TGlyphFont&);
    } cases[] = {
        {"a blot",
         [](TPicturePainter& p, const glyphs::TGlyphFont&) { p.Fill(188, 108, 24, 24, 0); }},
        {"ink too tall for candidates beside the givens, too small for a digit",
         [](TPicturePainter& p, const glyphs::TGlyphFont& f) {
             p.Glyph(f.Draw(U'8', 11), 200, 120, 0);
         }},
        {"a digit in the cell's corner",
         [](TPicturePainter& p, const glyphs::TGlyphFont& f) {
             p.Glyph(f.Draw(U'4', 16), 190, 112, 0);
         }},
        {"a bar from the cell's edge",
         [](TPicturePainter& p, const glyphs::TGlyphFont&) { p.Fill(181, 110, 9, 20, 0); }},
    };
    for (const auto& c : cases) {
        TPicturePainter p(460, 460);
        DrawGrid(p, 20, 20, kPicturePuzzle, Style([](TGridStyle& s) { s.DigitHeight = 0.36; }));
        c.Spoil(p, font);
        const TPictureRead read = ReadPuzzlePicture(p.Picture);
        EXPECT_FALSE(read.Found) << c.Name;
        EXPECT_EQ(read.Error, "画像の3行5列目のマスが読み取れません。") << c.Name;
    }
}

TEST(PuzzlePicture, RefusesDigitsThatClash) {
    std::string clash = kPicturePuzzle;
    clash[1] = '3'; // row 1 has a 3 in column 3
    TPicturePainter p(460, 460);
    DrawGrid(p, 20, 20, clash, {});
    const TPictureRead read = ReadPuzzlePicture(p.Picture);
    EXPECT_FALSE(read.Found);
    EXPECT_EQ(read.Error, "画像の1行3列目の数字が同じ行・列・ブロックにもあります。");
}

TEST(PuzzlePicture, SaysWhenThereIsNoGrid) {
    TPicturePainter blank(800, 600, 255);
    TPicturePainter noise(400, 300);
    noise.Roughen(120, 3);
    // A grid of 8x8 cells and one of 10x10 are not number-place grids.
    TPicturePainter eight(500, 500);
    for (int i = 0; i <= 8; ++i) {
        eight.Line(20 + i * 50, 20, 20 + i * 50, 420, 2, 0);
        eight.Line(20, 20 + i * 50, 420, 20 + i * 50, 2, 0);
    }
    TGrayPicture wrongSize = blank.Picture;
    wrongSize.Pixels.pop_back();
    TGrayPicture empty;
    TGrayPicture negative;
    negative.Width = -5;
    negative.Height = 400;
    for (const TGrayPicture* picture :
         {&blank.Picture, &noise.Picture, &eight.Picture, &wrongSize, &empty, &negative}) {
        const TPictureRead read = ReadPuzzlePicture(*picture);
        EXPECT_FALSE(read.Found);
        EXPECT_EQ(read.Error, "画像の中に9×9の盤が見つかりません。");
        EXPECT_EQ(DigitsRead(read), std::string(81, '.'));
    }
}

} // namespace
} // namespace ravelo
