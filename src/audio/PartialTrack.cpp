/*
 * Names the hidden file a track is built in and clears out leftovers, deleting a file only when
 * its name, its age and its first bytes all mark it as an abandoned partial.
 */
#include "PartialTrack.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Taken as the program starts: every file our builds write later is younger.
const QDateTime kProcessStarted = QDateTime::currentDateTimeUtc();

bool beginsAsWave(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(12);
    // An empty file passes, since a build can be killed before its first write; one of 1 to 11
    // bytes doesn't.
    return head.isEmpty() || (head.size() == 12 && head.startsWith("RIFF") && head.endsWith("WAVE"));
}

} // namespace

namespace PartialTrack {

QString fileTemplate(const QFileInfo& target)
{
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX");
}

QStringList removeStale(const QString& folder)
{
    // The glob below takes any six characters at the end, so this narrows them to letters and
    // digits.
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.wav\\.[A-Za-z0-9]{6}$"));
    QStringList removed;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral(".*.wav.??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : files) {
        if (!ours.match(f.fileName()).hasMatch() || f.lastModified() >= kProcessStarted || !beginsAsWave(f.filePath()))
            continue;
        if (QFile::remove(f.filePath()))
            removed << f.fileName();
    }
    return removed;
}

} // namespace PartialTrack
