#pragma once
#include <QImage>
#include <QString>

class QWidget;

namespace ravelo {

// The window just below the program's own (the one the login would type into), as the screen
// shows it, or why not in Japanese.
struct TScreenShot {
    QImage Image;
    QString Error;
};

// On X11 only: a Wayland session lets no client see another's window. The program's windows are
// hidden while they cover the window below, until it has painted itself again, and shown again
// before this returns; user input waits meanwhile.
TScreenShot CaptureWindowBelow(const QWidget& mainWindow);

} // namespace ravelo
