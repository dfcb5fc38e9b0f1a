#pragma once
#include "glyphs.h"

#include <functional>

// Digits drawn as a pen would, for puzzles shown in handwriting: each digit in the common ways
// people write it, its points moved a little at random.
namespace ravelo::glyphs {

// How many ways of writing the digit (1..9) there are.
int StrokeStyles(int digit);

struct TPen {
    double Width = 0.1;  // of the digit's height
    double Slant = 0;    // x moved by this much per unit of height, upwards
    double Turn = 0;     // radians
    double Narrow = 0.6; // width over height
    double Wobble = 0;   // each point moved by up to this share of the height
};

// uniform(lo, hi) gives the wobble; a pen of width 0 and no wobble draws the style as it is.
TGlyph DrawStrokeDigit(int digit, int style, int digitHeight, const TPen& pen,
                       const std::function<double(double, double)>& uniform);

} // namespace ravelo::glyphs
