#pragma once
#include <QFont>

namespace ravelo {

// The program's fonts carry the names of Windows fonts. Linux has none of them, so the
// substitutions map each name to a metric-compatible face; without them Japanese captions
// fall back to a monospaced face or to empty boxes. Safe to call more than once.
void InstallFontSubstitutions();

// A font by the names and sizes the program's forms use. Pixel sizes are given at 96 dpi.
QFont PixelFont(const QString& family, int pixelSize, bool bold = false);
// "ＭＳ Ｐゴシック" 12 px, the font of the forms.
QFont FormFont();
// "Arial Black" 27 px: the large digits of the number grid.
QFont GridFont();
// "Arial" 10 pt: the candidates of open cells.
QFont CandidateFont();

} // namespace ravelo
