#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent) : QObject(parent), dataDir_(dataDir)
{
    // The socket name follows the data folder, so two installations do not see each other.
    const QByteArray key = QDir(dataDir).absolutePath().toUtf8();
    serverName_ = QStringLiteral("tesmoli-") +
                  QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (primary_)
        return true;
    QDir().mkpath(dataDir_);
    lock_ = std::make_unique<QLockFile>(QDir(dataDir_).filePath(QStringLiteral("tesmoli.lock")));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        notifyPrimary();
        return false;
    }
    primary_ = true;
    listen();
    return true;
}

void SingleInstance::listen()
{
    server_ = std::make_unique<QLocalServer>();
    // A socket left by a crashed instance would block listen(); the lock says we are alone.
    QLocalServer::removeServer(serverName_);
    server_->listen(serverName_);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit activationRequested();
        }
    });
}

void SingleInstance::notifyPrimary() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (socket.waitForConnected(500)) {
        socket.write("raise");
        socket.waitForBytesWritten(500);
        socket.disconnectFromServer();
    }
}
