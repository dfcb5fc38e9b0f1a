// Keys through the desktop portal's remote desktop session, keyboard only. The portal
// answers each request later, by a Response signal on a request object of its own; the
// window keeps painting meanwhile, but takes no input, so no second login can start.
#include "files/sjis.h"
#include "waylandkeys.h"
#include "waylandlayout.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

namespace ravelo {
namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString ObjectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
constexpr std::uint32_t KeyboardDevice = 1;
// The grant is kept only for the program's run, so the portal need not keep it longer.
constexpr std::uint32_t PersistWhileRunning = 1;
// A request that waits for the user (the consent dialog) may take this long.
constexpr int ConsentBound = 120000;
constexpr int AnswerBound = 10000;

// The grant of a portal with lasting grants, for the rest of the program's run.
QString& RestoreToken() {
    static QString token;
    return token;
}

class TPortalRequest : public QObject {
    Q_OBJECT
public:
    std::uint32_t Response = 2; // the portal's "ended otherwise" until it answers
    QVariantMap Results;
    bool Answered = false;
    QEventLoop Loop;

public slots:
    void OnResponse(uint response, const QVariantMap& results) {
        Response = response;
        Results = results;
        Answered = true;
        Loop.quit();
    }
};

class TPortalKeyboard : public TWaylandKeys {
public:
    TPortalKeyboard() : FBus(QDBusConnection::sessionBus()) {}
    ~TPortalKeyboard() override { End(); }

    // Opens the session; on failure says why (CP932).
    bool Open(std::string& whyNot, const TWaylandKeysHooks& hooks) {
        if (!FBus.isConnected()) {
            whyNot = Sjis("デスクトップのセッションバスに接続できません");
            return false;
        }
        const QVariant types = Property("AvailableDeviceTypes");
        if (!types.isValid()) {
            whyNot = Sjis("デスクトップにリモートデスクトップのポータルがありません");
            return false;
        }
        if (!(types.toUInt() & KeyboardDevice)) {
            whyNot = Sjis("デスクトップのポータルがキーボード入力を許していません");
            return false;
        }
        const bool lasting = Property("version").toUInt() >= 2;
        QVariantMap results;
        if (!Request("CreateSession", {}, {{"session_handle_token", Token()}}, AnswerBound,
                     results)) {
            whyNot = Sjis("ポータルがセッションを作れませんでした");
            return false;
        }
        FSession = QDBusObjectPath(results.value("session_handle").toString());
        QVariantMap devices{{"types", QVariant::fromValue(KeyboardDevice)}};
        if (lasting) {
            devices.insert("persist_mode", QVariant::fromValue(PersistWhileRunning));
            if (!RestoreToken().isEmpty()) devices.insert("restore_token", RestoreToken());
        }
        if (!Request("SelectDevices", {QVariant::fromValue(FSession)}, devices, AnswerBound,
                     results)) {
            whyNot = Sjis("ポータルがキーボードを選べませんでした");
            return false;
        }
        // KDE's portal grants the keyboard without asking; GNOME's asks every time.
        const bool asks = !lasting && !qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains("KDE");
        if (asks && hooks.BeforeConsent) hooks.BeforeConsent();
        if (!Request("Start", {QVariant::fromValue(FSession), QString()}, {}, ConsentBound,
                     results)) {
            whyNot = Sjis("デスクトップでキーボード入力が許可されませんでした");
            return false;
        }
        if (results.contains("restore_token"))
            RestoreToken() = results.value("restore_token").toString();
        if (!(results.value("devices").toUInt() & KeyboardDevice)) {
            whyNot = Sjis("デスクトップでキーボード入力が許可されませんでした");
            return false;
        }
        // What the portal types is what the current layout has: it drops anything else.
        FLayout = LayoutKeySyms();
        if (!FLayout) {
            whyNot = Sjis("コンポジタのキーボード配列を読めません");
            return false;
        }
        // The first key of a new session can be lost.
        Key(0xFFE1, true);
        Key(0xFFE1, false);
        return true;
    }

    bool CanType(TKeySym sym) override { return FLayout && FLayout->count(sym); }
    void Key(TKeySym sym, bool down) override {
        QDBusMessage call = QDBusMessage::createMethodCall(Service, ObjectPath, RemoteDesktop,
                                                           "NotifyKeyboardKeysym");
        call.setArguments({QVariant::fromValue(FSession), QVariantMap(), static_cast<int>(sym),
                           static_cast<uint>(down ? 1 : 0)});
        // Waiting for the answer keeps the keys in order with the focus checks between them.
        FBus.call(call, QDBus::Block, AnswerBound);
    }
    void End() override {
        if (FSession.path().isEmpty()) return;
        FBus.call(QDBusMessage::createMethodCall(Service, FSession.path(),
                                                 "org.freedesktop.portal.Session", "Close"),
                  QDBus::Block, AnswerBound);
        FSession = QDBusObjectPath();
    }

private:
    // Unique for the connection's life: the portal keeps a request's object for a while.
    static QString Token() {
        static int tokens = 0;
        return QStringLiteral("ravelo%1").arg(++tokens);
    }

    QVariant Property(const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(Service, ObjectPath,
                                                          "org.freedesktop.DBus.Properties", "Get");
        get.setArguments({RemoteDesktop, name});
        const QDBusMessage reply = FBus.call(get, QDBus::Block, AnswerBound);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    // Sends one request and waits for its Response; true when the portal granted it.
    bool Request(const QString& method, QVariantList args, QVariantMap options, int bound,
                 QVariantMap& results) {
        const QString token = Token();
        options.insert("handle_token", token);
        QString sender = FBus.baseService().mid(1);
        sender.replace('.', '_');
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        TPortalRequest request;
        // Listening before asking: the answer may come before the call returns.
        FBus.connect(Service, path, "org.freedesktop.portal.Request", "Response", &request,
                     SLOT(OnResponse(uint, QVariantMap)));
        args.append(options);
        QDBusMessage call =
            QDBusMessage::createMethodCall(Service, ObjectPath, RemoteDesktop, method);
        call.setArguments(args);
        const QDBusMessage reply = FBus.call(call, QDBus::Block, AnswerBound);
        if (reply.type() == QDBusMessage::ReplyMessage && !request.Answered) {
            QTimer::singleShot(bound, &request.Loop, &QEventLoop::quit);
            request.Loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        FBus.disconnect(Service, path, "org.freedesktop.portal.Request", "Response", &request,
                        SLOT(OnResponse(uint, QVariantMap)));
        results = request.Results;
        return request.Answered && request.Response == 0;
    }

    QDBusConnection FBus;
    QDBusObjectPath FSession;
    std::optional<std::set<TKeySym>> FLayout;
};

} // namespace

std::unique_ptr<TWaylandKeys> OpenPortalKeyboard(std::string& whyNot,
                                                 const TWaylandKeysHooks& hooks) {
    auto keys = std::make_unique<TPortalKeyboard>();
    if (!keys->Open(whyNot, hooks)) return nullptr;
    return keys;
}

} // namespace ravelo

#include "portalkeys.moc"
