#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace ravelo::test {

// The program registers these substitutions at start-up; pixel tests need the same faces.
inline void RegisterTestFonts() {
    static const bool done = [] {
        const QStringList gothic{"IPAPGothic", "TakaoPGothic", "Noto Sans CJK JP", "VL PGothic"};
        QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), gothic);
        QFont::insertSubstitutions(QStringLiteral("MS PGothic"), gothic);
        QFont::insertSubstitutions(QStringLiteral("Arial"), {"Liberation Sans", "Arimo"});
        QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                                   {"Liberation Sans", "DejaVu Sans"});
        return true;
    }();
    (void)done;
}

// A font by name and pixel height, as the forms give them.
inline QFont PixelFont(const QString& family, int pixels, bool bold = false) {
    RegisterTestFonts();
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace ravelo::test
