#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelo {

// A picture as the reader sees it: 8-bit luminance (0 black, 255 white), row after row.
struct TGrayPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels; // Width * Height
};

// What the reader made of a picture.
struct TPictureRead {
    // A 9x9 grid was found and every cell read with confidence.
    bool Found = false;
    // Board order: the digit read in each cell, 0 for an open one (candidates written small
    // in a cell read as open).
    std::array<uint8_t, 81> Digits{};
    // Why not, for the user (UTF-8, Japanese): no grid, or the cell that could not be read.
    std::string Error;
    // The grid found, in the picture's pixels.
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Finds the largest 9x9 number-place grid in the picture and reads its digits. Nothing in the
// picture can make it fail other than by saying so.
TPictureRead ReadPuzzlePicture(const TGrayPicture& picture);

} // namespace ravelo
