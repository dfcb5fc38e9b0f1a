#include "books/loginassist.h"

#include "files/messages.h"
#include "files/sjis.h"
#include "keys/sendkeys.h"
#include "shell/hiddenwindows.h"
#include "waylandkeys.h"
#include "x11desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace ravelo {
namespace {

// The key string holds the password; it is overwritten before its memory is given back.
// It holds user name, Tab and password, no Enter, and is made in place, never moved: a moved
// short string would leave its bytes behind.
class TWipedString {
public:
    TWipedString(const std::string& loginName, const std::string& password) {
        Text.reserve(loginName.size() + 2 + password.size());
        Text += loginName;
        Text += static_cast<char>(TSendKeys::Escape);
        Text += 't';
        Text += password;
    }
    TWipedString(const TWipedString&) = delete;
    TWipedString& operator=(const TWipedString&) = delete;
    std::string Text;
    ~TWipedString() {
        volatile char* p = Text.data();
        for (std::size_t i = 0; i < Text.size(); ++i) p[i] = 0;
    }
};

std::string UnavailableText(const std::string& whyNot) {
    return Sjis("このデスクトップでは他のウィンドウへのキー入力を使えません（") + whyNot +
           Sjis("）。");
}

// Holds the messages of a login while the program's windows are hidden, for after they are
// back: a box over no window would be easy to miss.
class TLaterMessages : public TMessageSink {
public:
    void ShowMessage(TMessageKind kind, const std::string& text) override {
        FMessages.emplace_back(kind, text);
    }
    void ShowTo(TMessageSink& sink) {
        for (const auto& [kind, text] : FMessages) sink.ShowMessage(kind, text);
        FMessages.clear();
    }

private:
    std::vector<std::pair<TMessageKind, std::string>> FMessages;
};

// True when one of the program's windows has the keyboard focus, after the window system's
// news has been read (user input waits, so no second login can start meanwhile).
bool OwnWindowFocused() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return QGuiApplication::focusWindow() != nullptr;
}

// Waits, within a bound, until the focus has left the program and the compositor has settled
// on the window it goes to.
void WaitForFocusToLeave() {
    constexpr qint64 FocusBound = 2000, SettleTime = 200;
    QElapsedTimer clock;
    clock.start();
    while (OwnWindowFocused() && clock.elapsed() < FocusBound) QThread::msleep(10);
    clock.restart();
    while (clock.elapsed() < SettleTime) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
}

// Said once a run, before the desktop's consent dialog, which names no program or purpose.
void ExplainConsent(TMessageSink& sink) {
    static bool told = false;
    if (told) return;
    told = true;
    sink.ShowMessage(TMessageKind::Plain,
                     Sjis("このあとデスクトップが「リモートデスクトップ」の許可を求めます。"
                          "Ravelo がブラウザへログイン名とパスワードを入力するためのもので、"
                          "使うのはキーボードだけです。許可しなければ何も入力しません。"));
}

TLoginResult WaylandLoginAssist(const std::string& keys, TMessageSink& sink) {
    std::string whyNot;
    std::unique_ptr<TWaylandKeys> route =
        OpenWaylandKeys(whyNot, TWaylandKeysHooks{[&] { ExplainConsent(sink); }});
    if (!route) {
        sink.ShowMessage(TMessageKind::Warning, UnavailableText(whyNot));
        return TLoginResult::Unavailable;
    }
    TLaterMessages later;
    TLoginResult result = TLoginResult::Typed;
    {
        const std::unique_ptr<TDesktop> desktop =
            MakeWaylandDesktop(std::move(route), OwnWindowFocused);
        TSendKeys sender(*desktop, later);
        if (!sender.AllTypable(keys)) {
            result = TLoginResult::Untypable;
        } else {
            THiddenWindows hidden;
            WaitForFocusToLeave();
            if (!sender.FindTarget(WaylandOwnWindow))
                result = TLoginResult::WindowNotFound;
            else if (!sender.SendKeys(keys))
                result = TLoginResult::FocusTaken;
        }
    }
    later.ShowTo(sink);
    return result;
}

} // namespace

TLoginResult LoginAssist(const std::string& loginName, const std::string& password, TWindowId start,
                         const std::vector<TWindowId>& own, TDesktop* desktop,
                         const std::string& whyNot, TMessageSink& sink) {
    if (!desktop) {
        sink.ShowMessage(TMessageKind::Warning, UnavailableText(whyNot));
        return TLoginResult::Unavailable;
    }
    const TWipedString keys(loginName, password);
    TSendKeys sender(*desktop, sink);
    if (!sender.FindTarget(start, own)) return TLoginResult::WindowNotFound;
    if (sender.SendKeys(keys.Text)) return TLoginResult::Typed;
    return sender.Refused() ? TLoginResult::Untypable : TLoginResult::FocusTaken;
}

TLoginResult LoginAssist(const std::string& loginName, const std::string& password,
                         const QWidget& mainWindow, TMessageSink& sink) {
    // One route a session: the X11 one could reach only Xwayland's windows, not the browser.
    if (IsWaylandSession()) return WaylandLoginAssist(TWipedString(loginName, password).Text, sink);
    std::string whyNot;
    std::unique_ptr<TDesktop> desktop;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        desktop = OpenX11Desktop(whyNot);
    else
        whyNot = Sjis("このプログラムは X11 ディスプレイで動いていません");
    const QWidget* top = mainWindow.window();
    return LoginAssist(loginName, password, static_cast<TWindowId>(top->winId()),
                       OwnTopLevelWindows(), desktop.get(), whyNot, sink);
}

std::vector<TWindowId> OwnTopLevelWindows() {
    std::vector<TWindowId> ids;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId()) ids.push_back(static_cast<TWindowId>(w->internalWinId()));
    return ids;
}

} // namespace ravelo
