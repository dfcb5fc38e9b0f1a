#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ravelo::glyphs {

namespace {

struct TPoint {
    double X, Y;
};

// Points in a unit box, y downwards. A smooth stroke is a curve through its points; a straight
// one has corners at them.
struct TStroke {
    bool Smooth;
    std::vector<TPoint> Points;
};
using TStyle = std::vector<TStroke>;

const std::vector<std::vector<TStyle>>& Styles() {
    static const std::vector<std::vector<TStyle>> styles = {
        {// 1: a bare stroke, with a flag, with a flag and a foot
         {{false, {{0.5, 0}, {0.5, 1}}}},
         {{false, {{0.15, 0.25}, {0.6, 0}, {0.6, 1}}}},
         {{false, {{0.15, 0.25}, {0.55, 0}, {0.55, 1}}}, {false, {{0.2, 1}, {0.9, 1}}}}},
        {// 2: round, and with a loop at the foot
         {{true, {{0.08, 0.25}, {0.35, 0.02}, {0.75, 0.05}, {0.9, 0.3}, {0.6, 0.62}, {0.1, 1}}},
          {false, {{0.1, 1}, {0.95, 0.98}}}},
         {{true,
           {{0.1, 0.22},
            {0.45, 0},
            {0.85, 0.2},
            {0.6, 0.6},
            {0.15, 0.95},
            {0.3, 0.8},
            {0.5, 0.95},
            {0.95, 1}}}}},
        {// 3: round, and flat-topped
         {{true,
           {{0.1, 0.15},
            {0.5, 0},
            {0.85, 0.18},
            {0.75, 0.4},
            {0.4, 0.48},
            {0.8, 0.58},
            {0.9, 0.8},
            {0.55, 1},
            {0.08, 0.88}}}},
         {{false, {{0.1, 0}, {0.9, 0}, {0.4, 0.42}}},
          {true, {{0.4, 0.42}, {0.85, 0.58}, {0.88, 0.85}, {0.5, 1}, {0.08, 0.88}}}}},
        {// 4: open, and closed
         {{false, {{0.35, 0}, {0.08, 0.66}, {0.95, 0.66}}}, {false, {{0.72, 0.28}, {0.72, 1}}}},
         {{false, {{0.72, 1}, {0.72, 0}, {0.05, 0.7}, {0.95, 0.7}}}}},
        {// 5
         {{false, {{0.88, 0}, {0.22, 0}, {0.16, 0.45}}},
          {true, {{0.16, 0.45}, {0.55, 0.36}, {0.88, 0.6}, {0.82, 0.9}, {0.45, 1}, {0.08, 0.88}}}}},
        {// 6
         {{true,
           {{0.82, 0.05},
            {0.45, 0.05},
            {0.15, 0.42},
            {0.12, 0.78},
            {0.42, 1},
            {0.82, 0.88},
            {0.85, 0.62},
            {0.5, 0.46},
            {0.15, 0.66}}}}},
        {// 7: plain, crossed, with a flag
         {{false, {{0.05, 0}, {0.95, 0}, {0.4, 1}}}},
         {{false, {{0.05, 0}, {0.95, 0}, {0.4, 1}}}, {false, {{0.3, 0.5}, {0.85, 0.5}}}},
         {{false, {{0.05, 0.2}, {0.05, 0}, {0.95, 0}, {0.45, 1}}}}},
        {// 8: one stroke, and two rings
         {{true,
           {{0.5, 0.47},
            {0.85, 0.22},
            {0.5, 0},
            {0.15, 0.22},
            {0.5, 0.47},
            {0.88, 0.74},
            {0.5, 1},
            {0.12, 0.74},
            {0.5, 0.47}}}},
         {{true, {{0.5, 0}, {0.82, 0.22}, {0.5, 0.45}, {0.18, 0.22}, {0.5, 0}}},
          {true, {{0.5, 0.45}, {0.9, 0.72}, {0.5, 1}, {0.1, 0.72}, {0.5, 0.45}}}}},
        {// 9: straight tail, and curved
         {{true, {{0.85, 0.22}, {0.5, 0.48}, {0.15, 0.26}, {0.5, 0}, {0.85, 0.2}}},
          {false, {{0.85, 0.05}, {0.85, 1}}}},
         {{true,
           {{0.85, 0.22},
            {0.5, 0.48},
            {0.15, 0.26},
            {0.5, 0},
            {0.85, 0.2},
            {0.82, 0.65},
            {0.45, 1},
            {0.12, 0.9}}}}},
    };
    return styles;
}

bool Closed(const std::vector<TPoint>& p) {
    return std::hypot(p.front().X - p.back().X, p.front().Y - p.back().Y) < 1e-9;
}

// A Catmull-Rom curve through the points; a closed one (last point the first) goes round.
std::vector<TPoint> Curve(const std::vector<TPoint>& p, bool closed) {
    if (p.size() < 3) return p;
    std::vector<TPoint> out;
    const int n = int(p.size());
    auto at = [&](int i) {
        if (closed) return p[size_t(((i % (n - 1)) + (n - 1)) % (n - 1))];
        return p[size_t(std::clamp(i, 0, n - 1))];
    };
    for (int i = 0; i + 1 < n; ++i) {
        const TPoint a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        for (int s = 0; s < 8; ++s) {
            const double t = s / 8.0, t2 = t * t, t3 = t2 * t;
            out.push_back(
                {0.5 * (2 * b.X + (c.X - a.X) * t + (2 * a.X - 5 * b.X + 4 * c.X - d.X) * t2 +
                        (3 * b.X - a.X - 3 * c.X + d.X) * t3),
                 0.5 * (2 * b.Y + (c.Y - a.Y) * t + (2 * a.Y - 5 * b.Y + 4 * c.Y - d.Y) * t2 +
                        (3 * b.Y - a.Y - 3 * c.Y + d.Y) * t3)});
        }
    }
    out.push_back(p.back());
    return out;
}

} // namespace

