#include "picture/cellink.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ravelo::picture {

namespace {

// Less contrast than this inside a cell is shading, paper or compression noise.
constexpr int kMinContrast = 48;
// Heights as a share of the cell: a digit is at least kDigitHeight tall, candidate marks at
// most kMarkHeight; between the two nothing is read.
constexpr double kDigitHeight = 0.32;
constexpr double kMarkHeight = 0.27;

struct TBlob {
    int X0, Y0, X1, Y1; // inclusive
    int Area = 0;
    bool Touches = false;
    bool ByCut = false; // borders pixels taken out with a line
    int Height() const { return Y1 - Y0 + 1; }
    int Width() const { return X1 - X0 + 1; }
};

// Averages src[0, n) over kFeatureSide windows of 1 / scale pixels starting at -offset / scale.
void Resample(const float* src, int stride, int n, double scale, double offset, float* out,
              int outStride) {
    for (int j = 0; j < kFeatureSide; ++j) {
        const double s0 = (j - offset) / scale, s1 = (j + 1 - offset) / scale;
        double sum = 0;
        for (int i = std::max(0, int(std::floor(s0))); i < n && i < s1; ++i) {
            const double cover = std::min<double>(i + 1, s1) - std::max<double>(i, s0);
            if (cover > 0) sum += cover * src[i * stride];
        }
        out[j * outStride] = float(sum * scale);
    }
}

} // namespace

