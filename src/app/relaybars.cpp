// Until cells can be named, no cell bears a name and the bars stay empty.
#include "relaybars.h"
#include "toolbars.h"

#include <QToolBar>

namespace ravelo {

TRelayBars::TRelayBars(TFormHost& host, TNumMatrix& board, QWidget* parent, const QRect& bounds)
    : Host(host), Board(board) {
    const int height = bounds.height() / 2;
    AnswerBar = MakeFlatBar(parent, QRect(bounds.left(), bounds.top(), bounds.width(), height));
    AnswerBar->setObjectName(QStringLiteral("AnswerBar"));
    NameBar =
        MakeFlatBar(parent, QRect(bounds.left(), bounds.top() + height, bounds.width(), height));
    NameBar->setObjectName(QStringLiteral("NameBar"));
}

void TRelayBars::NameCellByLetter(QChar, int, int) {}

void TRelayBars::RefreshRelayState(bool) {}

void TRelayBars::RefreshRelayCommands() {}

bool TRelayBars::BoxBearsName(int, int) const {
    return false;
}

bool TRelayBars::IsAnswerCell(int, int) const {
    return false;
}

void TRelayBars::DrawCellName(QPainter&, int, int, const QRect&) const {}

} // namespace ravelo
