#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace ravelo::picture {

// A cell whose shape the judges doubt: the network's chance for each digit 1-9 there.
struct TDoubtedDigit {
    int Cell = 0;
    std::array<float, 9> Chances{};
};

// A published puzzle has one solution, and a misread given almost always leaves it none or
// several. So where the network names each doubted digit with little doubt, the puzzle can
// vouch for them: one solution with them in, and no one of them replaced by a digit the
// network gives any chance leaving one solution too (under the plain rule or the cross rule
// alike). Then the doubted digits are written into digits (the sure ones) and it returns
// true; otherwise digits are left as they were.
bool VouchBySolution(std::array<uint8_t, 81>& digits, const std::vector<TDoubtedDigit>& doubted);

} // namespace ravelo::picture
