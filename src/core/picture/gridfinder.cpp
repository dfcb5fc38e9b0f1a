#include "picture/gridfinder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ravelo::picture {

namespace {

// A line pixel is darker by kContrast than some pixel on each side across the line within
// the reach, so lines thinner than the reach count, on white or shaded ground alike. A long
// reach also takes small digits for lines, so it is tried only where a short one finds no
// grid: in large pictures, whose lines may be thick.
constexpr int kContrast = 12;
// Tried last, where nothing else finds a grid: its evenly spaced lines that stop at the frame
// are what keeps noise from passing for one.
constexpr int kFaintContrast = 6;
// The smallest grid side looked for: about 17 pixels a cell.
constexpr int kMinSide = 150;
// A row (column) is part of a line when this share of the grid's width (height) is line;
// between two lines some row must have at most kGapShare.
constexpr double kLineShare = 0.45;
constexpr double kGapShare = 0.2;
// A step from the grid's ground to another, standing for a missing outer line, runs along
// this share of the grid.
constexpr double kEdgeShare = 0.8;
// No picture may keep the finder busy for long.
constexpr int kMaxCandidates = 300;
constexpr int kMaxBands = 400;
constexpr long kShortTilePixels = 1000000;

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
    // The line pixels of the picture; Find once Prepare has been called.
    TFinder(const TGrayPicture& picture, int reach, int contrast = kContrast)
        : W(picture.Width), H(picture.Height), Px(picture.Pixels.data()), Reach(reach),
          Contrast(contrast),
          // Lines cross each other; a crossing is dark on all sides and so breaks the other
          // line.
          JoinGap(reach + 2) {
        HMask.assign(size_t(W) * H, 0);
        VMask.assign(size_t(W) * H, 0);
        Masks();
    }

    // The other's line pixels count too (the negative's, where a grid's lines are light): a
    // pass for boards of tiles. Such a board may end without a line of its own, where its
    // ground meets the picture's, so a step stands for a missing outer line; and a dark gap
    // between two light rims makes one line, wider than most.
    void Add(const TFinder& other) {
        StepFrames = true;
        for (size_t i = 0; i < HMask.size(); ++i) {
            HMask[i] |= other.HMask[i];
            VMask[i] |= other.VMask[i];
        }
    }

    // paired: a line pixel stands for its neighbour across the line too, for faint lines
    // that scaling spread over two rows (columns) each partly.
    void Prepare(bool paired) {
        if (paired) Pair();
        Sums();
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
                s.A >= best->ColFirst[0] - JoinGap && s.B <= best->ColLast[9] + JoinGap)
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
    int Reach, Contrast, JoinGap;
    bool StepFrames = false;
    std::vector<uint8_t> HMask, VMask;
    // Line pixels counted along each row (RowSum[y * (W + 1) + x] for x < .. ) and down each
    // column (ColSum[y * W + x] for y < ..).
    std::vector<uint16_t> RowSum, ColSum;

    uint8_t At(int x, int y) const { return Px[size_t(y) * W + x]; }

    // The brightest pixel of each run of Reach pixels (cut short at the picture's edge),
    // forward along rows (ahead) and down columns (below), by runs doubling in length: each
    // step is the brighter of two shifted copies, which the compiler turns into vector code.
    template <class Step> void Doubling(Step step) const {
        int length = 1;
        for (; 2 * length <= Reach; length *= 2) step(length);
        // Two runs of the length reached, overlapping, cover Reach.
        if (length < Reach) step(Reach - length);
    }

