#pragma once
#include "board/nummatrix.h"

#include <cstdint>
#include <string>

namespace ravelo {

// A colour as the board drawing computes it: plain red, green and blue channels.
struct TRgb {
    int R = 0;
    int G = 0;
    int B = 0;
    friend constexpr bool operator==(const TRgb&, const TRgb&) = default;
};

namespace CellColours {
inline constexpr TRgb EvenBox{238, 238, 255};
inline constexpr TRgb OddBox{255, 255, 255};
inline constexpr TRgb Clash{255, 0, 0};
inline constexpr TRgb Answer{255, 221, 170};
inline constexpr TRgb Highlight{255, 255, 153};
inline constexpr TRgb HighlightOnClash{153, 255, 15};
inline constexpr TRgb OpenText{0, 0, 0};
inline constexpr TRgb OpenTextDimmed{128, 128, 128};
inline constexpr TRgb GivenText{48, 48, 176};
inline constexpr TRgb GivenTextDimmed{96, 96, 176};
inline constexpr TRgb DeducedText{0, 176, 0};
inline constexpr TRgb DeducedTextDimmed{96, 176, 96};
} // namespace CellColours

// What the drawing of one cell needs to know about it.
struct TCellFacts {
    int Row = 0;
    int Col = 0;
    TCellKind Kind = TCellKind::Open;
    uint16_t Candidates = 0; // bits 0-8 of the cell word
    bool Consistent = true;  // no fixed peer holds the same digit
    bool AnswerCell = false;
    uint16_t HighlightMask = 0; // digits picked in the digit selector, 0 = none
};

// How one cell is painted: its fill, the colour of its text and whether the text uses the
// small candidate font.
struct TCellStyle {
    TRgb Background;
    TRgb TextColour;
    bool SmallFont = false;
};

// The background of a cell's box: the corner boxes and the centre are tinted.
TRgb BoxColour(int row, int col);
// A highlighted fixed cell gets a cooler tint of the highlight colour.
TRgb FixedHighlightTint(TRgb c);
// A cell that cannot hold a picked digit gets a pale gray tint of its background.
TRgb DimTint(TRgb c);
TRgb DigitColour(TCellKind kind, bool dimmed);
TCellStyle CellStyle(const TCellFacts& cell);

// The cursor walks the board box by box, each box in reading order; (row, col) in, next out.
struct TGridPos {
    int Row = 0;
    int Col = 0;
    friend constexpr bool operator==(const TGridPos&, const TGridPos&) = default;
};
TGridPos NextCursor(TGridPos p);

// Geometry of the number grid: a 2 px sunken border, then 45 x 43 px cells with one-pixel
// lines after each of them.
namespace GridGeometry {
inline constexpr int Border = 2;
inline constexpr int ColWidth = 45;
inline constexpr int RowHeight = 43;
inline constexpr int LineWidth = 1;
inline constexpr int Width = 2 * Border + 9 * (ColWidth + LineWidth);   // 418
inline constexpr int Height = 2 * Border + 9 * (RowHeight + LineWidth); // 400
} // namespace GridGeometry

struct TCellRect {
    int Left = 0;
    int Top = 0;
    int Right = 0; // exclusive
    int Bottom = 0;
    friend constexpr bool operator==(const TCellRect&, const TCellRect&) = default;
};
TCellRect GridCellRect(int col, int row);
// The cell under a point of the grid (the line after a cell counts to it), or {-1, -1} on
// the border or outside.
TGridPos GridCellAt(int x, int y);

// Where text of the given size is drawn to stand centred in a rectangle (truncating division,
// as the drawing has always done).
struct TTextOrigin {
    int X = 0;
    int Y = 0;
};
TTextOrigin CentredText(const TCellRect& r, int textWidth, int textHeight);

// An open cell's candidates are shown on two lines when there are more than four of them.
struct TCellLines {
    std::string First;
    std::string Second; // empty: one line
};
TCellLines SplitCellText(const std::string& text, bool open);

} // namespace ravelo
