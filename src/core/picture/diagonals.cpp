#include "picture/diagonals.h"

#include <algorithm>
#include <cmath>

namespace ravelo::picture {

TCellBox CellBox(const TGridLines& g, int row, int col) {
    return {g.ColLast[col] + 1, g.RowLast[row] + 1, g.ColFirst[col + 1] - 1,
            g.RowFirst[row + 1] - 1};
}

std::vector<uint8_t> CellPixels(const TGrayPicture& p, const TCellBox& b) {
    const int w = b.X1 - b.X0 + 1, h = b.Y1 - b.Y0 + 1;
    std::vector<uint8_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(&p.Pixels[size_t(b.Y0 + y) * p.Width + b.X0], w, &out[size_t(y) * w]);
    return out;
}

namespace {

int Median(const std::vector<uint8_t>& px) {
    std::vector<uint8_t> copy = px;
    std::nth_element(copy.begin(), copy.begin() + copy.size() / 2, copy.end());
    return copy[copy.size() / 2];
}

} // namespace

TDiagonals::TDiagonals(const TGrayPicture& p, const TGridLines& g) : Pic(p) {
    Lines[0] = {double(g.ColFirst[0]), double(g.RowFirst[0]), double(g.ColLast[9]),
                double(g.RowLast[9])};
    Lines[1] = {double(g.ColLast[9]), double(g.RowFirst[0]), double(g.ColFirst[0]),
                double(g.RowLast[9])};
    for (int which = 0; which < 2; ++which) {
        int dark = 0, seen = 0;
        std::vector<int> levels;
        // Where the line is drawn, found near the grid's corners: it may run from the
        // picture's corners rather than the frame's.
        double sy = 0, sx = 0, syy = 0, sxy = 0;
        for (int i = 0; i < 9; ++i) {
            const TCellBox b = CellBox(g, i, which ? 8 - i : i);
            if (b.X1 - b.X0 < 8 || b.Y1 - b.Y0 < 8) continue;
            const int ground = Median(CellPixels(p, b));
            // The frame's corners may lie a few pixels off the picture's.
            const int r = std::max(3, (b.X1 - b.X0) / 16);
            for (const double t : {0.12, 0.18, 0.24, 0.76, 0.82, 0.88}) {
                const int y = int(std::lround(b.Y0 + t * (b.Y1 - b.Y0)));
                const int x = int(std::lround(XAt(which, y)));
                int v = 255;
                for (int dx = -r; dx <= r; ++dx)
                    if (x + dx >= b.X0 && x + dx <= b.X1)
                        v = std::min<int>(v, p.Pixels[size_t(y) * p.Width + x + dx]);
                ++seen;
                if (ground - v < 24) continue;
                ++dark;
                levels.push_back(v);
                double mass = 0, at = 0;
                for (int dx = -r; dx <= r; ++dx) {
                    if (x + dx < b.X0 || x + dx > b.X1) continue;
                    const int ink = ground - p.Pixels[size_t(y) * p.Width + x + dx];
                    if (2 * ink < ground - v) continue;
                    mass += ink;
                    at += ink * (x + dx);
                }
                const double cx = at / mass;
                sy += y, sx += cx, syy += double(y) * y, sxy += y * cx;
            }
        }
        Drawn[which] = dark >= 6 && dark >= 0.7 * seen;
        if (Drawn[which]) {
            const double slope = (dark * sxy - sy * sx) / (dark * syy - sy * sy);
            const double base = (sx - slope * sy) / dark;
            TLine& l = Lines[which];
            l.X0 = base + slope * l.Y0;
            l.X1 = base + slope * l.Y1;
            std::sort(levels.begin(), levels.end());
            Level[which] = levels[levels.size() / 2];
            HalfWidth[which] = HalfWidthOf(which, g);
        }
    }
}

int TDiagonals::Erase(std::vector<uint8_t>& cell, std::vector<uint8_t>& cut, const TCellBox& b,
                      int row, int col) const {
    cut.assign(cell.size(), 0);
    int join = 0;
    const int w = b.X1 - b.X0 + 1, h = b.Y1 - b.Y0 + 1;
    int ground = -1;
    for (int which = 0; which < 2; ++which) {
        if (!Drawn[which] || (which ? row + col != 8 : row != col)) continue;
        if (ground < 0) ground = Median(cell);
        const std::vector<uint8_t> was = cell;
        // A light line goes with its anti-aliased fringe: the digit's darker ink is kept
        // anyway. A dark one cannot be told from the digit's strokes, and is cut narrow.
        const bool light = Level[which] >= 100;
        const double half = HalfWidth[which] + (light ? 1 : 0);
        join = std::max(join, int(std::ceil(2 * half + 2)));
        // Across the line: (1, -1) for the falling diagonal, (1, 1) for the rising one.
        const double nx = std::sqrt(0.5), ny = which ? nx : -nx;
        auto inkAt = [&](double x, double y) {
            const int xi = int(std::lround(x)) - b.X0, yi = int(std::lround(y)) - b.Y0;
            if (xi < 0 || yi < 0 || xi >= w || yi >= h) return false;
            return 2 * (ground - was[size_t(yi) * w + xi]) >= ground - Level[which];
        };
        for (int y = b.Y0; y <= b.Y1; ++y) {
            const double cx = XAt(which, y);
            const int from = std::max(b.X0, int(std::floor(cx - 2 * half - 1)));
            const int to = std::min(b.X1, int(std::ceil(cx + 2 * half + 1)));
            for (int x = from; x <= to; ++x) {
                if (std::abs((x - cx) * nx) > half) continue;
                uint8_t& v = cell[size_t(y - b.Y0) * w + x - b.X0];
                if (light && v < Level[which] - 40) continue;
                // A stroke that crosses the line, down, along or across it, is the digit's:
                // there is ink just beyond both edges.
                auto beyond = [&](double dx, double dy) {
                    for (double t = 1; t <= 4 * half + 4; t += 0.5) {
                        const double px = x + t * dx, py = y + t * dy;
                        if (std::abs((px - XAt(which, py)) * nx) > half + 1) return inkAt(px, py);
                    }
                    return false;
                };
                bool stroke = false;
                for (const auto& [dx, dy] : {std::pair{0.0, 1.0}, {1.0, 0.0}, {nx, ny}})
                    stroke = stroke || (beyond(dx, dy) && beyond(-dx, -dy));
                if (stroke) continue;
                if (2 * (ground - v) >= ground - Level[which])
                    cut[size_t(y - b.Y0) * w + x - b.X0] = 1;
                v = uint8_t(std::max<int>(v, ground));
            }
        }
    }
    return join;
}

double TDiagonals::XAt(int which, double y) const {
    const TLine& l = Lines[which];
    return l.X0 + (l.X1 - l.X0) * (y - l.Y0) / (l.Y1 - l.Y0);
}

// Half the line's width across, from how many pixels in a row it darkens near the
// corners of the first cells.
double TDiagonals::HalfWidthOf(int which, const TGridLines& g) const {
    std::vector<int> runs;
    for (int i = 0; i < 9; ++i) {
        const TCellBox b = CellBox(g, i, which ? 8 - i : i);
        const int y = b.Y0 + (b.Y1 - b.Y0) / 6;
        const int x = int(std::lround(XAt(which, y)));
        int run = 0;
        for (int dx = -8; dx <= 8; ++dx) {
            const int xx = x + dx;
            if (xx < b.X0 || xx > b.X1) continue;
            run += Pic.Pixels[size_t(y) * Pic.Width + xx] <= Level[which] + 40;
        }
        runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end());
    return std::max(1.0, runs[runs.size() / 2] / std::sqrt(2.0) / 2 + 1);
}

} // namespace ravelo::picture
