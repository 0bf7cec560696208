/*
 * Keeps dated copies of a SQLite database in a folder beside it, thins them out by age and puts
 * one back on request. The file names are the only index: list() parses them into entries, and
 * expired() decides from those entries alone what prune() deletes. makeDaily() and restore() both
 * copy first and prune last, so a copy that fails costs no older backup. Backups are opened for
 * reading only, through a connection of their own.
 */
#include "BackupStore.h"

#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Counts files, not days: a day with its daily backup and two kept before restores uses up three
// of the ten.
constexpr int kNewestKept = 10;

// A daily backup counts as taken at 00:00, so one kept at 09:15 on the same day comes before it.
bool newerFirst(const BackupEntry& a, const BackupEntry& b)
{
    return a.taken() > b.taken();
}

// A backup is only ever read: opening it writes nothing, not even a journal.
void openForReading(TSLDatabase& db, const QString& path)
{
    db.DBName = path;
    db.OpenReadOnly = true;
    db.AutoTransaction = false;
    db.Open();
}

// The first column of the first row; an empty array when the query gives no row, which intact()
// takes as not "ok".
QByteArray firstValue(TSLDatabase& db, const QString& sql)
{
    TSLDataSet ds(&db);
    ds.setSQL(sql);
    ds.Open();
    return ds.Eof() ? QByteArray() : ds.Field(0).AsBytes();
}

// Every page of the file reads back as SQLite wrote it.
bool intact(const QString& path)
{
    TSLDatabase db;
    try {
        openForReading(db, path);
        // quick_check answers with the single row "ok" when it finds nothing wrong and with
        // descriptions of the problems otherwise, so the first value is enough.
        return firstValue(db, QStringLiteral("PRAGMA quick_check")) == "ok";
    } catch (const TSLError&) {
        // A file that cannot even be opened or queried counts as damaged; the error does not reach
        // restore(), which words its own message.
        return false;
    }
}

} // namespace

BackupStore::BackupStore(QString databasePath) : database_(std::move(databasePath)) {}

QString BackupStore::folder() const
{
    return QFileInfo(database_).absolutePath() + QStringLiteral("/backups");
}

