#include "picture/gridfinder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ravelo::picture {

namespace {

// A line pixel is darker by kContrast than some pixel on each side across the line within
// kReach, so lines up to kReach - 1 pixels thick count, on white or shaded ground alike.
constexpr int kContrast = 20;
constexpr int kReach = 10;
// Lines cross each other; a crossing is dark on all sides and so breaks the other line.
constexpr int kJoinGap = 10;
// The smallest grid side looked for: about 17 pixels a cell.
constexpr int kMinSide = 150;
// A row (column) is part of a line when this share of the grid's width (height) is line;
// between two lines some row must have at most kGapShare.
constexpr double kLineShare = 0.45;
constexpr double kGapShare = 0.2;
// No picture may keep the finder busy for long.
constexpr int kMaxCandidates = 300;
constexpr int kMaxBands = 400;

struct TBand {
    int First, Last;
    double Centre() const { return (First + Last) / 2.0; }
};

struct TSegment {
    int Y, A, B;
    int Length() const { return B - A + 1; }
};

class TFinder {
public:
    explicit TFinder(const TGrayPicture& picture)
        : W(picture.Width), H(picture.Height), Px(picture.Pixels.data()) {
        Masks();
    }

    std::optional<TGridLines> Find() {
        std::vector<TSegment> segments = Segments();
        std::stable_sort(segments.begin(), segments.end(),
                         [](const auto& l, const auto& r) { return l.Length() > r.Length(); });
        std::optional<TGridLines> best;
        long bestArea = 0;
        std::vector<TSegment> tried; // A, B and the rows searched, as Y .. B
        int candidates = 0;
        for (const TSegment& s : segments) {
            if (best && s.Y >= best->RowFirst[0] && s.Y <= best->RowLast[9] &&
                s.A >= best->ColFirst[0] - kJoinGap && s.B <= best->ColLast[9] + kJoinGap)
                continue;
            if (std::any_of(tried.begin(), tried.end(), [&](const TSegment& t) {
                    return std::abs(t.A - s.A) <= 6 && std::abs(t.B - s.B) <= 6 && s.Y >= t.Y - 1 &&
                           s.Y <= t.Y + 1;
                }))
                continue;
            if (++candidates > kMaxCandidates) break;
            tried.push_back(s);
            const std::optional<TGridLines> grid = GridAround(s);
            if (!grid) continue;
            const long area =
                long(grid->ColLast[9] - grid->ColFirst[0]) * (grid->RowLast[9] - grid->RowFirst[0]);
            if (area > bestArea) {
                bestArea = area;
                best = grid;
            }
        }
        return best;
    }

private:
    int W, H;
    const uint8_t* Px;
    std::vector<uint8_t> HMask, VMask;
    // Line pixels counted along each row (RowSum[y * (W + 1) + x] for x < .. ) and down each
    // column (ColSum[y * W + x] for y < ..).
    std::vector<uint32_t> RowSum, ColSum;

    uint8_t At(int x, int y) const { return Px[size_t(y) * W + x]; }

