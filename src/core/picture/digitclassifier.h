#pragma once
#include "picture/cellink.h"

#include <array>
#include <cstdint>

namespace ravelo::picture {

// A small network over the digit's features, and prototypes (one per font and digit) whose
// nearest must agree with it: two different judges rarely err alike.
struct TDigitModel {
    int Hidden = 0;
    const float* W1 = nullptr; // Hidden rows of kFeatureCount
    const float* B1 = nullptr;
    const float* W2 = nullptr; // 9 rows of Hidden
    const float* B2 = nullptr;
    int Prototypes = 0;
    const uint8_t* Prototype = nullptr; // Prototypes rows of kFeatureCount, 255 for 1.0
    const uint8_t* PrototypeDigit = nullptr;
    // Farther than this from every prototype, a shape is none of the digits trained.
    float MaxDistance = 0;
};

// The model the digit trainer made at build time.
const TDigitModel& BuiltInDigitModel();

struct TDigitGuess {
    int Digit = 0;                  // 1..9
    bool Sure = false;              // both judges agree, by a clear margin
    float Chance = 0;               // the network's
    std::array<float, 9> Chances{}; // the network's, for each digit 1..9
    float Distance = 0;             // to the nearest prototype
    float Margin = 0;               // the nearest prototype of another digit, over Distance
};

TDigitGuess ClassifyDigit(const TDigitFeatures& features, const TDigitModel& model);

// Prototype values are stored in a byte; the width over height feature is halved for it.
inline float PrototypeScale(int feature) {
    return feature == kFeatureCount - 1 ? 2.0f / 255 : 1.0f / 255;
}

} // namespace ravelo::picture
