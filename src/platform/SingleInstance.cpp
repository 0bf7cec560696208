/*
 * Lets a non-blocking flock on the database file decide which process comes first. acquire() opens
 * the file, derives the socket name from it and tries the lock; the winner keeps the descriptor
 * and listens, the loser signals the winner's socket. The lock lasts as long as lockFd_ stays
 * open.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& databasePath, QObject* parent)
    : QObject(parent), databasePath_(QFileInfo(databasePath).absoluteFilePath())
{
}

SingleInstance::~SingleInstance()
{
    release();
}

void SingleInstance::release()
{
    // The server goes before the lock, so a successor that gets the lock does not meet this
    // instance's socket being torn down.
    server_.reset();
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    primary_ = false;
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (primary_)
        return Outcome::Primary;
    failedPath_.clear();
    failureReason_.clear();
    const QByteArray path = QFile::encodeName(databasePath_);
    struct stat st {};
    // Only a missing file goes without a lock; other stat errors come up again at open(), which
    // gives the reason.
    if (::stat(path.constData(), &st) != 0 && errno == ENOENT) {
        primary_ = true;
        return Outcome::Primary;
    }
    // O_CLOEXEC keeps child programs from inheriting the descriptor and so the lock; O_NONBLOCK
    // keeps open() from waiting on a FIFO.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        failedPath_ = QDir::toNativeSeparators(databasePath_);
        failureReason_ = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return Outcome::LockFailed;
    }
    // The socket name follows the file, not the path, like the lock.
    serverName_ = QStringLiteral("tesmoli-%1-%2").arg(quint64(st.st_dev), 0, 16).arg(quint64(st.st_ino), 0, 16);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            notifyPrimary();
            return Outcome::AnotherRuns;
        }
        failedPath_ = QDir::toNativeSeparators(databasePath_);
        failureReason_ = QString::fromLocal8Bit(std::strerror(error));
        return Outcome::LockFailed;
    }
    lockFd_ = fd;
    primary_ = true;
    listen();
    return Outcome::Primary;
}

void SingleInstance::listen()
{
    server_ = std::make_unique<QLocalServer>();
    // A socket left by a crashed instance would block listen(); the lock says we are alone.
    QLocalServer::removeServer(serverName_);
    server_->listen(serverName_);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several connections. Connecting is the whole request; the bytes
        // sent are not read.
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
    // Bounded waits, so a first instance that hangs does not hang this one.
    if (socket.waitForConnected(500)) {
        socket.write("raise");
        socket.waitForBytesWritten(500);
        socket.disconnectFromServer();
    }
}
