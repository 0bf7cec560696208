#pragma once

#include <QLocalServer>
#include <QObject>
#include <memory>

// One running program per database file. The first instance holds a lock on
// the database file itself, so every path to it (another folder, a hard or a
// symbolic link) meets the same lock, and listens on a local socket named
// after the file's device and inode; a later instance fails to take the lock,
// asks the first to come to the front and then ends. Taking the lock writes
// nothing, so a full disk or a read-only data folder does not stop the start.
// A database file that is not there needs no lock: the window reports it.
//
// The lock is released when this object ends; it must end after the program's
// own connection to the database is closed (closing a descriptor of the file
// would otherwise drop the locks SQLite holds on it in this process).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Primary,     // this process runs; it holds the lock (when the file exists)
        AnotherRuns, // another program has the database open; it was asked to raise
        LockFailed,  // the lock could not be taken: failedPath() and failureReason() say why
    };

    explicit SingleInstance(const QString& databasePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    Outcome acquire();
    bool isPrimary() const { return primary_; }
    QString failedPath() const { return failedPath_; }
    QString failureReason() const { return failureReason_; }

    static QString refusalMessage() { return QStringLiteral("Only 1 Instance of Application is allowed!"); }

signals:
    // A later instance asked this one to bring its window to the front.
    void activationRequested();

private:
    void listen();
    void notifyPrimary() const;
    void release();

    QString databasePath_;
    QString serverName_;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
    bool primary_ = false;
    QString failedPath_;
    QString failureReason_;
};
