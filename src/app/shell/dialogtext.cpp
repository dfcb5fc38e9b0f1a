#include "shell/dialogtext.h"
#include "files/sjis.h"
#include "shell/usermessages.h"

#include <QList>
#include <QStringView>

namespace ravelo {

QString SjisToQString(const std::string& sjis) {
    try {
        return QString::fromStdString(SjisToUtf8(sjis));
    } catch (const TConversionError&) {
    }
    // Character by character, so that only what is damaged is marked; a lead byte without a
    // fitting trail byte is marked alone and the next byte read afresh.
    QString text;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto lead = static_cast<unsigned char>(sjis[i]);
        const bool pair = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
                          i + 1 < sjis.size();
        try {
            text +=
                QString::fromStdString(SjisToUtf8(std::string_view(sjis).substr(i, pair ? 2 : 1)));
            i += pair ? 2 : 1;
        } catch (const TConversionError&) {
            text += QChar(QChar::ReplacementCharacter);
            ++i;
        }
    }
    return text;
}

QString ShortForMessage(const QString& text, int maxChars) {
    const QList<uint> points = text.toUcs4();
    if (points.size() <= maxChars || maxChars < 3) return text;
    // The end of a name tells names apart as often as its start.
    const int head = (maxChars - 1) / 2, tail = maxChars - 1 - head;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), head) +
           QChar(0x2026) +
           QString::fromUcs4(
               reinterpret_cast<const char32_t*>(points.constData() + points.size() - tail), tail);
}

std::optional<QString> FirstUnstorable(const QString& text) {
    const std::u32string points = text.toStdU32String();
    for (const char32_t point : points) {
        const QString one = QString::fromUcs4(&point, 1);
        if (!FitsSjis(one.toStdString())) return one;
    }
    return std::nullopt;
}

std::optional<QString> FirstControl(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return QString(c);
    }
    return std::nullopt;
}

std::optional<std::string> StorableText(TUserMessages& messages, const QString& field,
                                        const QString& text, bool secret) {
    // A line break would end the catalogue's line and a Tab would move the login's focus:
    // control characters are refused before anything else is said about the text.
    const auto control = FirstControl(text);
    const auto bad = control ? control : FirstUnstorable(text);
    if (!bad) return Utf8ToSjis(text.toStdString());
    const QString why = control ? QStringLiteral("改行、タブなどの制御文字は使えません。")
                                : QStringLiteral("Shift-JIS にない文字は使えません。");
    QString message;
    if (secret) {
        const qsizetype place = QStringView(text).left(text.indexOf(*bad)).toUcs4().size() + 1;
        message = QStringLiteral("%1の%2文字目は保存できない文字です！\n%3")
                      .arg(field)
                      .arg(place)
                      .arg(why);
    } else {
        const QString code = QStringLiteral("U+") + QString::number(bad->toUcs4().value(0), 16)
                                                        .toUpper()
                                                        .rightJustified(4, QLatin1Char('0'));
        // An invisible character is named by its code alone.
        message = control
                      ? QStringLiteral("%1の文字 %2 は保存できません！\n%3").arg(field, code, why)
                      : QStringLiteral("%1の文字「%2」(%3) は保存できません！\n%4")
                            .arg(field, *bad, code, why);
    }
    messages.Show(TMessageKind::Warning, message);
    return std::nullopt;
}

} // namespace ravelo
