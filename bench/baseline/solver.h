#pragma once
// The frozen solver the benchmarks compare against (see solver.cpp here).
#include "board/solver.h"

namespace ravelo::baseline {

TSolveResult SolveDigits(const std::array<uint8_t, 81>& digits, bool cross, int cap = 2);

} // namespace ravelo::baseline
