#include "frame/programfonts.h"
#include "fontbridge.h"

namespace ravelo {

QFont FormFont() {
    return PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
}

QFont GridFont() {
    // The substitute faces know no "Black" style of their own, and Qt ignores a weight that
    // fontconfig would give; the heavy weight is the face's look.
    return PixelFont(QStringLiteral("Arial Black"), 27, QFont::Black);
}

QFont CandidateFont() {
    return PointFont(QStringLiteral("Arial"), 10);
}

QFont SelectorFont() {
    return PixelFont(QStringLiteral("Arial"), 16, QFont::Bold);
}

} // namespace ravelo
