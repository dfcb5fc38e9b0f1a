#pragma once
#include <QFont>

namespace ravelo {

// The program's fonts carry the names of Windows fonts. Linux has none of them, so the
// substitutions map each name to a metric-compatible face; without them Japanese captions
// fall back to a monospaced face or to empty boxes. Safe to call more than once.
void InstallFontSubstitutions();

// A font with every attribute set (family, size, weight, no italic, underline or strike-out),
// so that nothing is taken over from the font of the widget it is drawn on. Pixel sizes are
// given at 96 dpi. A Windows name that is not installed becomes the installed face of its
// substitutions, so the font's family() names that face.
QFont PixelFont(const QString& family, int pixelSize, QFont::Weight weight = QFont::Normal);
QFont PointFont(const QString& family, int pointSize, QFont::Weight weight = QFont::Normal);

} // namespace ravelo