    void Masks() {
        HMask.assign(size_t(W) * H, 0);
        VMask.assign(size_t(W) * H, 0);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const int v = At(x, y);
                if (v > 255 - kContrast) continue;
                const int lim = v + kContrast;
                auto side = [&](int dx, int dy) {
                    for (int k = 1, xx = x + dx, yy = y + dy; k <= kReach;
                         ++k, xx += dx, yy += dy) {
                        if (xx < 0 || yy < 0 || xx >= W || yy >= H) return false;
                        if (At(xx, yy) >= lim) return true;
                    }
                    return false;
                };
                if (side(0, -1) && side(0, 1)) HMask[size_t(y) * W + x] = 1;
                if (side(-1, 0) && side(1, 0)) VMask[size_t(y) * W + x] = 1;
            }
        }
        RowSum.assign(size_t(W + 1) * H, 0);
        ColSum.assign(size_t(W) * (H + 1), 0);
        for (int y = 0; y < H; ++y) {
            uint32_t* row = &RowSum[size_t(y) * (W + 1)];
            const uint8_t* h = &HMask[size_t(y) * W];
            const uint8_t* v = &VMask[size_t(y) * W];
            const uint32_t* above = &ColSum[size_t(y) * W];
            uint32_t* below = &ColSum[size_t(y + 1) * W];
            for (int x = 0; x < W; ++x) {
                row[x + 1] = row[x] + h[x];
                below[x] = above[x] + v[x];
            }
        }
    }

    int RowCount(int y, int a, int b) const {
        return int(RowSum[size_t(y) * (W + 1) + b + 1] - RowSum[size_t(y) * (W + 1) + a]);
    }
    int ColCount(int x, int y0, int y1) const {
        return int(ColSum[size_t(y1 + 1) * W + x] - ColSum[size_t(y0) * W + x]);
    }

    std::vector<TSegment> Segments() const {
        std::vector<TSegment> out;
        for (int y = 0; y < H; ++y) {
            const uint8_t* h = &HMask[size_t(y) * W];
            int start = -1, last = -1;
            for (int x = 0; x <= W; ++x) {
                if (x < W && h[x]) {
                    if (start < 0 || x - last > kJoinGap) {
                        if (start >= 0 && last - start + 1 >= kMinSide)
                            out.push_back({y, start, last});
                        start = x;
                    }
                    last = x;
                }
            }
            if (start >= 0 && last - start + 1 >= kMinSide) out.push_back({y, start, last});
        }
        return out;
    }

    // Runs of rows (or columns) whose share of line pixels reaches kLineShare.
    template <class Share> static std::vector<TBand> Bands(int from, int to, Share share) {
        std::vector<TBand> bands;
        int start = -1;
        for (int i = from; i <= to + 1; ++i) {
            const bool on = i <= to && share(i);
            if (on && start < 0) start = i;
            if (!on && start >= 0) {
                bands.push_back({start, i - 1});
                start = -1;
                if (int(bands.size()) > kMaxBands) return {};
            }
        }
        return bands;
    }

    // Ten bands evenly spaced (one thin line may be missing, never a box line), spanning
    // between minSpan and maxSpan, with a quiet row between each two; the widest such set
    // that misses the fewest.
    template <class Quiet>
    static std::optional<std::array<TBand, 10>>
    Lattice(const std::vector<TBand>& bands, double minSpan, double maxSpan, Quiet quiet) {
        std::optional<std::array<TBand, 10>> best;
        double bestScore = -1;
        for (size_t i = 0; i < bands.size(); ++i) {
            for (size_t j = bands.size(); j-- > i + 1;) {
                const double span = bands[j].Centre() - bands[i].Centre();
                if (span < minSpan) break;
                if (span > maxSpan) continue;
                const double step = span / 9;
                const double tol = std::max(2.0, 0.14 * step);
                const int thick = std::max(3, int(0.25 * step));
                std::array<TBand, 10> set;
                set[0] = bands[i];
                set[9] = bands[j];
                int missing = 0;
                size_t k = i + 1;
                for (int n = 1; n <= 8 && missing <= 1; ++n) {
                    const double want = bands[i].Centre() + n * step;
                    while (k < j && bands[k].Centre() < want - tol) ++k;
                    if (k < j && std::abs(bands[k].Centre() - want) <= tol) {
                        set[n] = bands[k++];
                    } else {
                        if (n == 3 || n == 6) missing = 2;
                        ++missing;
                        const int at = int(std::lround(want));
                        set[n] = {at, at};
                    }
                }
                if (missing > 1) continue;
                if (std::any_of(set.begin(), set.end(),
                                [&](const TBand& b) { return b.Last - b.First + 1 > thick; }))
                    continue;
                bool gaps = true;
                for (int n = 0; n < 9 && gaps; ++n)
                    gaps = quiet(set[n].Last + 1, set[n + 1].First - 1);
                if (!gaps) continue;
                const double score = (missing ? 0 : 1e6) + span;
                if (score > bestScore) {
                    bestScore = score;
                    best = set;
                }
            }
        }
        return best;
    }

    std::optional<std::array<TBand, 10>> RowLattice(int a, int b, int y0, int y1, double minSpan,
                                                    double maxSpan) const {
        const int len = b - a + 1;
        const std::vector<TBand> bands = Bands(std::max(0, y0), std::min(H - 1, y1), [&](int y) {
            return RowCount(y, a, b) >= kLineShare * len;
        });
        return Lattice(bands, minSpan, maxSpan, [&](int from, int to) {
            for (int y = std::max(0, from); y <= std::min(H - 1, to); ++y)
                if (RowCount(y, a, b) <= kGapShare * len) return true;
            return false;
        });
    }

    std::optional<std::array<TBand, 10>> ColLattice(int x0, int x1, int y0, int y1, double minSpan,
                                                    double maxSpan) const {
        const int len = y1 - y0 + 1;
        const std::vector<TBand> bands = Bands(std::max(0, x0), std::min(W - 1, x1), [&](int x) {
            return ColCount(x, y0, y1) >= kLineShare * len;
        });
        return Lattice(bands, minSpan, maxSpan, [&](int from, int to) {
            for (int x = std::max(0, from); x <= std::min(W - 1, to); ++x)
                if (ColCount(x, y0, y1) <= kGapShare * len) return true;
            return false;
        });
    }

    std::optional<TGridLines> GridAround(const TSegment& s) const {
        const int len = s.Length();
        const int reach = int(1.35 * len);
        const auto rows = RowLattice(s.A, s.B, s.Y - reach, s.Y + reach, 0.75 * len, 1.35 * len);
        if (!rows) return std::nullopt;
        const int y0 = (*rows)[0].First, y1 = (*rows)[9].Last;
        const int height = y1 - y0 + 1;
        const int margin = int(0.2 * len);
        const auto cols =
            ColLattice(s.A - margin, s.B + margin, y0, y1, 0.75 * height, 1.33 * height);
        if (!cols) return std::nullopt;
        const int x0 = (*cols)[0].First, x1 = (*cols)[9].Last;
        if (x0 > s.A + margin || x1 < s.B - margin) return std::nullopt;
        // Once more across the grid's own width, which the segment may have overshot.
        const int width = x1 - x0 + 1;
        const auto exact =
            RowLattice(x0, x1, y0 - 2, y1 + 2, 0.9 * (height - 1) - 2, 1.1 * (height - 1) + 2);
        if (!exact) return std::nullopt;
        if (width < kMinSide || height < kMinSide) return std::nullopt;
        TGridLines grid;
        for (int i = 0; i < 10; ++i) {
            grid.RowFirst[i] = (*exact)[i].First;
            grid.RowLast[i] = (*exact)[i].Last;
            grid.ColFirst[i] = (*cols)[i].First;
            grid.ColLast[i] = (*cols)[i].Last;
        }
        return grid;
    }
};

} // namespace

std::optional<TGridLines> FindGrid(const TGrayPicture& picture) {
    if (picture.Width < kMinSide || picture.Height < kMinSide || picture.Width > 65535 ||
        picture.Height > 65535 || long(picture.Width) * picture.Height > kMaxPicturePixels ||
        picture.Pixels.size() != size_t(picture.Width) * size_t(picture.Height))
        return std::nullopt;
    return TFinder(picture).Find();
}

} // namespace ravelo::picture
