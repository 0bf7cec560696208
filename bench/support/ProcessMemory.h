#pragma once

#include <QFile>
#include <QtGlobal>

// Resident memory of this process from /proc/self/status, in kB; -1 when unreadable.
namespace ProcessMemory {

inline qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

inline qint64 residentKb()
{
    return statusKb("VmRSS");
}

inline qint64 peakKb()
{
    return statusKb("VmHWM");
}

// Starts a new peak at the present resident size; false where the kernel refuses.
inline bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace ProcessMemory
