#include "books/loginassist.h"

#include "files/messages.h"
#include "files/sjis.h"
#include "keys/sendkeys.h"
#include "x11desktop.h"

#include <QApplication>
#include <QWidget>

namespace ravelo {
namespace {

// The key string holds the password; it is overwritten before its memory is given back.
class TWipedString {
public:
    std::string Text;
    ~TWipedString() {
        volatile char* p = Text.data();
        for (std::size_t i = 0; i < Text.size(); ++i) p[i] = 0;
    }
};

} // namespace

TLoginResult LoginAssist(const std::string& loginName, const std::string& password, TWindowId start,
                         const std::vector<TWindowId>& own, TDesktop* desktop,
                         const std::string& whyNot, TMessageSink& sink) {
    if (!desktop) {
        sink.ShowMessage(TMessageKind::Warning,
                         Sjis("このデスクトップでは他のウィンドウへのキー入力を使えません（") +
                             whyNot + Sjis("）。"));
        return TLoginResult::Unavailable;
    }
    TWipedString keys;
    keys.Text.reserve(loginName.size() + 2 + password.size());
    keys.Text += loginName;
    keys.Text += static_cast<char>(TSendKeys::Escape);
    keys.Text += 't';
    keys.Text += password;

    TSendKeys sender(*desktop, sink);
    if (!sender.FindTarget(start, own)) return TLoginResult::WindowNotFound;
    return sender.SendKeys(keys.Text) ? TLoginResult::Typed : TLoginResult::FocusTaken;
}

TLoginResult LoginAssist(const std::string& loginName, const std::string& password,
                         const QWidget& mainWindow, TMessageSink& sink) {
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
