#include "frame/boardcellpainter.h"
#include "board/nummatrix.h"
#include "frame/cellstyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace ravelo {

TBoardCellPainter::TBoardCellPainter(const TNumMatrix& board, const TCellNames& names,
                                     const QFont& digitFont, const QFont& candidateFont)
    : Board(board), Names(names), DigitFont(digitFont), CandidateFont(candidateFont) {}

QString TBoardCellPainter::DescribeCell(int col, int row) const {
    const uint16_t candidates = Board.Candidates(row, col);
    QString digits;
    for (int digit = 1; digit <= 9; ++digit)
        if (candidates & DigitBit(digit)) digits += QStringLiteral(" %1").arg(digit);
    QString words;
    switch (Board.CellKind(row, col)) {
    case TCellKind::Open:
        words = QStringLiteral("空き");
        // All nine are no news; the display leaves such a cell blank too.
        if (candidates != 0 && candidates != kAllDigits) words += QStringLiteral(" 候補") + digits;
        break;
    case TCellKind::Given:
        words = digits.mid(1) + QStringLiteral(" 初期配置");
        break;
    case TCellKind::Entered:
        words = digits.mid(1) + QStringLiteral(" 入力");
        break;
    case TCellKind::Deduced:
        words = digits.mid(1) + QStringLiteral(" 解析");
        break;
    }
    if (!Board.CellConsistent(row, col)) words += QStringLiteral(" 重複");
    const QString name = Names.DescribeCellName(row, col);
    return name.isEmpty() ? words : words + QLatin1Char(' ') + name;
}

void TBoardCellPainter::PaintCell(QPainter& p, const TCellPaint& cell) const {
    const int row = cell.Row;
    const int col = cell.Col;
    QRect r = cell.Rect;
    if (Names.BoxBearsName(row, col)) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    TCellFacts facts;
    facts.Row = row;
    facts.Col = col;
    facts.Kind = Board.CellKind(row, col);
    facts.Candidates = Board.Candidates(row, col);
    facts.Consistent = Board.CellConsistent(row, col);
    facts.AnswerCell = Names.IsAnswerCell(row, col);
    facts.HighlightMask = HighlightMask;
    const TCellStyle style = CellStyle(facts);
    p.fillRect(r, style.Background);
    Names.DrawCellName(p, row, col, r, style.Background);

    if (!cell.Text.isEmpty()) {
        p.setFont(style.SmallFont ? CandidateFont : DigitFont);
        p.setPen(style.TextColour);
        const QFontMetrics fm = p.fontMetrics();
        const TCellLines lines = SplitCellText(cell.Text.toStdString(), style.SmallFont);
        const QString first = QString::fromStdString(lines.First);
        if (lines.Second.empty()) {
            const QPoint o = CentredText(r, fm.horizontalAdvance(first), fm.height());
            p.drawText(o.x(), o.y() + fm.ascent(), first);
        } else {
            const QPoint o = CentredText(r, fm.horizontalAdvance(first), 2 * fm.height());
            p.drawText(o.x(), o.y() + fm.ascent(), first);
            p.drawText(o.x(), o.y() + fm.height() + fm.ascent(),
                       QString::fromStdString(lines.Second));
        }
    }
    if (cell.Focused) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

} // namespace ravelo
