#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace reliability {

SmallDisk::SmallDisk() : root_(dir_.path() + QStringLiteral("/disk"))
{
    QDir().mkpath(root_);
    // A tmpfs of its own is full for every writer, the way a real disk is; a
    // file-size limit is the stand-in where mounting is not allowed.
    mounted_ = geteuid() == 0 && qEnvironmentVariableIsEmpty("TESMOLI_RELIABILITY_NO_TMPFS") &&
               mount("tmpfs", QFile::encodeName(root_).constData(), "tmpfs", 0, "size=32m,mode=0777") == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        umount2(QFile::encodeName(root_).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 room)
{
    room_ = room;
    if (!mounted_)
        return;
    struct statvfs s {};
    if (statvfs(QFile::encodeName(root_).constData(), &s) != 0)
        return;
    const qint64 available = qint64(s.f_bavail) * qint64(s.f_frsize);
    const int fd = ::open(QFile::encodeName(filler()).constData(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0)
        return;
    if (available > room)
        posix_fallocate(fd, 0, available - room);
    ::close(fd);
}

QStringList SmallDisk::workerOptions() const
{
    if (mounted_)
        return {};
    return {QStringLiteral("--fsize"), QString::number(room_)};
}

void SmallDisk::free()
{
    if (mounted_)
        QFile::remove(filler());
}

} // namespace reliability
