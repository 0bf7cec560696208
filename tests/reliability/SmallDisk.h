#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace reliability {

// A folder on a disk that is about to be full. Where this process may mount one (as
// root), it is a small tmpfs of its own, filled up to `room` free bytes by fill();
// elsewhere it is a plain folder, and the helper program runs under a file-size
// limit of `room` bytes instead (every write beyond that offset fails).
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return root_; }
    QString file(const QString& name) const { return root_ + QLatin1Char('/') + name; }

    // Takes the free space but `room` bytes (on the tmpfs; else remembers the limit).
    void fill(qint64 room);
    // The file that holds the space fill() took ("-" when there is none).
    QString filler() const { return mounted_ ? file(QStringLiteral(".filler")) : QStringLiteral("-"); }
    // Options of the helper program that make its writes meet the full disk.
    QStringList workerOptions() const;
    // Gives the space back.
    void free();

private:
    QTemporaryDir dir_;
    QString root_;
    bool mounted_ = false;
    qint64 room_ = 0;
};

} // namespace reliability
