/*
 * Builds the folder tree first, then copies the built database and the staged sounds into it,
 * because QFile::copy does not create folders.
 */
#include "TempInstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

TempInstall::TempInstall()
{
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("Program"));
    root.mkpath(QStringLiteral("Data"));
    root.mkpath(QStringLiteral("Audio"));
    QFile::copy(builtDatabase(), dbPath());
    // The copy takes over the source's permissions, which may lack write access.
    QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    QDirIterator it(QStringLiteral(TESMOLI_STAGE_DIR "/Audio"), {QStringLiteral("*.wav")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), audioDir() + QLatin1Char('/') + it.fileName());
    }
}

QString TempInstall::builtDatabase()
{
    return QStringLiteral(TESMOLI_BUILD_DB);
}
