#include "picture/digitclassifier.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ravelo::picture {

namespace {
constexpr float kMinChance = 0.9f;
constexpr float kMinMargin = 1.12f;
// Small digits sit between two prototypes of different digits more often; a network this sure
// whose nearest prototype agrees needs no margin.
constexpr float kSureChance = 0.99f;
} // namespace

TDigitGuess ClassifyDigit(const TDigitFeatures& features, const TDigitModel& model) {
    TDigitGuess guess;
    std::vector<float> hidden(size_t(model.Hidden));
    for (int h = 0; h < model.Hidden; ++h) {
        const float* w = model.W1 + size_t(h) * kFeatureCount;
        float sum = model.B1[h];
        for (int i = 0; i < kFeatureCount; ++i) sum += w[i] * features[i];
        hidden[h] = std::max(0.0f, sum);
    }
    float logits[9];
    for (int d = 0; d < 9; ++d) {
        const float* w = model.W2 + size_t(d) * model.Hidden;
        float sum = model.B2[d];
        for (int h = 0; h < model.Hidden; ++h) sum += w[h] * hidden[h];
        logits[d] = sum;
    }
    const int best = int(std::max_element(logits, logits + 9) - logits);
    float total = 0;
    for (int d = 0; d < 9; ++d)
        total += guess.Chances[size_t(d)] = std::exp(logits[d] - logits[best]);
    for (float& c : guess.Chances) c /= total;
    guess.Digit = best + 1;
    guess.Chance = guess.Chances[size_t(best)];

    // In the prototypes' bytes, whose squared differences add up fast in integers.
    constexpr int kShape = kFeatureCount - 1;
    uint8_t shape[kShape];
    for (int i = 0; i < kShape; ++i)
        shape[i] = uint8_t(std::lround(std::clamp(features[i], 0.0f, 1.0f) * 255));
    const float aspect = features[kShape];
    float near[9];
    std::fill(near, near + 9, 1e30f);
    for (int p = 0; p < model.Prototypes; ++p) {
        const uint8_t* proto = model.Prototype + size_t(p) * kFeatureCount;
        int32_t sum = 0;
        for (int i = 0; i < kShape; ++i) {
            const int32_t d = int32_t(shape[i]) - int32_t(proto[i]);
            sum += d * d;
        }
        const float da = aspect - proto[kShape] * PrototypeScale(kShape);
        float& n = near[model.PrototypeDigit[p] - 1];
        n = std::min(n, sum / 65025.0f + da * da);
    }
    const int nearest = int(std::min_element(near, near + 9) - near);
    float other = 1e30f;
    for (int d = 0; d < 9; ++d)
        if (d != best) other = std::min(other, near[d]);
    guess.Distance = std::sqrt(near[best]);
    guess.Margin = guess.Distance > 0 ? std::sqrt(other) / guess.Distance : 1e9f;
    guess.Sure =
        nearest == best && guess.Distance <= model.MaxDistance &&
        (guess.Chance >= kSureChance || (guess.Chance >= kMinChance && guess.Margin >= kMinMargin));
    return guess;
}

} // namespace ravelo::picture
