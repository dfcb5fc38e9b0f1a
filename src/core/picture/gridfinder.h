#pragma once
#include "picture/puzzlepicture.h"

#include <array>
#include <optional>

namespace ravelo::picture {

// The ten lines of each direction of a grid found in a picture: the first and last pixel row
// (column) that each line covers, top to bottom (left to right). A grid cut off by the
// picture's edge has its outer line there, at -1 or at the picture's width (height).
struct TGridLines {
    std::array<int, 10> RowFirst{}, RowLast{};
    std::array<int, 10> ColFirst{}, ColLast{};
};

// The largest grid of 9x9 cells whose lines are drawn darker than what lies between them, or
// else lighter.
std::optional<TGridLines> FindGrid(const TGrayPicture& picture);

// Pictures larger than this are refused before any work, so that a huge picture cannot stall.
constexpr long kMaxPicturePixels = 16L * 1000 * 1000;

} // namespace ravelo::picture
