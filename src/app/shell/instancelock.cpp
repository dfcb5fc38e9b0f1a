#include "shell/instancelock.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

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
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket of that name is a crashed holder's.
    QLocalServer::removeServer(FServerName);
    FServer->listen(FServerName);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
        }
        emit ShowWanted();
    });
}

TInstanceLock::~TInstanceLock() = default;

bool TInstanceLock::AskHolderToShow() const {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(2000)) return false;
    socket.disconnectFromServer();
    return true;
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
