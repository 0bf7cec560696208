#pragma once

#include <QString>

// The installation's own settings outside the database: the installation folder
// ("Path") and the data folder ("DataDir"). On Windows they live in the registry
// key Software\Tesmoli\Application\Settings; elsewhere in the system-scope INI file
// of the same organisation and application.
class InstallSettings {
public:
    virtual ~InstallSettings() = default;
    // Empty when the value is not set.
    virtual QString path() const = 0;
    virtual QString dataDir() const = 0;
    // The 8-bit code page of stored texts outside character references.
    virtual QString codePage() const { return QStringLiteral("windows-1250"); }
};

// Read once, read-only, from QSettings (system scope, "Tesmoli" / "Application", group "Settings").
class SystemInstallSettings : public InstallSettings {
public:
    SystemInstallSettings();
    QString path() const override { return path_; }
    QString dataDir() const override { return dataDir_; }
    QString codePage() const override { return codePage_; }

private:
    QString path_;
    QString dataDir_;
    QString codePage_;
};

// Fixed values, for tests and for callers that already know the folders.
class FixedInstallSettings : public InstallSettings {
public:
    FixedInstallSettings(QString path = {}, QString dataDir = {}) : path_(std::move(path)), dataDir_(std::move(dataDir))
    {
    }
    QString path() const override { return path_; }
    QString dataDir() const override { return dataDir_; }

private:
    QString path_;
    QString dataDir_;
};

// The database file: <DataDir>/tesmoli.db when DataDir is set, else
// <parent of programDir>/Data/tesmoli.db, whatever the current folder is.
QString databasePath(const InstallSettings& settings, const QString& programDir);
