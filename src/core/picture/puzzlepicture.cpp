#include "picture/puzzlepicture.h"

#include "picture/cellink.h"
#include "picture/diagonals.h"
#include "picture/digitclassifier.h"
#include "picture/gridfinder.h"
#include "picture/solutionvouch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ravelo {

using namespace picture;

namespace {

std::string CellMessage(int row, int col, const char* what) {
    return "画像の" + std::to_string(row + 1) + "行" + std::to_string(col + 1) + "列目の" + what;
}

// Two equal digits in a row, column or box mean a misread (or a picture of a wrong board).
int FirstClashingCell(const std::array<uint8_t, 81>& digits) {
    for (int i = 0; i < 81; ++i) {
        if (!digits[i]) continue;
        const int r = i / 9, c = i % 9;
        for (int j = 0; j < i; ++j) {
            const int r2 = j / 9, c2 = j % 9;
            if (digits[j] == digits[i] &&
                (r == r2 || c == c2 || (r / 3 == r2 / 3 && c / 3 == c2 / 3)))
                return i;
        }
    }
    return -1;
}

float ShapeDistance(const TDigitFeatures& a, const TDigitFeatures& b) {
    float sum = 0;
    for (int i = 0; i < kFeatureCount; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

// A program draws a digit alike in every cell it stands in, so where the judges doubt a shape
// the picture can vouch for it: shapes alike are one digit, shapes apart are different digits,
// and the network must name each group's every member so. Handwritten digits need this; a
// font's rarely do.
bool ReadByLikeness(const std::array<TCellLook, 81>& looks,
                    const std::array<TDigitGuess, 81>& guesses, std::array<uint8_t, 81>& digits) {
    // Shapes join into groups nearest first (single linkage); the groups are taken where the
    // next join is much farther than the last, that is where alike ends and apart begins.
    // Nearer than kSame, two shapes are one drawing, up to compression noise.
    constexpr float kGap = 1.3f, kSame = 0.25f, kMinChance = 0.6f;
    std::vector<int> cells;
    for (int i = 0; i < 81; ++i)
        if (looks[i].Ink == TCellInk::Digit) cells.push_back(i);
    const size_t n = cells.size();
    if (n < 2) return false;
    struct TPair {
        float Distance;
        size_t A, B;
    };
    std::vector<TPair> pairs;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b)
            pairs.push_back(
                {ShapeDistance(looks[size_t(cells[a])].Features, looks[size_t(cells[b])].Features),
                 a, b});
    std::sort(pairs.begin(), pairs.end(),
              [](const TPair& l, const TPair& r) { return l.Distance < r.Distance; });
    std::vector<size_t> group(n);
    const auto reset = [&group] {
        for (size_t a = 0; a < group.size(); ++a) group[a] = a;
    };
    const auto root = [&group](size_t a) {
        while (group[a] != a) a = group[a] = group[group[a]];
        return a;
    };
    reset();
    std::vector<const TPair*> joins; // nearest first
    for (const TPair& p : pairs)
        if (root(p.A) != root(p.B)) {
            group[root(p.A)] = root(p.B);
            joins.push_back(&p);
        }
    // After k joins there are n - k groups, at most 9 digits.
    size_t cut = 0;
    float best = 0;
    for (size_t k = n > 10 ? n - 9 : 1; k < joins.size(); ++k)
        if (const float gap = joins[k]->Distance / std::max(joins[k - 1]->Distance, kSame);
            gap > best) {
            best = gap;
            cut = k;
        }
    if (best < kGap) return false;
    reset();
    for (size_t k = 0; k < cut; ++k) group[root(joins[k]->A)] = root(joins[k]->B);
    std::array<double, 81 * 9> logChance{};
    for (size_t a = 0; a < n; ++a)
        for (int d = 0; d < 9; ++d)
            logChance[root(a) * 9 + size_t(d)] +=
                std::log(std::max(1e-9f, guesses[size_t(cells[a])].Chances[size_t(d)]));
    std::array<int, 81> label{};
    uint16_t used = 0;
    for (size_t a = 0; a < n; ++a) {
        if (root(a) != a) continue;
        const double* c = &logChance[a * 9];
        const int d = int(std::max_element(c, c + 9) - c) + 1;
        if (used & (1u << d)) return false;
        used = uint16_t(used | (1u << d));
        label[a] = d;
    }
    for (size_t a = 0; a < n; ++a) {
        const TDigitGuess& g = guesses[size_t(cells[a])];
        const int d = label[root(a)];
        if (g.Digit != d || g.Chances[size_t(d - 1)] < kMinChance) return false;
        digits[size_t(cells[a])] = uint8_t(d);
    }
    return true;
}

} // namespace

TPictureRead ReadPuzzlePicture(const TGrayPicture& picture) {
    TPictureRead read;
    const std::optional<TGridLines> grid = FindGrid(picture);
    if (!grid) {
        read.Error = "画像の中に9×9の盤が見つかりません。";
        return read;
    }
    read.Left = std::max(0, grid->ColFirst[0]);
    read.Top = std::max(0, grid->RowFirst[0]);
    read.Width = std::min(picture.Width - 1, grid->ColLast[9]) - read.Left + 1;
    read.Height = std::min(picture.Height - 1, grid->RowLast[9]) - read.Top + 1;
    const TDiagonals diagonals(picture, *grid);
    const TDigitModel& model = BuiltInDigitModel();
    std::vector<uint8_t> cut;
    std::array<TCellLook, 81> looks;
    std::vector<double> heights;
    for (int i = 0; i < 81; ++i) {
        const TCellBox b = CellBox(*grid, i / 9, i % 9);
        looks[i].Ink = TCellInk::Odd;
        if (b.X1 - b.X0 >= 7 && b.Y1 - b.Y0 >= 7) {
            std::vector<uint8_t> cell = CellPixels(picture, b);
            const int join = diagonals.Erase(cell, cut, b, i / 9, i % 9);
            looks[i] = LookAtCell(cell.data(), b.X1 - b.X0 + 1, b.Y1 - b.Y0 + 1, join, cut.data());
        }
        if (looks[i].Ink == TCellInk::Digit) heights.push_back(looks[i].Height);
    }
    // Large candidates and small givens overlap across pictures, not within one: ink well
    // below the givens' height is candidates, and a digit that small is none.
    double small = 0;
    if (heights.size() >= 3) {
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        small = 0.72 * heights[heights.size() / 2];
    }
    for (int i = 0; i < 81; ++i) {
        TCellLook& look = looks[i];
        if (look.Ink == TCellInk::Odd && look.InBetween && look.Height <= small)
            look.Ink = TCellInk::Open;
        else if (look.Ink == TCellInk::Digit && look.Height < small)
            look.Ink = TCellInk::Odd;
        if (look.Ink == TCellInk::Odd) {
            read.Error = CellMessage(i / 9, i % 9, "マスが読み取れません。");
            return read;
        }
    }
    std::array<TDigitGuess, 81> guesses;
    int unsure = -1;
    for (int i = 80; i >= 0; --i) {
        if (looks[i].Ink != TCellInk::Digit) continue;
        guesses[i] = ClassifyDigit(looks[i].Features, model);
        if (guesses[i].Sure)
            read.Digits[i] = uint8_t(guesses[i].Digit);
        else
            unsure = i;
    }
    // The judges' doubt stands only where neither the picture's alike shapes nor the puzzle's
    // one solution vouch for the digits.
    const std::array<uint8_t, 81> sure = read.Digits;
    if (unsure >= 0 && ReadByLikeness(looks, guesses, read.Digits)) unsure = -1;
    if (unsure >= 0) {
        read.Digits = sure;
        std::vector<TDoubtedDigit> doubted;
        for (int i = 0; i < 81; ++i)
            if (looks[i].Ink == TCellInk::Digit && !guesses[i].Sure)
                doubted.push_back({i, guesses[i].Chances});
        if (VouchBySolution(read.Digits, doubted)) unsure = -1;
    }
    if (unsure >= 0) {
        read.Digits = {};
        read.Error = CellMessage(unsure / 9, unsure % 9, "マスが読み取れません。");
        return read;
    }
    if (const int clash = FirstClashingCell(read.Digits); clash >= 0) {
        read.Digits = {};
        read.Error = CellMessage(clash / 9, clash % 9, "数字が同じ行・列・ブロックにもあります。");
        return read;
    }
    read.Found = true;
    return read;
}

} // namespace ravelo
