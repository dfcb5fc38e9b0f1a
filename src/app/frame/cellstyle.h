#pragma once
#include "board/nummatrix.h"

#include <QColor>
#include <cstdint>
#include <string>

namespace ravelo {

namespace CellColours {
inline const QColor EvenBox{238, 238, 255};
inline const QColor OddBox{255, 255, 255};
inline const QColor Clash{255, 0, 0};
inline const QColor Answer{255, 221, 170};
inline const QColor Highlight{255, 255, 153};
inline const QColor HighlightOnClash{153, 255, 15};
inline const QColor OpenText{0, 0, 0};
inline const QColor OpenTextDimmed{128, 128, 128};
inline const QColor GivenText{48, 48, 176};
inline const QColor GivenTextDimmed{96, 96, 176};
inline const QColor DeducedText{0, 176, 0};
inline const QColor DeducedTextDimmed{96, 176, 96};
} // namespace CellColours

// What the drawing of one cell needs to know about it.
struct TCellFacts {
    int Row = 0;
    int Col = 0;
    TCellKind Kind = TCellKind::Open;
    uint16_t Candidates = 0; // bits 0-8 of the cell word
    bool Consistent = true;  // no fixed peer holds the same digit
    bool AnswerCell = false;
    uint16_t HighlightMask = 0; // digits picked in the digit selector, 0 = none
};

// How one cell is painted: its fill, the colour of its text and whether the text uses the
// small candidate font.
struct TCellStyle {
    QColor Background;
    QColor TextColour;
    bool SmallFont = false;
};

// The background of a cell's box: the corner boxes and the centre are tinted.
QColor BoxColour(int row, int col);
// A highlighted fixed cell gets a cooler tint of the highlight colour.
QColor FixedHighlightTint(const QColor& c);
// A cell that cannot hold a picked digit gets a pale gray tint of its background.
QColor DimTint(const QColor& c);
QColor DigitColour(TCellKind kind, bool dimmed);
TCellStyle CellStyle(const TCellFacts& cell);

// An open cell's candidates are shown on two lines when there are more than four of them.
struct TCellLines {
    std::string First;
    std::string Second; // empty: one line
};
TCellLines SplitCellText(const std::string& text, bool open);

} // namespace ravelo
