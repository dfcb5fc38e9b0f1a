#include "shell/instancelock.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QWidget>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ravelo {

namespace {

// The same folder gives the same name however it was spelled; the name stays short, as a
// socket's path is.
QString ServerName(const QString& folder) {
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256);
    return QStringLiteral("ravelo-") + QString::fromLatin1(hash.toHex().left(24));
}

// A plain Unix socket where Qt's local sockets put one of that name, so that programs of
// earlier versions and this one reach each other; QtNetwork would cost start-up time and memory
// for this alone.
QByteArray SocketPath(const QString& name) {
    return QFile::encodeName(QDir(QDir::tempPath()).filePath(name));
}

bool AddressOf(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

int Listen(const QByteArray& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // Holding the lock, any socket at that path is a crashed holder's.
    ::unlink(path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString TInstanceLock::LockFileName(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("ravelo.lock"));
}

TInstanceLock::TInstanceLock(const QString& folder, QObject* parent)
    : QObject(parent), FServerName(ServerName(folder)) {
    QDir().mkpath(folder);
    FLock = std::make_unique<QLockFile>(LockFileName(folder));
    // Held for the whole session: never stale by age, only when its program is gone.
    FLock->setStaleLockTime(0);
    if (!FLock->tryLock(0)) {
        FState = FLock->error() == QLockFile::LockFailedError ? TState::HeldElsewhere
                                                              : TState::Unavailable;
        return;
    }
    FState = TState::Held;
    FServer = Listen(SocketPath(FServerName));
    if (FServer < 0) return;
    FNotifier = new QSocketNotifier(FServer, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        bool asked = false;
        for (int fd; (fd = ::accept4(FServer, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; asked = true)
            ::close(fd);
        if (asked) emit ShowWanted();
    });
}

TInstanceLock::~TInstanceLock() {
    if (FServer < 0) return;
    delete FNotifier;
    ::close(FServer);
    ::unlink(SocketPath(FServerName).constData());
}

bool TInstanceLock::AskHolderToShow() const {
    sockaddr_un address;
    if (!AddressOf(SocketPath(FServerName), address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A holder whose queue is full is waited for this long, then taken for unreachable.
    const timeval bound{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    const bool reached =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reached;
}

QString AlreadyOpenText(const QString& folder) {
    return QStringLiteral("Ravelo はこのデータフォルダですでに開いています。\n%1\n\n"
                          "開いているウィンドウを使ってください。")
        .arg(QDir::toNativeSeparators(folder));
}

void BringToFront(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace ravelo
