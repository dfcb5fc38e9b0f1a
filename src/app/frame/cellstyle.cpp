#include "frame/cellstyle.h"

namespace ravelo {

QColor BoxColour(int row, int col) {
    return ((row / 3 + col / 3) % 2 == 0) ? CellColours::EvenBox : CellColours::OddBox;
}

QColor FixedHighlightTint(const QColor& c) {
    return {c.red() % 32 + 112, c.green() % 32 + 224, c.blue() % 32 + 224};
}

QColor DimTint(const QColor& c) {
    return {c.red() % 32 + 192, c.green() % 32 + 192, c.blue() % 32 + 192};
}

QColor DigitColour(TCellKind kind, bool dimmed) {
    switch (kind) {
    case TCellKind::Given:
        return dimmed ? CellColours::GivenTextDimmed : CellColours::GivenText;
    case TCellKind::Deduced:
        return dimmed ? CellColours::DeducedTextDimmed : CellColours::DeducedText;
    case TCellKind::Open:
    case TCellKind::Entered:
        break;
    }
    return dimmed ? CellColours::OpenTextDimmed : CellColours::OpenText;
}

TCellStyle CellStyle(const TCellFacts& cell) {
    QColor b = BoxColour(cell.Row, cell.Col);
    if (!cell.Consistent) b = CellColours::Clash;
    if (cell.AnswerCell) b = CellColours::Answer;
    const bool held = (cell.Candidates & cell.HighlightMask) != 0;
    if (cell.HighlightMask != 0) {
        if (held) {
            b = (b == CellColours::Clash) ? CellColours::HighlightOnClash : CellColours::Highlight;
            if (cell.Kind != TCellKind::Open) b = FixedHighlightTint(b);
        } else {
            b = DimTint(b);
        }
    }
    const bool dimmed = cell.HighlightMask != 0 && !held;
    return {b, DigitColour(cell.Kind, dimmed), cell.Kind == TCellKind::Open};
}

TCellLines SplitCellText(const std::string& text, bool open) {
    if (open && text.size() > 4) return {text.substr(0, 4), text.substr(4)};
    return {text, {}};
}

} // namespace ravelo
