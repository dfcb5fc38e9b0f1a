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

namespace {
QFont Plain(const QString& family, QFont::Weight weight) {
    QFont f(family);
    f.setWeight(weight);
    f.setStyle(QFont::StyleNormal);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}
} // namespace

QFont PixelFont(const QString& family, int pixelSize, QFont::Weight weight) {
    QFont f = Plain(family, weight);
    f.setPixelSize(pixelSize);
    return f;
}

QFont PointFont(const QString& family, int pointSize, QFont::Weight weight) {
    QFont f = Plain(family, weight);
    f.setPointSize(pointSize);
    return f;
}

} // namespace ravelo