QString BackupStore::dailyFileName(const QDate& day)
{
    return QStringLiteral("tesmoli-%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString BackupStore::keptFileName(const QDateTime& at)
{
    return QStringLiteral("tesmoli-%1.db").arg(at.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

std::optional<BackupEntry> BackupStore::entryOf(const QString& fileName)
{
    // tesmoli-2024-03-05.db matches with the second group absent, tesmoli-2024-03-05-091500.db
    // fills it with 091500. The anchors turn away names with anything before or after.
    static const QRegularExpression pattern(QStringLiteral("^tesmoli-(\\d{4}-\\d{2}-\\d{2})(?:-(\\d{6}))?\\.db$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    BackupEntry e;
    e.date = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
    // The pattern checks only for digits, so a date such as 2024-02-30 gets this far and is
    // refused here.
    if (!e.date.isValid())
        return std::nullopt;
    // Without a time part e.time stays invalid, and that is what marks the entry as a daily
    // backup.
    if (m.hasCaptured(2)) {
        e.time = QTime::fromString(m.captured(2), QStringLiteral("HHmmss"));
        if (!e.time.isValid())
            return std::nullopt;
    }
    return e;
}

QList<BackupEntry> BackupStore::list() const
{
    QList<BackupEntry> entries;
    const QDir dir(folder());
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
        // Other files in the folder give no entry, which also keeps prune() from deleting them.
        if (std::optional<BackupEntry> e = entryOf(file.fileName())) {
            e->path = file.absoluteFilePath();
            entries << *e;
        }
    }
    std::sort(entries.begin(), entries.end(), newerFirst);
    return entries;
}

QList<BackupEntry> BackupStore::expired(QList<BackupEntry> entries, const QDate& today)
{
    // Sorts its own copy, so the caller may pass the entries in any order; both loops below rely
    // on newest first.
    std::stable_sort(entries.begin(), entries.end(), newerFirst);
    QList<bool> kept(entries.size(), false);
    for (int i = 0; i < entries.size() && i < kNewestKept; ++i)
        kept[i] = true;
    // Oldest first, so that each month keeps its first backup: the one kept for a
    // month does not change while the month goes on.
    const QDate yearAgo = today.addYears(-1);
    QList<int> monthsKept;
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        const QDate d = entries[i].date;
        // One number per calendar month, so equal months of different years stay apart: December
        // 2023 gives 24288, January 2024 gives 24289.
        const int month = d.year() * 12 + d.month();
        // The year's limit itself is already out: with today 2024-03-15, a backup of 2023-03-15
        // cannot stand for its month, one of 2023-03-16 can.
        if (d <= yearAgo || monthsKept.contains(month))
            continue;
        monthsKept << month;
        kept[i] = true;
    }
    QList<BackupEntry> gone;
    for (int i = 0; i < entries.size(); ++i)
        if (!kept[i])
            gone << entries[i];
    return gone;
}

bool BackupStore::makeDaily(const QDate& today, const SLBackupSteps& steps) const
{
    const QString target = folder() + QLatin1Char('/') + dailyFileName(today);
    // Later calls on the same day end here, with neither a copy nor a pruning.
    if (QFileInfo::exists(target))
        return false;
    if (!QDir().mkpath(folder()))
        throw TSLError(QLatin1String(kBackupNotWritten) + QDir::toNativeSeparators(target) +
                       QStringLiteral("\r\nThe folder cannot be made."));
    try {
        SLBackupToFile(database_, target, steps);
    } catch (const TSLError& e) {
        throw TSLError(QLatin1String(kBackupNotWritten) + QDir::toNativeSeparators(target) + QStringLiteral("\r\n") +
                       e.message());
    }
    prune(today);
    return true;
}

void BackupStore::prune(const QDate& today) const
{
    // A file that cannot be removed now is removed at a later pruning.
    for (const BackupEntry& e : expired(list(), today))
        QFile::remove(e.path);
}

BackupSummary BackupStore::summary(const BackupEntry& entry) const
{
    BackupSummary s;
    // A missing file gives the default summary, not readable, without a connection being opened.
    if (!QFileInfo(entry.path).isFile())
        return s;
    TSLDatabase db;
    try {
        openForReading(db, entry.path);
        TSLDataSet pairs(&db);
        pairs.setSQL(QStringLiteral("SELECT tableq FROM lnglist ORDER BY Id"));
        pairs.Open();
        for (; !pairs.Eof(); pairs.Next()) {
            const QString table = QString::fromUtf8(pairs.Field(0).AsBytes());
            ++s.pairs;
            // A pair whose table is missing or misnamed holds no records.
            QStringList columns;
            // The name is read from the file and goes into the text of the next statement, since a
            // table name cannot be bound as a parameter; it has to pass isValid() first. The pair
            // itself is already counted.
            if (!SLIdentifier::isValid(table) || !db.GetTableColumns(table, columns))
                continue;
            s.records +=
                firstValue(db, QStringLiteral("SELECT count(*) FROM ") + SLIdentifier::quoted(table)).toLongLong();
        }
        // Set only after the last pair. An error halfway resets the summary, so partial totals are
        // never shown as the backup's content.
        s.readable = true;
    } catch (const TSLError&) {
        s = {};
    }
    return s;
}

BackupEntry BackupStore::restore(const BackupEntry& entry, const QDateTime& now) const
{
    auto failed = [&entry](const QString& why) {
        return TSLError(QLatin1String(kBackupNotRestored) + QDir::toNativeSeparators(entry.path) +
                        QStringLiteral("\r\n") + why);
    };
    // Two different checks, both made before anything is written: summary() shows that the pair
    // list and its tables can be queried, intact() has SQLite check the whole file.
    if (!summary(entry).readable || !intact(entry.path))
        throw failed(QStringLiteral("The file is not a readable database of the program."));

    // Two restores within one second must not keep the second state over the first.
    QDateTime at = now;
    BackupEntry kept;
    // When the name for 09:15:00 is taken, 091501 is tried next, and so on. Parsing the name back
    // gives the same date and time that list() will later read from the file.
    do {
        kept = *entryOf(keptFileName(at));
        kept.path = folder() + QLatin1Char('/') + keptFileName(at);
        at = at.addSecs(1);
    } while (QFileInfo::exists(kept.path));
    if (!QDir().mkpath(folder()))
        throw failed(QStringLiteral("The folder cannot be made: ") + QDir::toNativeSeparators(folder()));
    try {
        // The current state must be stored before the next call overwrites it; if this copy
        // throws, the restore is not begun.
        SLBackupToFile(database_, kept.path);
        SLRestoreFromFile(entry.path, database_);
    } catch (const TSLError& e) {
        throw failed(e.message());
    }
    prune(now.date());
    return kept;
}
