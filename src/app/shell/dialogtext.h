#pragma once
#include <QString>
#include <optional>
#include <string>

namespace ravelo {

class TUserMessages;

// CP932 model text for display. Bytes that are no CP932 character show as U+FFFD, which
// CP932 cannot hold, so such a text is refused if it is ever stored back unchanged.
QString SjisToQString(const std::string& sjis);

// A name as a message shows it: a longer one keeps its start and end with "…" between them,
// so that the box stays narrower than the screen. Counted in code points.
QString ShortForMessage(const QString& text, int maxChars = 80);

// The first character (a whole code point) of the text that CP932 cannot hold, if any.
std::optional<QString> FirstUnstorable(const QString& text);

// The first control character (C0, DEL or C1) of the text, if any.
std::optional<QString> FirstControl(const QString& text);

// The text as CP932, or nothing after telling the user which character of which field cannot
// be stored: a control character (a line break, a Tab) or one that CP932 cannot hold. A
// secret field names the character's place, never the character.
std::optional<std::string> StorableText(TUserMessages& messages, const QString& field,
                                        const QString& text, bool secret = false);

} // namespace ravelo