TCellLook LookAtCell(const uint8_t* cell, int width, int height, int join, const uint8_t* cut) {
    TCellLook look;
    const int size = std::min(width, height);
    const int m = std::max(1, int(std::lround(0.07 * size)));
    if (width - 2 * m < 6 || height - 2 * m < 6) {
        look.Ink = TCellInk::Odd;
        return look;
    }
    // Tiles drawn apart leave their gap, rims and frame inside the cell, and a grid found on
    // a tile's rim a slice of the next tile too: the tile ends at the innermost row (column)
    // of the cell's outer part that is almost all off the cell's ground. No digit is that
    // wide.
    int ground = 0;
    {
        std::vector<uint8_t> all(cell, cell + size_t(width) * height);
        std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
        ground = all[all.size() / 2];
    }
    int cuts[4] = {}; // left, top, right, bottom
    // Line i from the side's edge, between the other direction's cuts: whether almost all of
    // it is off the ground (strict), or all but its ends, which may hold the next tiles'
    // corners and the gaps' crossings.
    auto off = [&](int side, int i, bool strict) {
        const bool across = side % 2; // a row
        const int n = across ? width - cuts[0] - cuts[2] : height - cuts[1] - cuts[3];
        const int at = side < 2 ? i : (across ? height : width) - 1 - i;
        int count = 0, middle = 0;
        for (int j = 0; j < n; ++j) {
            const int v = across ? cell[size_t(at) * width + cuts[0] + j]
                                 : cell[size_t(cuts[1] + j) * width + at];
            const bool o = std::abs(v - ground) >= kMinContrast / 2;
            count += o;
            middle += o && 5 * j >= n && 5 * j < 4 * n;
        }
        if (strict) return 10 * count >= 9 * n;
        return 4 * count >= 3 * n && 10 * middle >= 9 * (n - 2 * (n / 5));
    };
    // Past the innermost strict line; and, from the edge of a side not cut yet, past the first
    // run of lines off but at their ends, where it starts in the outer fifth (a slice of the
    // next tile may come first). A digit's stroke is never strictly off, and a tall one stands
    // clear of the cell's edges.
    auto cutAt = [&](int side) {
        const int most = int(0.3 * (side % 2 ? height : width));
        int cut = cuts[side];
        for (int i = most; i >= cuts[side]; --i)
            if (off(side, i, true)) {
                cut = i + 1;
                break;
            }
        if (cuts[side]) return cut;
        int i = 0;
        while (i <= most && !off(side, i, false)) ++i;
        if (i <= most * 2 / 3) {
            while (i <= most && off(side, i, false)) ++i;
            cut = std::max(cut, i);
        }
        return cut;
    };
    // Each cut narrows what the other direction tests: a tile's frame inside the cell is
    // whole only between the rows (columns) cut off.
    for (int round = 0; round < 3; ++round) {
        bool changed = false;
        for (int side = 0; side < 4; ++side) {
            const int cut = cutAt(side);
            changed = changed || cut != cuts[side];
            cuts[side] = cut;
        }
        if (!changed) break;
    }
    const int left = cuts[0], top = cuts[1], right = cuts[2], bottom = cuts[3];
    // Past a cut the tile is clean, and a selected tile's digit may reach close to its frame;
    // elsewhere a line's blur may reach into the cell.
    auto margin = [&](int cut) { return cut ? cut : m; };
    const int x0 = margin(left), y0 = margin(top);
    const int iw = width - margin(right) - x0, ih = height - margin(bottom) - y0;
    if (iw < 6 || ih < 6) {
        look.Ink = TCellInk::Odd;
        return look;
    }
    std::vector<int> q(size_t(iw) * ih);
    int hist[256] = {};
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) ++hist[cell[size_t(y + y0) * width + x + x0]];
    auto rank = [&](size_t r) {
        size_t seen = 0;
        for (int v = 0; v < 256; ++v)
            if ((seen += hist[v]) > r) return v;
        return 255;
    };
    const size_t n = q.size();
    // Ink is what stands off the ground: light digits on dark tiles or a dark selection read
    // as dark digits on light ground.
    const int mid = rank(n / 2), low = rank(n / 250), high = rank(n - 1 - n / 250);
    const bool inverted = high - mid > mid - low;
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            const int v = cell[size_t(y + y0) * width + x + x0];
            q[size_t(y) * iw + x] = inverted ? 255 - v : v;
        }
    const int median = inverted ? 255 - mid : mid;
    const int darkest = inverted ? 255 - high : low;
    const int contrast = median - darkest;
    if (contrast < kMinContrast) return look;
    // Thin strokes of small digits fade; a lower threshold keeps them in one piece.
    const int threshold = median - contrast * 35 / 100;

    // Eight-connected blobs of ink.
    std::vector<int> label(n, -1);
    std::vector<TBlob> blobs;
    std::vector<int> stack;
    for (size_t start = 0; start < n; ++start) {
        if (label[start] >= 0 || q[start] >= threshold) continue;
        const int id = int(blobs.size());
        TBlob b{int(start % iw), int(start / iw), int(start % iw), int(start / iw)};
        label[start] = id;
        stack.assign(1, int(start));
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % iw, y = at / iw;
            ++b.Area;
            b.X0 = std::min(b.X0, x), b.X1 = std::max(b.X1, x);
            b.Y0 = std::min(b.Y0, y), b.Y1 = std::max(b.Y1, y);
            if (x == 0 || y == 0 || x == iw - 1 || y == ih - 1) b.Touches = true;
            if (cut)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (cut[size_t(y + y0 + dy) * width + x + x0 + dx]) b.ByCut = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= iw || yy >= ih) continue;
                    const size_t to = size_t(yy) * iw + xx;
                    if (label[to] < 0 && q[to] < threshold) {
                        label[to] = id;
                        stack.push_back(int(to));
                    }
                }
        }
        blobs.push_back(b);
    }
    // Specks, and what is left of a line along the cell's edge, are no ink of the cell's own.
    std::vector<bool> counts(blobs.size());
    for (size_t i = 0; i < blobs.size(); ++i) {
        const TBlob& b = blobs[i];
        const bool remnant =
            b.Touches && (b.Height() <= std::max(2, ih / 10) || b.Width() <= std::max(2, iw / 10));
        counts[i] = b.Area >= 3 && !remnant;
    }
    int main = -1;
    for (size_t i = 0; i < blobs.size(); ++i)
        if (counts[i] &&
            (main < 0 || blobs[i].Height() > blobs[main].Height() ||
             (blobs[i].Height() == blobs[main].Height() && blobs[i].Area > blobs[main].Area)))
            main = int(i);
    if (main < 0) return look;
    // The digit: the tallest blob and whatever touches its box (a broken stroke). Marks are
    // told from a digit by this whole: a digit broken into small pieces is no candidates.
    std::vector<bool> in(blobs.size());
    in[main] = true;
    TBlob box = blobs[main];
    const int near = std::max(1, int(0.06 * height));
    bool byCut = blobs[main].ByCut;
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < blobs.size(); ++i) {
            const TBlob& b = blobs[i];
            const int reach = byCut && b.ByCut ? std::max(near, join) : near;
            if (in[i] || !counts[i] || b.X1 < box.X0 - reach || b.X0 > box.X1 + reach ||
                b.Y1 < box.Y0 - reach || b.Y0 > box.Y1 + reach)
                continue;
            byCut = byCut || b.ByCut;
            in[i] = grew = true;
            box.X0 = std::min(box.X0, b.X0), box.X1 = std::max(box.X1, b.X1);
            box.Y0 = std::min(box.Y0, b.Y0), box.Y1 = std::max(box.Y1, b.Y1);
        }
    }
    const double tallest = double(box.Height()) / height;
    if (tallest < kMarkHeight) return look;
    look.Ink = TCellInk::Odd;
    look.Height = tallest;
    look.InBetween = tallest < kDigitHeight;
    if (look.InBetween) return look;
    for (size_t i = 0; i < blobs.size(); ++i)
        if (counts[i] && !in[i] &&
            (blobs[i].Height() >= 0.2 * height || blobs[i].Area * 8 >= blobs[main].Area))
            return look;
    const int bw = box.Width(), bh = box.Height();
    if (bh > 0.96 * height || bw > 0.96 * width) return look;
    // A digit stands clear of the cell's edges; ink that reaches them is a tile's edge or
    // a cell taken in the wrong place.
    if (box.X0 == 0 || box.Y0 == 0 || box.X1 == iw - 1 || box.Y1 == ih - 1) return look;
    // Givens are centred in their cells; one well off the centre is read against a grid
    // found in the wrong place.
    if (std::abs(box.X0 + box.X1 + 1 - iw) > 0.44 * iw ||
        std::abs(box.Y0 + box.Y1 + 1 - ih) > 0.44 * ih)
        return look;

    std::vector<float> ink(size_t(bw) * bh);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const size_t at = size_t(y + box.Y0) * iw + x + box.X0;
            if (label[at] >= 0 && !in[label[at]]) continue;
            ink[size_t(y) * bw + x] =
                std::clamp(float(median - q[at]) / float(contrast), 0.0f, 1.0f);
        }
    const double scale = std::min(double(kFeatureSide) / bh, double(kFeatureSide) / bw);
    const double ox = (kFeatureSide - bw * scale) / 2, oy = (kFeatureSide - bh * scale) / 2;
    std::vector<float> rows(size_t(bh) * kFeatureSide);
    for (int y = 0; y < bh; ++y)
        Resample(&ink[size_t(y) * bw], 1, bw, scale, ox, &rows[size_t(y) * kFeatureSide], 1);
    for (int x = 0; x < kFeatureSide; ++x)
        Resample(&rows[x], kFeatureSide, bh, scale, oy, &look.Features[x], kFeatureSide);
    look.Features[kFeatureSide * kFeatureSide] = std::min(2.0f, float(bw) / float(bh));
    look.Ink = TCellInk::Digit;
    return look;
}

} // namespace ravelo::picture