    void Masks() {
        std::vector<uint8_t> ahead(Px, Px + size_t(W) * H);
        std::vector<uint8_t> below = ahead;
        std::vector<uint8_t> row(static_cast<size_t>(W));
        for (int y = 0; y < H; ++y) {
            uint8_t* a = &ahead[size_t(y) * W];
            Doubling([&](int shift) {
                for (int x = 0; x + shift < W; ++x) row[x] = std::max(a[x], a[x + shift]);
                std::copy(row.begin(), row.end() - std::min(shift, W), a);
            });
        }
        Doubling([&](int shift) {
            for (int y = 0; y + shift < H; ++y) {
                uint8_t* to = &below[size_t(y) * W];
                const uint8_t* from = &below[size_t(y + shift) * W];
                for (int x = 0; x < W; ++x) to[x] = std::max(to[x], from[x]);
            }
        });
        // Before the first Reach pixels of a row (column) the window is what there is.
        std::vector<uint8_t> topMax(size_t(W), 0);
        for (int y = 0; y < H; ++y) {
            uint8_t leftMax = 0;
            auto mark = [&](int x) {
                const int v = At(x, y);
                if (v <= 255 - Contrast) {
                    const int lim = v + Contrast;
                    const int up =
                        y >= Reach ? below[size_t(y - Reach) * W + x] : (y ? topMax[x] : -1);
                    const int down = y + 1 < H ? below[size_t(y + 1) * W + x] : -1;
                    const int left =
                        x >= Reach ? ahead[size_t(y) * W + x - Reach] : (x ? leftMax : -1);
                    const int right = x + 1 < W ? ahead[size_t(y) * W + x + 1] : -1;
                    HMask[size_t(y) * W + x] |= up >= lim && down >= lim;
                    VMask[size_t(y) * W + x] |= left >= lim && right >= lim;
                }
                leftMax = std::max<uint8_t>(leftMax, uint8_t(v));
                if (y < Reach) topMax[x] = std::max<uint8_t>(topMax[x], uint8_t(v));
            };
            if (y < Reach || y + 1 >= H || W <= Reach + 1) {
                for (int x = 0; x < W; ++x) mark(x);
                continue;
            }
            for (int x = 0; x < Reach; ++x) mark(x);
            // Away from the edges every neighbour is there: a branch-free loop the compiler
            // turns into vector code, for this is most of the finder's time.
            const uint8_t* px = Px + size_t(y) * W;
            const uint8_t* up = &below[size_t(y - Reach) * W];
            const uint8_t* down = &below[size_t(y + 1) * W];
            const uint8_t* along = &ahead[size_t(y) * W];
            uint8_t* h = &HMask[size_t(y) * W];
            uint8_t* v = &VMask[size_t(y) * W];
            // Brighter by: saturating byte differences, which vectorise.
            const auto over = [](uint8_t a, uint8_t b) { return uint8_t(a > b ? a - b : 0); };
            for (int x = Reach; x + 1 < W; ++x) {
                const uint8_t p = px[x];
                h[x] |=
                    uint8_t(int(over(up[x], p) >= Contrast) & int(over(down[x], p) >= Contrast));
                v[x] |= uint8_t(int(over(along[x - Reach], p) >= Contrast) &
                                int(over(along[x + 1], p) >= Contrast));
            }
            mark(W - 1);
        }
    }

    void Pair() {
        for (int y = 0; y + 1 < H; ++y)
            for (int x = 0; x + 1 < W; ++x) {
                const size_t at = size_t(y) * W + x;
                HMask[at] |= HMask[at + W];
                VMask[at] |= VMask[at + 1];
            }
    }

