#pragma once
// Draws the pictures the picture reader's tests read: screenshots of grids in several styles,
// with digits drawn through FreeType from the build machine's fonts.
#include "glyphs.h"
#include "picture/puzzlepicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace ravelo::testing {

inline std::string TestFont(const std::string& name) {
    return std::string(RAVELO_FONTS_DIR) + "/" + name;
}

class TPicturePainter {
public:
    TPicturePainter(int width, int height, uint8_t ground = 255) {
        Picture.Width = width;
        Picture.Height = height;
        Picture.Pixels.assign(size_t(width) * height, ground);
    }

    void Fill(int x, int y, int w, int h, uint8_t v) {
        for (int yy = std::max(0, y); yy < std::min(Picture.Height, y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min(Picture.Width, x + w); ++xx) At(xx, yy) = v;
    }

    // A line of the given width, anti-aliased by sampling each pixel 4x4 times.
    void Line(double x0, double y0, double x1, double y1, double width, uint8_t ink) {
        const double len = std::hypot(x1 - x0, y1 - y0);
        const int left = int(std::floor(std::min(x0, x1) - width)),
                  right = int(std::ceil(std::max(x0, x1) + width));
        const int top = int(std::floor(std::min(y0, y1) - width)),
                  bottom = int(std::ceil(std::max(y0, y1) + width));
        for (int y = std::max(0, top); y <= std::min(Picture.Height - 1, bottom); ++y)
            for (int x = std::max(0, left); x <= std::min(Picture.Width - 1, right); ++x) {
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    const double px = x + (s % 4 + 0.5) / 4, py = y + (s / 4 + 0.5) / 4;
                    const double t = ((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / (len * len);
                    const double d = std::abs((px - x0) * (y1 - y0) - (py - y0) * (x1 - x0)) / len;
                    hits += t >= 0 && t <= 1 && d <= width / 2;
                }
                Blend(x, y, ink, hits / 16.0);
            }
    }

    // The glyph centred on (cx, cy).
    void Glyph(const glyphs::TGlyph& g, int cx, int cy, uint8_t ink) {
        const int x0 = cx - g.Width / 2, y0 = cy - g.Height / 2;
        for (int y = 0; y < g.Height; ++y)
            for (int x = 0; x < g.Width; ++x)
                if (x0 + x >= 0 && y0 + y >= 0 && x0 + x < Picture.Width && y0 + y < Picture.Height)
                    Blend(x0 + x, y0 + y, ink, g.Coverage[size_t(y) * g.Width + x] / 255.0);
    }

    // Compression's speckle: every pixel moved by up to amplitude, then a light blur.
    void Roughen(int amplitude, uint32_t seed) {
        std::mt19937 rng(seed);
        for (uint8_t& v : Picture.Pixels)
            v = uint8_t(std::clamp(int(v) + int(rng() % (2 * amplitude + 1)) - amplitude, 0, 255));
        const std::vector<uint8_t> was = Picture.Pixels;
        for (int y = 1; y + 1 < Picture.Height; ++y)
            for (int x = 1; x + 1 < Picture.Width; ++x) {
                int sum = 4 * was[size_t(y) * Picture.Width + x];
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                    sum += was[size_t(y + dy) * Picture.Width + x + dx];
                At(x, y) = uint8_t(sum / 8);
            }
    }

    uint8_t& At(int x, int y) { return Picture.Pixels[size_t(y) * Picture.Width + x]; }

    TGrayPicture Picture;

private:
    void Blend(int x, int y, uint8_t ink, double cover) {
        uint8_t& v = At(x, y);
        v = uint8_t(std::lround(v + (ink - v) * cover));
    }
};

struct TGridStyle {
    int Cell = 40;
    double Thin = 1, Thick = 3;
    uint8_t ThinInk = 0, ThickInk = 0;
    uint8_t Ground = 255, Shade = 255; // Shade: every other box
    uint8_t DigitInk = 0;
    double DigitHeight = 0.55; // of a cell
    std::string Font = "truetype/dejavu/DejaVuSans.ttf";
    bool Diagonals = false;
    uint8_t DiagonalInk = 140;
    bool Candidates = false; // small marks in every open cell
};

// Draws the 81 characters ('.' open) as a grid whose top left corner is at (left, top).
inline void DrawGrid(TPicturePainter& p, int left, int top, const std::string& digits,
                     const TGridStyle& s) {
    const glyphs::TGlyphFont font(TestFont(s.Font));
    const int side = 9 * s.Cell;
    p.Fill(left, top, side, side, s.Ground);
    for (int box = 0; box < 9; box += 2)
        p.Fill(left + box % 3 * 3 * s.Cell, top + box / 3 * 3 * s.Cell, 3 * s.Cell, 3 * s.Cell,
               s.Shade);
    if (s.Diagonals) {
        p.Line(left, top, left + side, top + side, std::max(1.0, s.Cell / 30.0), s.DiagonalInk);
        p.Line(left + side, top, left, top + side, std::max(1.0, s.Cell / 30.0), s.DiagonalInk);
    }
    const glyphs::TGlyph marks[9] = {
        font.Draw(U'1', s.Cell / 5), font.Draw(U'2', s.Cell / 5), font.Draw(U'3', s.Cell / 5),
        font.Draw(U'4', s.Cell / 5), font.Draw(U'5', s.Cell / 5), font.Draw(U'6', s.Cell / 5),
        font.Draw(U'7', s.Cell / 5), font.Draw(U'8', s.Cell / 5), font.Draw(U'9', s.Cell / 5)};
    for (int i = 0; i < 81; ++i) {
        const int x = left + i % 9 * s.Cell, y = top + i / 9 * s.Cell;
        if (digits[i] >= '1' && digits[i] <= '9') {
            const glyphs::TGlyph g =
                font.Draw(char32_t(digits[i]), int(std::lround(s.DigitHeight * s.Cell)));
            p.Glyph(g, x + s.Cell / 2, y + s.Cell / 2, s.DigitInk);
        } else if (s.Candidates) {
            for (int d = 0; d < 9; d += 1 + i % 2)
                p.Glyph(marks[d], x + s.Cell * (1 + 2 * (d % 3)) / 6,
                        y + s.Cell * (1 + 2 * (d / 3)) / 6, 90);
        }
    }
    for (int i = 0; i <= 9; ++i) {
        const bool box = i % 3 == 0;
        const double w = box ? s.Thick : s.Thin;
        const uint8_t ink = box ? s.ThickInk : s.ThinInk;
        p.Line(left + i * s.Cell, top - s.Thick / 2, left + i * s.Cell, top + side + s.Thick / 2, w,
               ink);
        p.Line(left - s.Thick / 2, top + i * s.Cell, left + side + s.Thick / 2, top + i * s.Cell, w,
               ink);
    }
}

} // namespace ravelo::testing
