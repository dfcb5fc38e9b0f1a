#include "picture/solutionvouch.h"

#include "board/solver.h"

#include <algorithm>
#include <cstddef>

namespace ravelo::picture {

namespace {
// The network's chance for a digit it names right is nearly always above kMinChance, and for
// one it rules out below kNoChance. A few doubted cells only, which also bounds the solves
// (eight others for each).
constexpr float kMinChance = 0.85f, kNoChance = 0.01f;
constexpr std::size_t kMaxDoubted = 6;

int Named(const TDoubtedDigit& d) {
    return int(std::max_element(d.Chances.begin(), d.Chances.end()) - d.Chances.begin()) + 1;
}

bool OneSolution(const std::array<uint8_t, 81>& digits, bool cross) {
    return SolveDigits(digits, cross).Kind() == TSolutionCount::One;
}
} // namespace

bool VouchBySolution(std::array<uint8_t, 81>& digits, const std::vector<TDoubtedDigit>& doubted) {
    if (doubted.empty() || doubted.size() > kMaxDoubted) return false;
    std::array<uint8_t, 81> read = digits;
    for (const TDoubtedDigit& d : doubted) {
        const int named = Named(d);
        if (d.Cell < 0 || d.Cell >= 81 || d.Chances[std::size_t(named - 1)] < kMinChance)
            return false;
        read[std::size_t(d.Cell)] = uint8_t(named);
    }
    for (const bool cross : {false, true}) {
        if (!OneSolution(read, cross)) continue;
        for (const TDoubtedDigit& d : doubted)
            for (int other = 1; other <= 9; ++other) {
                if (other == read[std::size_t(d.Cell)] ||
                    d.Chances[std::size_t(other - 1)] < kNoChance)
                    continue;
                std::array<uint8_t, 81> instead = read;
                instead[std::size_t(d.Cell)] = uint8_t(other);
                if (OneSolution(instead, cross)) return false;
            }
        digits = read;
        return true;
    }
    return false;
}

} // namespace ravelo::picture