int StrokeStyles(int digit) {
    return int(Styles()[size_t(digit - 1)].size());
}

TGlyph DrawStrokeDigit(int digit, int style, int digitHeight, const TPen& pen,
                       const std::function<double(double, double)>& uniform) {
    const double h = digitHeight;
    const double c = std::cos(pen.Turn), s = std::sin(pen.Turn);
    std::vector<std::vector<TPoint>> lines;
    for (const TStroke& stroke : Styles()[size_t(digit - 1)][size_t(style)]) {
        std::vector<TPoint> points = stroke.Points;
        for (TPoint& p : points) {
            p.X += pen.Wobble > 0 ? uniform(-pen.Wobble, pen.Wobble) : 0;
            p.Y += pen.Wobble > 0 ? uniform(-pen.Wobble, pen.Wobble) : 0;
        }
        // A ring stays closed however its points moved.
        const bool closed = stroke.Smooth && points.size() > 2 && Closed(stroke.Points);
        if (closed) points.back() = points.front();
        std::vector<TPoint> line = stroke.Smooth ? Curve(points, closed) : points;
        for (TPoint& p : line) {
            const double x = (p.X - 0.5) * pen.Narrow * h, y = (p.Y - 0.5) * h;
            const double xs = x - pen.Slant * y;
            p = {xs * c - y * s, xs * s + y * c};
        }
        lines.push_back(std::move(line));
    }
    const double r = std::max(0.5, pen.Width * h / 2);
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const auto& line : lines)
        for (const TPoint& p : line) {
            x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
        }
    const double ox = std::floor(x0 - r - 1), oy = std::floor(y0 - r - 1);
    TGlyph g;
    g.Width = int(std::ceil(x1 + r + 1 - ox)) + 1;
    g.Height = int(std::ceil(y1 + r + 1 - oy)) + 1;
    std::vector<double> nearest(size_t(g.Width) * g.Height, 1e30);
    for (const auto& line : lines)
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const TPoint a{line[i].X - ox, line[i].Y - oy};
            const TPoint b{line[i + 1].X - ox, line[i + 1].Y - oy};
            const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
            const int px0 = std::max(0, int(std::min(a.X, b.X) - r - 2)),
                      px1 = std::min(g.Width - 1, int(std::max(a.X, b.X) + r + 2));
            const int py0 = std::max(0, int(std::min(a.Y, b.Y) - r - 2)),
                      py1 = std::min(g.Height - 1, int(std::max(a.Y, b.Y) + r + 2));
            for (int y = py0; y <= py1; ++y)
                for (int x = px0; x <= px1; ++x) {
                    const double cx = x + 0.5, cy = y + 0.5;
                    const double t =
                        len2 > 0 ? std::clamp(((cx - a.X) * dx + (cy - a.Y) * dy) / len2, 0.0, 1.0)
                                 : 0.0;
                    const double d = std::hypot(cx - a.X - t * dx, cy - a.Y - t * dy);
                    double& n = nearest[size_t(y) * g.Width + x];
                    n = std::min(n, d);
                }
        }
    g.Coverage.resize(nearest.size());
    for (size_t i = 0; i < nearest.size(); ++i)
        g.Coverage[i] = uint8_t(std::lround(std::clamp(r + 0.5 - nearest[i], 0.0, 1.0) * 255));
    return g;
}

} // namespace ravelo::glyphs
