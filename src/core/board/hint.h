#pragma once
#include <array>
#include <cstdint>

namespace ravelo {

class TNumMatrix;

// One digit the analysis run places: row and column 0..8, digit 1..9; Digit 0 for none.
struct TRunStep {
    int Row = -1;
    int Col = -1;
    int Digit = 0;
    bool Found() const { return Digit != 0; }
};

// The first digit the analysis run would place on this board (a single fixed by its opening
// analysis, or the first forced digit of its digit passes), worked out on a copy; the board is
// not changed. None when the run has nothing to place.
TRunStep NextRunStep(const TNumMatrix& board);

// Places the step's digit as a deduced digit, with its consequences for the candidates of its
// peers, in one step that Undo takes back.
void ApplyRunStep(TNumMatrix& board, const TRunStep& step);

// Fills every open cell with its digit of the solution, as deduced digits, in one step that
// Undo takes back. Fixed cells stay as they are.
void FillSolution(TNumMatrix& board, const std::array<uint8_t, 81>& solution);

} // namespace ravelo
