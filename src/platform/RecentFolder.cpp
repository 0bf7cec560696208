/*
 * Stores one folder per kind of file in the user-scope QSettings, with the kind as the key, and
 * turns it into a start folder or a full proposed path.
 */
#include "RecentFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings folders()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Folders"));
}

} // namespace

namespace RecentFolder {

QString startFor(const QString& kind)
{
    const QString last = folders().value(kind).toString();
    // A folder that has vanished is passed over, but its entry stays.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void remember(const QString& kind, const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    // Only the folder is stored: /data/lists/a.xls leaves /data/lists.
    folders().setValue(kind, QFileInfo(chosenFile).absolutePath());
}

QString proposed(const QString& kind, const QString& fileName)
{
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    return QDir(startFor(kind)).filePath(fileName);
}

} // namespace RecentFolder
