#include "picture/puzzlepicture.h"

#include "picture/cellink.h"
#include "picture/diagonals.h"
#include "picture/digitclassifier.h"
#include "picture/gridfinder.h"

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
        if (look.Ink == TCellInk::Digit) {
            const TDigitGuess guess = ClassifyDigit(look.Features, model);
            if (guess.Sure)
                read.Digits[i] = uint8_t(guess.Digit);
            else
                look.Ink = TCellInk::Odd;
        }
        if (look.Ink == TCellInk::Odd) {
            read.Digits = {};
            read.Error = CellMessage(i / 9, i % 9, "マスが読み取れません。");
            return read;
        }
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
