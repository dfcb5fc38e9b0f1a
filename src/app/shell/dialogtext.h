#pragma once
#include "files/messages.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace ravelo {

// The dialogs' messages go through one hook: message boxes in the program, a recorder in
// tests (a modal box would block them).
using TDialogMessageHook =
    std::function<void(QWidget* parent, TMessageKind kind, const QString& text)>;

void ShowDialogMessage(QWidget* parent, TMessageKind kind, const QString& text);
// Replaces the message boxes (an empty hook restores them); returns the hook it replaced.
TDialogMessageHook SetDialogMessageHook(TDialogMessageHook hook);

// CP932 model text for display. Bytes that are no CP932 character show as U+FFFD, which
// CP932 cannot hold, so such a text is refused if it is ever stored back unchanged.
QString SjisToQString(const std::string& sjis);

// The first character (a whole code point) of the text that CP932 cannot hold, if any.
std::optional<QString> FirstUnstorable(const QString& text);

// The text as CP932, or nothing after telling the user which character of which field cannot
// be stored. A secret field names the character's place, never the character.
std::optional<std::string> StorableText(QWidget* parent, const QString& field, const QString& text,
                                        bool secret = false);

} // namespace ravelo
