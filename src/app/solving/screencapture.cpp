#include "solving/screencapture.h"

#include "books/loginassist.h"
#include "keys/sendkeys.h"
#include "shell/dialogtext.h"
#include "shell/hiddenwindows.h"
#include "waylandkeys.h"
#include "x11desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace ravelo {
namespace {

TScreenShot Refused(const QString& why) {
    return TScreenShot{QImage(), why};
}

QImage Grab(QScreen& screen, const QRect& area) {
    const QRect local = area.translated(-screen.geometry().topLeft());
    return screen.grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
}

bool CoveredByOwnWindows(const QRect& area) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->frameGeometry().intersects(area)) return true;
    return false;
}

// Bounds of the wait for the uncovered window to paint itself: a change from what covered it,
// then two equal pictures in a row.
constexpr qint64 RepaintBound = 2000, RepaintPoll = 50, RepaintAtLeast = 150;

// The area once the program's windows no longer cover it; a null picture when it still showed
// them at the bound.
QImage GrabUncovered(QScreen& screen, const QRect& area) {
    const QImage covered = Grab(screen, area);
    THiddenWindows hidden;
    QElapsedTimer clock;
    clock.start();
    QImage last, shot;
    while (clock.elapsed() < RepaintBound) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(RepaintPoll);
        shot = Grab(screen, area);
        if (shot != covered && shot == last && clock.elapsed() >= RepaintAtLeast) return shot;
        last = shot;
    }
    // A window that keeps changing (a video) is taken as it is at the bound.
    return shot != covered ? shot : QImage();
}

} // namespace

TScreenShot CaptureWindowBelow(const QWidget& mainWindow) {
    if (IsWaylandSession() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return Refused(QStringLiteral("画面から読取は X11 のデスクトップでだけ使えます。"
                                      "Wayland のセッションなどでは、ほかのウィンドウの画面を"
                                      "読み取れません。"));
    std::string whyNot;
    const std::unique_ptr<TDesktop> desktop = OpenX11Desktop(whyNot);
    if (!desktop)
        return Refused(QStringLiteral("画面を読み取れません（%1）。").arg(SjisToQString(whyNot)));
    const TWindowId below = UserWindowBelow(
        *desktop, static_cast<TWindowId>(mainWindow.window()->winId()), OwnTopLevelWindows());
    if (below == NoWindow)
        return Refused(QStringLiteral("Ravelo のすぐ下に読み取るウィンドウがありません。"));
    const std::optional<TScreenRect> rect = desktop->WindowRect(below);
    const QRect window = rect ? QRect(rect->X, rect->Y, rect->Width, rect->Height) : QRect();
    QScreen* screen = QGuiApplication::screenAt(window.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? window.intersected(screen->virtualGeometry()) : QRect();
    if (area.isEmpty()) return Refused(QStringLiteral("下のウィンドウが画面に見えていません。"));
    QImage image = CoveredByOwnWindows(area) ? GrabUncovered(*screen, area) : Grab(*screen, area);
    if (image.isNull())
        return Refused(QStringLiteral("下のウィンドウが描き直されないため、読み取れませんでした。"
                                      "もう一度お試しください。"));
    return TScreenShot{image, QString()};
}

} // namespace ravelo
