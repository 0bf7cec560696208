/*
 * Removes write access in steps, testing after the first whether the second is needed, and
 * restores it in reverse.
 */
#include "ReadOnlyPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

bool chattr(const QString& flag, const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("chattr"), {flag, path});
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// The old permissions are read in the initializer list, before the body changes them.
ReadOnlyPath::ReadOnlyPath(const QString& path) : path_(path), permissions_(QFile::permissions(path))
{
    QFile::setPermissions(path_, permissions_ & kReadable);
    if (!refusesWrites())
        immutable_ = chattr(QStringLiteral("+i"), path_);
}

ReadOnlyPath::~ReadOnlyPath()
{
    // The attribute must go first, since an immutable file refuses a change of its mode bits.
    if (immutable_)
        chattr(QStringLiteral("-i"), path_);
    QFile::setPermissions(path_, permissions_);
}

bool ReadOnlyPath::refusesWrites() const
{
    if (QFileInfo(path_).isDir()) {
        QFile probe(QDir(path_).filePath(QStringLiteral(".write-probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }
    // ReadWrite opens without truncating, so the test leaves the contents alone.
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite))
        return true;
    file.close();
    return false;
}
