#pragma once
#include <array>
#include <cstdint>

// What ink a cell holds, and the digit's shape as the classifier takes it. The digit trainer
// builds its examples through the same code, so that both see a digit alike.
namespace ravelo::picture {

constexpr int kFeatureSide = 16;
// The digit's ink resampled to kFeatureSide squared, then its width over its height.
constexpr int kFeatureCount = kFeatureSide * kFeatureSide + 1;
using TDigitFeatures = std::array<float, kFeatureCount>;

enum class TCellInk {
    Open,  // no ink, or only marks far smaller than a digit (candidates)
    Digit, // one digit-sized shape
    Odd,   // ink that is neither
};

struct TCellLook {
    TCellInk Ink = TCellInk::Open;
    TDigitFeatures Features{};
    // The ink's height over the cell's, where it is digit-sized; and whether it is odd only
    // for being too small for a digit and too tall for candidates (the picture's other
    // digits may tell which).
    double Height = 0;
    bool InBetween = false;
};

// cell: the luminance between the cell's lines, width x height, row after row. Ink within 6 %
// of the cell's height of the digit's box is part of the digit. Where a line was taken out of
// the cell (cut: nonzero for its pixels) and may have cut a stroke, pieces that both border
// the cut are one within join pixels.
TCellLook LookAtCell(const uint8_t* cell, int width, int height, int join = 0,
                     const uint8_t* cut = nullptr);

} // namespace ravelo::picture
