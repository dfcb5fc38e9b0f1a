#pragma once
#include <QFont>

namespace ravelo {

// The fonts of the main window, by the names and sizes its forms use (see fontbridge.h for
// how the names reach Linux faces). Each sets every attribute, so a cell's candidates are not
// drawn in the grid's heavy weight.

// "ＭＳ Ｐゴシック" 12 px, the font of the forms.
QFont FormFont();
// "Arial Black" 27 px: the large digits of the number grid.
QFont GridFont();
// "Arial" 10 pt: the candidates of open cells.
QFont CandidateFont();
// "Arial" 16 px bold: the digit selector.
QFont SelectorFont();

} // namespace ravelo
