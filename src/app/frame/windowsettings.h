#pragma once
#include "files/initparam.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace ravelo {

// The window side of the settings: font records turned into QFont and back, and the window's
// real state and place moved onto and off the main window.

// The toolkit's font as a settings record; `colour` is the font's colour (an invalid colour
// stands for the system's window-text colour).
TFontSpec FontSpecFromQFont(const QFont& font, const QColor& colour = QColor());
QFont QFontFromFontSpec(const TFontSpec& record);
// The record's colour: a system colour from the palette, or the stored red, green and blue.
QColor FontSpecColour(const TFontSpec& record, const QPalette& palette = QPalette());

// Sets the window's state, then moves it to the stored place on the primary screen (its size
// stays as designed: the main window has a fixed border). Run before the window is shown.
void ApplyToWindow(const TInitParam& settings, QWidget& window);
// Takes the window's state and, unless it is maximized, its frame's place and size.
void CollectFromWindow(TInitParam& settings, const QWidget& window);

} // namespace ravelo
