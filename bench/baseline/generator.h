#pragma once
// The frozen generator the benchmarks compare against (see generator.cpp here).
#include "board/generator.h"

namespace ravelo::baseline {

class TPuzzleGenerator {
public:
    explicit TPuzzleGenerator(uint32_t seed) : Random(seed) {}
    std::optional<TGeneratedPuzzle>
    Generate(bool cross, TRating rating,
             int maxAttempts = ravelo::TPuzzleGenerator::kDefaultAttempts);
    std::array<uint8_t, 81> RandomSolution(bool cross);

private:
    std::mt19937 Random;
};

} // namespace ravelo::baseline
