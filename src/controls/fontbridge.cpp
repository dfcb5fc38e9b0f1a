#include "fontbridge.h"

#include <QFontDatabase>
#include <QSet>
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
// The face a Windows name stands for: itself when installed, else the first of its
// substitutions that is. Asked for a name it does not have, Qt sorts every installed font for
// each script of the text, on each font: a third of the start-up time.
QString InstalledFamily(const QString& family) {
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (const QString& name : QFontDatabase::families()) names.insert(name.toCaseFolded());
        return names;
    }();
    if (installed.contains(family.toCaseFolded())) return family;
    for (const QString& substitute : QFont::substitutes(family))
        if (installed.contains(substitute.toCaseFolded())) return substitute;
    return family;
}

QFont Plain(const QString& family, QFont::Weight weight) {
    QFont f(InstalledFamily(family));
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
