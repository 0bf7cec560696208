/*
 * Reads the installation's folders and code page once from the system-scope QSettings, and derives
 * the database file's path from the data folder or, without one, from the program's folder.
 */
#include "InstallSettings.h"

#include <QDir>
#include <QSettings>

SystemInstallSettings::SystemInstallSettings()
{
    QSettings s(QSettings::SystemScope, QStringLiteral("Tesmoli"), QStringLiteral("Application"));
    s.beginGroup(QStringLiteral("Settings"));
    path_ = s.value(QStringLiteral("Path")).toString();
    dataDir_ = s.value(QStringLiteral("DataDir")).toString();
    codePage_ = s.value(QStringLiteral("CodePage"), QStringLiteral("windows-1250")).toString();
}

// Without a data folder, /opt/app/bin gives /opt/app/Data/tesmoli.db.
QString databasePath(const InstallSettings& settings, const QString& programDir)
{
    const QString dataDir = settings.dataDir();
    if (!dataDir.isEmpty())
        return QDir(dataDir).filePath(QStringLiteral("tesmoli.db"));
    // By name, not by QDir::cdUp, which refuses a folder that does not exist yet.
    return QDir::cleanPath(programDir + QStringLiteral("/../Data/tesmoli.db"));
}
