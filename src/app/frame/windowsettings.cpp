#include "frame/windowsettings.h"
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
    TFontSpec record;
    const std::string family = font.family().toStdString();
    if (FitsSjis(family)) record.Name = Utf8ToSjis(family);
    record.Charset = 1;
    record.Color = TFontSpec::WindowTextColor;
    if (colour.isValid())
        record.Color = static_cast<uint32_t>(colour.red()) |
                       static_cast<uint32_t>(colour.green()) << 8 |
                       static_cast<uint32_t>(colour.blue()) << 16;
    record.Style = (font.bold() ? TFontSpec::Bold : 0) | (font.italic() ? TFontSpec::Italic : 0) |
                   (font.underline() ? TFontSpec::Underline : 0) |
                   (font.strikeOut() ? TFontSpec::StrikeOut : 0);
    record.Size = PointSize(font);
    record.Pitch = font.fixedPitch() ? TFontPitch::Fixed : TFontPitch::Default;
    return record;
}

QFont QFontFromFontSpec(const TFontSpec& record) {
    QFont font;
    try {
        font.setFamily(QString::fromStdString(SjisToUtf8(record.Name)));
    } catch (const TConversionError&) {
        // A face name that is no text keeps the default face.
    }
    font.setBold(record.Style & TFontSpec::Bold);
    font.setItalic(record.Style & TFontSpec::Italic);
    font.setUnderline(record.Style & TFontSpec::Underline);
    font.setStrikeOut(record.Style & TFontSpec::StrikeOut);
    if (record.Size > 0) font.setPointSize(record.Size);
    if (record.Pitch == TFontPitch::Fixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    return font;
}

QColor FontSpecColour(const TFontSpec& record, const QPalette& palette) {
    if (record.Color & 0x80000000u) return palette.color(QPalette::WindowText);
    return QColor(int(record.Color & 0xFF), int(record.Color >> 8 & 0xFF),
                  int(record.Color >> 16 & 0xFF));
}

// Wayland keeps where windows are to the compositor.
static bool PositionsAreOurs() {
    return QGuiApplication::platformName() != QLatin1String("wayland");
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
    if (!PositionsAreOurs()) return;
    window.move(g.Left, g.Top);
}

void CollectFromWindow(TInitParam& settings, const QWidget& window) {
    // A minimized window is remembered as normal: coming back iconified at the next start
    // would hide the program from its user.
    const TWindowState state =
        window.isMaximized() ? TWindowState::Maximized : TWindowState::Normal;
    const QRect frame = window.frameGeometry();
    TWindowGeometry g{frame.x(), frame.y(), frame.width(), frame.height()};
    // Where the compositor placed the window is not told: the place saved on X11 stays.
    if (!PositionsAreOurs()) {
        g.Left = settings.WindowRect.Left;
        g.Top = settings.WindowRect.Top;
    }
    settings.CollectWindow(state, g);
}

} // namespace ravelo
