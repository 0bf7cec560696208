#pragma once

#include "storage/SLBackup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The fixed English beginnings of the two failures; the window shows them in the
// program language, followed by what went wrong.
inline constexpr char kBackupNotWritten[] = "The daily backup could not be written; you can go on working: ";
inline constexpr char kBackupNotRestored[] = "The backup could not be restored: ";

// One backup file of the database.
struct BackupEntry {
    QDate date;
    // When the database was kept before a restore; invalid for the day's backup,
    // which counts as taken at the start of its day.
    QTime time;
    QString path;

    QDateTime taken() const { return QDateTime(date, time.isValid() ? time : QTime(0, 0)); }
};

// What a backup holds, read from the file opened for reading only.
struct BackupSummary {
    bool readable = false;
    int pairs = 0;
    qint64 records = 0;
};

// The backups of one database, in backups/ beside it: tesmoli-YYYY-MM-DD.db is the
// copy made before the first write of a day, tesmoli-YYYY-MM-DD-HHMMSS.db the
// database as it was when a backup was restored over it. Dates and times come from
// the caller, so every rule can be tried with any clock.
class BackupStore {
public:
    explicit BackupStore(QString databasePath);

    const QString& databasePath() const { return database_; }
    QString folder() const;

    static QString dailyFileName(const QDate& day);
    static QString keptFileName(const QDateTime& at);
    // The entry a file name stands for; none for any other file.
    static std::optional<BackupEntry> entryOf(const QString& fileName);

    // The backups in the folder, newest first.
    QList<BackupEntry> list() const;
    // The ten newest stay, and the first one of each month within the year before
    // today; the answer is every other entry, newest first.
    static QList<BackupEntry> expired(QList<BackupEntry> entries, const QDate& today);

    // Writes the day's backup unless the day has one, then removes the expired ones.
    // True when a backup was written. Throws TSLError (kBackupNotWritten ...).
    bool makeDaily(const QDate& today, const SLBackupSteps& steps = {}) const;
    void prune(const QDate& today) const;

    // Pairs and their records; a file that cannot be read as a database of the
    // program is not readable.
    BackupSummary summary(const BackupEntry& entry) const;

    // Keeps the database as a backup taken at `now`, then puts the backup's content
    // in its place; returns the entry kept. No connection may be open on the
    // database. Throws TSLError (kBackupNotRestored ...); the database is then as it was.
    BackupEntry restore(const BackupEntry& entry, const QDateTime& now) const;

private:
    QString database_;
};
