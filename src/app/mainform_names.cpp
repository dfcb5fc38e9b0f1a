// The relay names' share of the main window. Naming cells, answer cells and the drawing of
// names come with the relay functions; until then cells bear no names.
#include "mainform.h"

namespace ravelo {

void TMainForm::NameCellByLetter(QChar) {}
bool TMainForm::BoxBearsName(int, int) const {
    return false;
}
bool TMainForm::IsAnswerCell(int, int) const {
    return false;
}
void TMainForm::DrawCellName(QPainter&, int, int, const QRect&) {}
void TMainForm::RefreshRelayState(bool) {}
void TMainForm::RefreshRelayCommands() {}

} // namespace ravelo
