#include "cellstyle.h"

namespace ravelo {

TRgb BoxColour(int row, int col) {
    return ((row / 3 + col / 3) % 2 == 0) ? CellColours::EvenBox : CellColours::OddBox;
}

TRgb FixedHighlightTint(TRgb c) {
    return {c.R % 32 + 112, c.G % 32 + 224, c.B % 32 + 224};
}

TRgb DimTint(TRgb c) {
    return {c.R % 32 + 192, c.G % 32 + 192, c.B % 32 + 192};
}

TRgb DigitColour(TCellKind kind, bool dimmed) {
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
    TRgb b = BoxColour(cell.Row, cell.Col);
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

TGridPos NextCursor(TGridPos p) {
    if (p.Col % 3 != 2) return {p.Row, p.Col + 1};
    if (p.Row % 3 != 2) return {p.Row + 1, p.Col - 2};
    if (p.Col < 6) return {p.Row - 2, p.Col + 1};
    if (p.Row < 6) return {p.Row + 1, 0};
    return {0, 0};
}

TCellRect GridCellRect(int col, int row) {
    using namespace GridGeometry;
    const int left = Border + col * (ColWidth + LineWidth);
    const int top = Border + row * (RowHeight + LineWidth);
    return {left, top, left + ColWidth, top + RowHeight};
}

TGridPos GridCellAt(int x, int y) {
    using namespace GridGeometry;
    const int gx = x - Border;
    const int gy = y - Border;
    if (gx < 0 || gy < 0) return {-1, -1};
    const int col = gx / (ColWidth + LineWidth);
    const int row = gy / (RowHeight + LineWidth);
    if (col > 8 || row > 8) return {-1, -1};
    return {row, col};
}

TTextOrigin CentredText(const TCellRect& r, int textWidth, int textHeight) {
    return {(r.Left + r.Right - textWidth) / 2, (r.Top + r.Bottom - textHeight) / 2};
}

TCellLines SplitCellText(const std::string& text, bool open) {
    if (open && text.size() > 4) return {text.substr(0, 4), text.substr(4)};
    return {text, {}};
}

} // namespace ravelo
