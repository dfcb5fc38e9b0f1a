#pragma once
#include "picture/gridfinder.h"
#include "picture/puzzlepicture.h"

#include <cstdint>
#include <vector>

namespace ravelo::picture {

// A cell's pixels between its lines, inclusive.
struct TCellBox {
    int X0, Y0, X1, Y1;
};

TCellBox CellBox(const TGridLines& g, int row, int col);
std::vector<uint8_t> CellPixels(const TGrayPicture& p, const TCellBox& b);

// The cross variant draws the grid's two diagonals through the digits. Where they are drawn,
// their pixels in a cell are turned to the cell's ground before the cell is looked at, except
// where ink goes on beyond the line (a digit's stroke across it) or, for a light line, where
// the ink is much darker than the line.
class TDiagonals {
public:
    TDiagonals(const TGrayPicture& p, const TGridLines& g);
    // Marks in cut (as large as cell) the pixels it took out, and returns how far apart the
    // pieces of a stroke it cut may lie, 0 where it took nothing.
    int Erase(std::vector<uint8_t>& cell, std::vector<uint8_t>& cut, const TCellBox& b, int row,
              int col) const;

private:
    struct TLine {
        double X0, Y0, X1, Y1;
    };
    const TGrayPicture& Pic;
    TLine Lines[2];
    bool Drawn[2] = {false, false};
    int Level[2] = {0, 0};
    double HalfWidth[2] = {1, 1};

    double XAt(int which, double y) const;
    double HalfWidthOf(int which, const TGridLines& g) const;
};

} // namespace ravelo::picture
