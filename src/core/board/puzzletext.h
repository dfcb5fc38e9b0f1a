#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ravelo {

class TNumMatrix;

// Reads a puzzle from text as it comes from the clipboard: 81 cells in board order, "1"-"9"
// given and "." or "0" open. Blanks, line breaks and the separators of the common grid
// layouts ("|", "-", "+") are passed over, so one line and a drawn 9-line grid both read.
// A table as browsers and spreadsheets copy it reads too: 9 lines of 9 tab-separated fields,
// or of 9 fields each after a single blank, where an empty or blank field is an open cell.
// On failure nothing is read and error says what is wrong for the user: a character or field
// that is no cell, the wrong number of cells, lines or fields, or two givens that clash (in
// the diagonals too with cross).
bool ReadPuzzleText(std::string_view text, bool cross, std::array<uint8_t, 81>& digits,
                    std::string& error);

// Reads a puzzle from both flavours of the clipboard: from html's first 9x9 table with a
// given digit in it (a cell holding one digit 1-9 is given, any other cell open), else from
// text as ReadPuzzleText does. Only the first few megabytes of html are looked at.
bool ReadPastedPuzzle(std::string_view html, std::string_view text, bool cross,
                      std::array<uint8_t, 81>& digits, std::string& error);

// Which unit holds two of the same given digit (the diagonals too with cross), in the words the
// readers above use; empty when none does.
std::string FirstClash(const std::array<uint8_t, 81>& digits, bool cross);
// The digits as one 81-character line: each digit, "." for 0.
std::string DigitsLine(const std::array<uint8_t, 81>& digits);
// The board as one 81-character line: the digit of each fixed cell, or with givensOnly of
// each given cell only, and "." for every other cell.
std::string BoardLine(const TNumMatrix& board, bool givensOnly);

// The puzzle the board was given: the digit of each given cell, 0 for every other cell.
std::array<uint8_t, 81> GivenDigits(const TNumMatrix& board);

// Replaces the board by the puzzle: cleared, then the digits entered as given digits, as if
// typed into the cleared board. Undo brings back the cells it had before, in one step.
void EnterPuzzle(TNumMatrix& board, const std::array<uint8_t, 81>& digits);

} // namespace ravelo
