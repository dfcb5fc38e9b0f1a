#include "windowsettings.h"
#include "files/sjis.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ravelo {

namespace {
// Font sizes are kept in points; a pixel-sized font is converted at 96 dpi.
int PointSize(const QFont& font) {
    if (font.pointSize() > 0) return font.pointSize();
    if (font.pixelSize() > 0) return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
    return 9;
}
} // namespace

TFontSpec FontSpecFromQFont(const QFont& font, const QColor& colour) {
    TFontSpec spec;
    const std::string family = font.family().toStdString();
    if (FitsSjis(family)) spec.Name = Utf8ToSjis(family);
    spec.Charset = 1;
    spec.Color = TFontSpec::WindowTextColor;
    if (colour.isValid())
        spec.Color = static_cast<uint32_t>(colour.red()) |
                     static_cast<uint32_t>(colour.green()) << 8 |
                     static_cast<uint32_t>(colour.blue()) << 16;
    spec.Style = (font.bold() ? TFontSpec::Bold : 0) | (font.italic() ? TFontSpec::Italic : 0) |
                 (font.underline() ? TFontSpec::Underline : 0) |
                 (font.strikeOut() ? TFontSpec::StrikeOut : 0);
    spec.Size = PointSize(font);
    spec.Pitch = font.fixedPitch() ? TFontPitch::Fixed : TFontPitch::Default;
    return spec;
}

QFont QFontFromFontSpec(const TFontSpec& spec) {
    QFont font;
    try {
        font.setFamily(QString::fromStdString(SjisToUtf8(spec.Name)));
    } catch (const TConversionError&) {
        // A face name that is no text keeps the default face.
    }
    font.setBold(spec.Style & TFontSpec::Bold);
    font.setItalic(spec.Style & TFontSpec::Italic);
    font.setUnderline(spec.Style & TFontSpec::Underline);
    font.setStrikeOut(spec.Style & TFontSpec::StrikeOut);
    if (spec.Size > 0) font.setPointSize(spec.Size);
    if (spec.Pitch == TFontPitch::Fixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    return font;
}

QColor FontSpecColour(const TFontSpec& spec, const QPalette& palette) {
    if (spec.Color & 0x80000000u) return palette.color(QPalette::WindowText);
    return QColor(int(spec.Color & 0xFF), int(spec.Color >> 8 & 0xFF),
                  int(spec.Color >> 16 & 0xFF));
}

void ApplyToWindow(const TInitParam& settings, QWidget& window) {
    switch (settings.WindowState) {
    case TWindowState::Maximized:
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        break;
    case TWindowState::Minimized:
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        break;
    case TWindowState::Normal:
        break;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect frame = window.frameGeometry();
    TWindowGeometry g{frame.x(), frame.y(), frame.width(), frame.height()};
    if (!settings.PlaceWindow(TFrameKind::Single, screen->geometry().width(),
                              screen->geometry().height(), g))
        return;
    window.move(g.Left, g.Top);
}

void CollectFromWindow(TInitParam& settings, const QWidget& window) {
    // A minimized window is remembered as normal: coming back iconified at the next start
    // would hide the program from its user.
    const TWindowState state =
        window.isMaximized() ? TWindowState::Maximized : TWindowState::Normal;
    const QRect frame = window.frameGeometry();
    settings.CollectWindow(state, {frame.x(), frame.y(), frame.width(), frame.height()});
}

} // namespace ravelo
