#include "fontbridge.h"

#include <QStringList>

namespace ravelo {

void InstallFontSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    const QStringList gothic = {QStringLiteral("IPAPGothic"), QStringLiteral("TakaoPGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")};
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), gothic);
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont PixelFont(const QString& family, int pixelSize, bool bold) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont FormFont() {
    return PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
}

QFont GridFont() {
    QFont f = PixelFont(QStringLiteral("Arial Black"), 27);
    // The substitute faces know no "Black" style of their own, and Qt ignores a weight that
    // fontconfig would give; the heavy weight is the face's look.
    f.setWeight(QFont::Black);
    return f;
}

QFont CandidateFont() {
    return QFont(QStringLiteral("Arial"), 10);
}

} // namespace ravelo
