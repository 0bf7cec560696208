#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

// One running program per data folder. The first instance holds a lock file in
// the data folder and listens on a local socket; a later instance fails to take
// the lock, asks the first to come to the front and then ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the only instance (it then keeps the lock and
    // listens); false when another instance runs, which has been asked to raise.
    bool acquire();
    bool isPrimary() const { return primary_; }

    static QString refusalMessage() { return QStringLiteral("Only 1 Instance of Application is allowed!"); }

signals:
    // A later instance asked this one to bring its window to the front.
    void activationRequested();

private:
    void listen();
    void notifyPrimary() const;

    QString dataDir_;
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    bool primary_ = false;
};