    void Sums() {
        RowSum.assign(size_t(W + 1) * H, 0);
        ColSum.assign(size_t(W) * (H + 1), 0);
        for (int y = 0; y < H; ++y) {
            uint16_t* row = &RowSum[size_t(y) * (W + 1)];
            const uint8_t* h = &HMask[size_t(y) * W];
            const uint8_t* v = &VMask[size_t(y) * W];
            const uint16_t* above = &ColSum[size_t(y) * W];
            uint16_t* below = &ColSum[size_t(y + 1) * W];
            for (int x = 0; x < W; ++x) {
                row[x + 1] = uint16_t(row[x] + h[x]);
                below[x] = uint16_t(above[x] + v[x]);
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
                    if (start < 0 || x - last > JoinGap) {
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

    struct TFit {
        std::array<TBand, 10> Lines;
        std::array<bool, 10> Drawn; // not: a thin line not found, or the picture's edge
        double Step = 0, Score = 0;
    };

    // Ten bands evenly spaced, spanning between minSpan and maxSpan, with a quiet row between
    // each two. One inner line may be missing (scaled down, a line between a shaded and a
    // white box fades), and the outer lines where the grid meets the picture's edge (lo, hi)
    // or ends in a step to another ground (edge: where, if anywhere near). The best few, those
    // that miss least and are most even first.
    template <class Quiet, class Edge>
    std::vector<TFit> Lattice(const std::vector<TBand>& bands, double minSpan, double maxSpan,
                              int lo, int hi, Quiet quiet, Edge edge) const {
        std::vector<TFit> fits;
        for (size_t i = 0; i < bands.size(); ++i) {
            for (size_t j = i + 1; j < bands.size(); ++j) {
                const double gap = bands[j].Centre() - bands[i].Centre();
                if (gap > maxSpan) break;
                for (const auto& [ki, kj] : {std::pair{0, 9}, {0, 8}, {1, 9}, {1, 8}}) {
                    const double step = gap / (kj - ki);
                    if (9 * step < minSpan || 9 * step > maxSpan) continue;
                    const double origin = bands[i].Centre() - ki * step;
                    const double tol = std::max(2.0, 0.14 * step);
                    const int thick = std::max(3, int((StepFrames ? 0.35 : 0.25) * step));
                    TFit fit;
                    fit.Step = step;
                    int missing = 0, edges = 0;
                    std::optional<int> frame;
                    double uneven = 0;
                    size_t k = 0;
                    bool ok = true;
                    for (int n = 0; n <= 9 && ok; ++n) {
                        const double want = origin + n * step;
                        fit.Drawn[n] = true;
                        if (n == ki || n == kj) {
                            fit.Lines[n] = bands[n == ki ? i : j];
                            continue;
                        }
                        while (k < bands.size() && bands[k].Centre() < want - tol) ++k;
                        if (k < bands.size() && std::abs(bands[k].Centre() - want) <= tol) {
                            uneven += std::abs(bands[k].Centre() - want);
                            fit.Lines[n] = bands[k++];
                            continue;
                        }
                        fit.Drawn[n] = false;
                        const int at = std::clamp(int(std::lround(want)), lo - 1, hi + 1);
                        fit.Lines[n] = {at, at};
                        if ((n == 0 && std::abs(want - lo) <= tol) ||
                            (n == 9 && std::abs(want - hi) <= tol))
                            ++edges;
                        else if (n % 9 == 0 && (frame = edge(want, tol))) {
                            fit.Lines[n] = {*frame, *frame};
                            ++edges;
                        } else if (n % 9 && !missing)
                            ++missing;
                        else
                            ok = false;
                    }
                    for (int n = 0; n < 10 && ok; ++n)
                        ok = fit.Lines[n].Last - fit.Lines[n].First + 1 <= thick;
                    for (int n = 0; n < 9 && ok; ++n)
                        ok = quiet(fit.Lines[n].Last + 1, fit.Lines[n + 1].First - 1);
                    if (!ok) continue;
                    fit.Score = -1000.0 * missing - 100.0 * edges - 100 * uneven / step;
                    fits.push_back(fit);
                }
            }
        }
        std::stable_sort(fits.begin(), fits.end(),
                         [](const TFit& l, const TFit& r) { return l.Score > r.Score; });
        if (fits.size() > 4) fits.resize(4);
        return fits;
    }

    // Where frames may be steps, a function of where a line is wanted and how near it must be:
    // the line across (at pixel(across, along) for along in a..b) where nearly every pixel
    // differs from the one two before it, if any. The line stands in the step's middle. Each
    // line is counted once: the lattice asks for the same ones many times.
    template <class Pixel> auto StepEdges(int a, int b, int size, Pixel pixel) const {
        return [this, a, b, size, pixel,
                counts = std::vector<int>(StepFrames ? size_t(size) : 0, -1)](
                   double want, double tol) mutable -> std::optional<int> {
            if (!StepFrames) return std::nullopt;
            std::optional<int> best;
            int bestCount = int(kEdgeShare * (b - a + 1)) - 1;
            for (int at = std::max(2, int(std::ceil(want - tol)));
                 at <= std::min(size - 1, int(std::floor(want + tol))); ++at) {
                int& count = counts[size_t(at)];
                if (count < 0) {
                    count = 0;
                    for (int t = a; t <= b; ++t)
                        count += std::abs(int(pixel(at, t)) - int(pixel(at - 2, t))) >= Contrast;
                }
                if (count > bestCount) {
                    bestCount = count;
                    best = at - 1;
                }
            }
            return best;
        };
    }

    // The lattice of lines across one axis of `size` positions, searched between p0 and p1:
    // `count(p)` is how many of the `len` pixels of line p are line.
    template <class Count, class Edge>
    std::vector<TFit> AxisLattice(int p0, int p1, int size, int len, double minSpan, double maxSpan,
                                  Count count, Edge edge) const {
        const std::vector<TBand> bands = Bands(std::max(0, p0), std::min(size - 1, p1),
                                               [&](int p) { return count(p) >= kLineShare * len; });
        return Lattice(
            bands, minSpan, maxSpan, 0, size - 1,
            [&](int from, int to) {
                for (int p = std::max(0, from); p <= std::min(size - 1, to); ++p)
                    if (count(p) <= kGapShare * len) return true;
                return false;
            },
            std::move(edge));
    }

    std::vector<TFit> RowLattice(int a, int b, int y0, int y1, double minSpan,
                                 double maxSpan) const {
        return AxisLattice(
            y0, y1, H, b - a + 1, minSpan, maxSpan, [&](int y) { return RowCount(y, a, b); },
            StepEdges(a, b, H, [&](int y, int x) { return At(x, y); }));
    }

    std::vector<TFit> ColLattice(int x0, int x1, int y0, int y1, double minSpan,
                                 double maxSpan) const {
        return AxisLattice(
            x0, x1, W, y1 - y0 + 1, minSpan, maxSpan, [&](int x) { return ColCount(x, y0, y1); },
            StepEdges(y0, y1, W, [&](int x, int y) { return At(x, y); }));
    }

    // A grid's inner lines stop at its frame. A fit shifted by a cell takes some other line
    // beside the grid for a frame, and the grid's own lines run on past it.
    bool LinesStopAtFrame(const TFit& rows, const TFit& cols) const {
        auto runsOn = [&](const TFit& across, const TFit& along, bool vertical, int side) {
            if (!along.Drawn[side]) return false;
            const int d = std::max(3, int(along.Step / 3));
            const int from = side ? along.Lines[9].Last + 2 : along.Lines[0].First - d;
            const int to = side ? along.Lines[9].Last + d : along.Lines[0].First - 2;
            if (from < 0 || to >= (vertical ? H : W)) return false;
            int checked = 0, running = 0;
            for (int n = 1; n <= 8; ++n) {
                if (!across.Drawn[n]) continue;
                int hits = 0;
                for (int t = from; t <= to; ++t)
                    for (int u = across.Lines[n].First; u <= across.Lines[n].Last; ++u)
                        if ((vertical ? VMask[size_t(t) * W + u] : HMask[size_t(u) * W + t])) {
                            ++hits;
                            break;
                        }
                ++checked;
                running += 2 * hits > to - from + 1;
            }
            return checked > 0 && 2 * running >= checked;
        };
        for (const int side : {0, 9})
            if (runsOn(cols, rows, true, side) || runsOn(rows, cols, false, side)) return false;
        return true;
    }

    std::optional<TGridLines> GridAround(const TSegment& s) const {
        const int len = s.Length();
        const int reach = int(1.35 * len);
        const int margin = int(0.2 * len);
        for (const TFit& rows :
             RowLattice(s.A, s.B, s.Y - reach, s.Y + reach, 0.75 * len, 1.35 * len)) {
            const int y0 = std::max(0, rows.Lines[0].First),
                      y1 = std::min(H - 1, rows.Lines[9].Last);
            const int height = y1 - y0 + 1;
            for (const TFit& cols :
                 ColLattice(s.A - margin, s.B + margin, y0, y1, 0.8 * height, 1.25 * height)) {
                const int x0 = std::max(0, cols.Lines[0].First),
                          x1 = std::min(W - 1, cols.Lines[9].Last);
                if (x0 > s.A + margin || x1 < s.B - margin) continue;
                if (x1 - x0 + 1 < kMinSide || height < kMinSide) continue;
                // Once more across the grid's own width, which the segment may have overshot.
                const std::vector<TFit> exact = RowLattice(
                    x0, x1, y0 - 2, y1 + 2, 0.9 * (height - 1) - 2, 1.1 * (height - 1) + 2);
                if (exact.empty() || !LinesStopAtFrame(exact[0], cols)) continue;
                TGridLines grid;
                for (int i = 0; i < 10; ++i) {
                    grid.RowFirst[i] = exact[0].Lines[i].First;
                    grid.RowLast[i] = exact[0].Lines[i].Last;
                    grid.ColFirst[i] = cols.Lines[i].First;
                    grid.ColLast[i] = cols.Lines[i].Last;
                }
                return grid;
            }
        }
        return std::nullopt;
    }
};

} // namespace

std::optional<TGridLines> FindGrid(const TGrayPicture& picture) {
    if (picture.Width < kMinSide || picture.Height < kMinSide || picture.Width > 65535 ||
        picture.Height > 65535 || long(picture.Width) * picture.Height > kMaxPicturePixels ||
        picture.Pixels.size() != size_t(picture.Width) * size_t(picture.Height))
        return std::nullopt;
    // The masks of a short reach serve three passes, and take most of a pass's time.
    const TFinder fine(picture, 12);
    auto find = [](TFinder finder, bool paired) {
        finder.Prepare(paired);
        return finder.Find();
    };
    if (std::optional<TGridLines> grid = find(fine, false)) return grid;
    if (std::optional<TGridLines> grid = find(TFinder(picture, 28), false)) return grid;
    if (std::optional<TGridLines> grid = find(fine, true)) return grid;
    // Tiles set apart on dark ground have light rims or frames where other grids have lines,
    // or dark gaps between the tiles and light lines between the boxes: lines of both kinds.
    TGrayPicture negative = picture;
    for (uint8_t& v : negative.Pixels) v = uint8_t(255 - v);
    auto bothKinds = [&negative](TFinder positive, int reach) {
        positive.Add(TFinder(negative, reach));
        return positive;
    };
    if (std::optional<TGridLines> grid = find(bothKinds(fine, 12), false)) return grid;
    // Scaled down to cells of 20 px, thin lines fade to a few levels of gray.
    if (std::optional<TGridLines> grid = find(TFinder(picture, 12, kFaintContrast), false))
        return grid;
    // Small tiles set apart by a dark gap between light rims: the long reach takes the tiles
    // for lines too. Only in small pictures, where the pass is cheap.
    if (long(picture.Width) * picture.Height <= kShortTilePixels)
        return find(bothKinds(TFinder(picture, 4), 4), false);
    return std::nullopt;
}

} // namespace ravelo::picture
