// The backups of the learner's database: names, the keeping rule, the day's copy,
// what a backup holds, restoring one, and a disk that fills up during the copy.
#include "core/BackupStore.h"
#include "core/DailyBackup.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"
#include "support/ChildProcess.h"
#include "support/TempInstall.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Qt answers an impossible or empty date with an invalid QDate instead of an error, so a mistyped
// case shows up as a failed comparison.
QDate day(const char* iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

// The first column of the first row of a query on the file.
QByteArray firstValue(const QString& path, const QString& sql)
{
    // The query gets a connection of its own, so it reads what has been committed to the file. ds
    // is declared after db and is therefore destroyed before the database it works on.
    TSLDatabase db;
    db.DBName = path;
    db.Open();
    TSLDataSet ds(&db);
    ds.setSQL(sql);
    ds.Open();
    return ds.Eof() ? QByteArray("<no row>") : ds.Field(0).AsBytes();
}

// Text that is not a number becomes 0, and that includes the "<no row>" marker of firstValue. A
// result of 0 can therefore mean a missing row as well as a stored zero.
qint64 value(const QString& path, const QString& sql)
{
    return firstValue(path, sql).toLongLong();
}

QByteArray integrity(const QString& path)
{
    return firstValue(path, QStringLiteral("PRAGMA integrity_check"));
}

// The change is committed before the connection goes out of scope, so the next helper, which opens
// the file anew, finds it there.
void write(const QString& path, const QString& sql)
{
    TSLDatabase db;
    db.DBName = path;
    db.Open();
    db.ExecSQL(sql);
    db.Commit();
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(BackupStore, FileNamesStandForTheirDayOrTheirMoment)
{
    const struct {
        const char* name;
        const char* date; // empty: no backup
        const char* time; // empty: the day's backup
    } cases[] = {
        {"tesmoli-2025-03-15.db", "2025-03-15", ""},
        {"tesmoli-2025-03-15-143005.db", "2025-03-15", "14:30:05"},
        {"tesmoli-2025-02-30.db", "", ""},        // no such day
        {"tesmoli-2025-03-15-250000.db", "", ""}, // no such time
        {"tesmoli-2025-03-15.db.part", "", ""},   // a copy not yet complete
        {"tesmoli-2025-3-15.db", "", ""},
        {"tesmoli.db", "", ""},
        {"notes-2025-03-15.db", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<BackupEntry> e = BackupStore::entryOf(QLatin1String(c.name));
        // An ASSERT, because the lines below rely on it: past this point an empty result means
        // that the case expected none, and skipping it hides nothing.
        ASSERT_EQ(e.has_value(), *c.date != 0) << c.name;
        if (!e)
            continue;
        EXPECT_EQ(e->date, day(c.date)) << c.name;
        // A day's backup carries an invalid QTime. Two invalid times compare equal, so one check
        // serves both kinds of name.
        EXPECT_EQ(e->time, *c.time ? QTime::fromString(QLatin1String(c.time)) : QTime()) << c.name;
    }
    EXPECT_EQ(BackupStore::dailyFileName(day("2025-01-05")), QStringLiteral("tesmoli-2025-01-05.db"));
    // Hour, minute and second are padded to two digits: 9:07:03 becomes 090703. entryOf refuses
    // the unpadded month in "2025-3-15" above.
    EXPECT_EQ(BackupStore::keptFileName(QDateTime(day("2025-01-05"), QTime(9, 7, 3))),
              QStringLiteral("tesmoli-2025-01-05-090703.db"));
}

// Daily backups from `first` to `last`, each day once.
QList<BackupEntry> everyDay(const QDate& first, const QDate& last)
{
    // The last day is included, and a first day after the last gives an empty list. The time stays
    // invalid, which marks a day's backup, and path holds a bare file name because the keeping
    // rule is tested without files.
    QList<BackupEntry> list;
    for (QDate d = first; d <= last; d = d.addDays(1))
        list << BackupEntry{d, {}, BackupStore::dailyFileName(d)};
    return list;
}

// The path serves as the identity of a backup, which lets two lists be compared without regard to
// their order.
QSet<QString> names(const QList<BackupEntry>& entries)
{
    QSet<QString> set;
    for (const BackupEntry& e : entries)
        set << e.path;
    return set;
}

// BackupStore::expired names the backups to delete; what remains of the full list is what the rule
// keeps.
QSet<QString> keptOf(const QList<BackupEntry>& all, const QDate& today)
{
    return names(all) - names(BackupStore::expired(all, today));
}

TEST(BackupStore, TheTenNewestStayAndTheFirstOfEachMonthForAYear)
{
    auto daily = [](std::initializer_list<const char*> dates) {
        QSet<QString> set;
        for (const char* d : dates)
            set << BackupStore::dailyFileName(day(d));
        return set;
    };
    // The two parts of the rule add up. In the last case there are 14 backups: the ten newest are
    // the three of 2025 and 14 to 20 June 2024. 10 June stays as well, being the first of its
    // month within the year, so 11 to 13 June go and eleven remain.
    const struct {
        const char* what;
        QList<BackupEntry> backups;
        const char* today;
        QSet<QString> kept;
    } cases[] = {
        {"every day for fifteen months", everyDay(day("2024-01-01"), day("2025-03-15")), "2025-03-15",
         daily({"2025-03-06", "2025-03-07", "2025-03-08", "2025-03-09", "2025-03-10", "2025-03-11", "2025-03-12",
                "2025-03-13", "2025-03-14", "2025-03-15",
                // the first within the year of each month, March 2024 from the day after a year ago
                "2024-03-16", "2024-04-01", "2024-05-01", "2024-06-01", "2024-07-01", "2024-08-01", "2024-09-01",
                "2024-10-01", "2024-11-01", "2024-12-01", "2025-01-01", "2025-02-01", "2025-03-01"})},
        {"fewer than ten", everyDay(day("2020-01-01"), day("2020-01-04")), "2025-03-15",
         daily({"2020-01-01", "2020-01-02", "2020-01-03", "2020-01-04"})},
        {"a program left alone for two years keeps its ten newest", everyDay(day("2023-01-01"), day("2023-01-12")),
         "2025-03-15",
         daily({"2023-01-03", "2023-01-04", "2023-01-05", "2023-01-06", "2023-01-07", "2023-01-08", "2023-01-09",
                "2023-01-10", "2023-01-11", "2023-01-12"})},
        {"used now and then",
         everyDay(day("2024-06-10"), day("2024-06-20")) + everyDay(day("2025-02-27"), day("2025-03-01")), "2025-03-15",
         daily({"2024-06-10", "2024-06-14", "2024-06-15", "2024-06-16", "2024-06-17", "2024-06-18", "2024-06-19",
                "2024-06-20", "2025-02-27", "2025-02-28", "2025-03-01"})},
    };
    // Sorted, so that a difference reads as dates.
    auto shown = [](const QSet<QString>& set) {
        QStringList list(set.begin(), set.end());
        list.sort();
        return list.join(QLatin1Char(' ')).toStdString();
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(keptOf(c.backups, day(c.today))), shown(c.kept)) << c.what;

    // The database kept at a restore is one backup more, newer than the day's one.
    QList<BackupEntry> withKept = everyDay(day("2025-03-01"), day("2025-03-11"));
    withKept << BackupEntry{day("2025-03-11"), QTime(15, 0), QStringLiteral("kept")};
    // Of these twelve backups the ten newest are the kept one and the days 11 back to 3 March. 1
    // March stays as the first of its month, which makes eleven, and 2 March is the one that goes.
    const QSet<QString> kept = keptOf(withKept, day("2025-03-11"));
    EXPECT_EQ(kept.size(), 11);
    EXPECT_TRUE(kept.contains(QStringLiteral("kept")));
    EXPECT_TRUE(kept.contains(BackupStore::dailyFileName(day("2025-03-11"))));
    EXPECT_TRUE(kept.contains(BackupStore::dailyFileName(day("2025-03-01")))) << "the first of the month";
    EXPECT_FALSE(kept.contains(BackupStore::dailyFileName(day("2025-03-02"))));
}

class BackupStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
    // working installation.
    void SetUp() override { ASSERT_TRUE(install.valid()); }
    QString backupPath(const QString& name) const { return store.folder() + QLatin1Char('/') + name; }
    // The one counter that the tests change to tell states of the database apart. It is 0 in a
    // fresh installation, which the expectations below build on.
    qint64 counter(const QString& path) const
    {
        return value(path, QStringLiteral("SELECT GoodAnsWA FROM _csen WHERE Id=1"));
    }

    TempInstall install;
    // Must stay below install: members are initialised in the order of their declaration, and
    // store needs the path that install provides.
    BackupStore store{install.dbPath()};
};

TEST_F(BackupStoreTest, TheDaysBackupIsMadeOnceBesideTheDatabaseAndTheOldOnesGo)
{
    EXPECT_EQ(store.folder(), install.dataDir() + QStringLiteral("/backups"));
    ASSERT_TRUE(QDir().mkpath(store.folder()));
    // Twelve of a day long ago: the ten newest of them stay once the new one is there.
    for (const BackupEntry& e : everyDay(day("2023-05-01"), day("2023-05-12")))
        QFile::copy(install.dbPath(), backupPath(e.path));
    QFile stray(backupPath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    // True means that a backup was written. The same call also prunes, so the folder is checked
    // afterwards without a further step.
    EXPECT_TRUE(store.makeDaily(day("2025-03-15")));
    const QString made = backupPath(QStringLiteral("tesmoli-2025-03-15.db"));
    EXPECT_EQ(integrity(made), "ok");
    const QString records = QStringLiteral("SELECT count(*) FROM _csen");
    EXPECT_EQ(value(made, records), value(install.dbPath(), records));
    const QList<BackupEntry> listed = store.list();
    // Thirteen backups were there for a moment. The new one and the days 12 back to 4 May 2023 are
    // the ten newest; 1 May is too old to count as the first of its month. The list runs from
    // newest to oldest.
    ASSERT_EQ(listed.size(), 10);
    EXPECT_EQ(listed.first().path, made);
    EXPECT_EQ(listed.last().date, day("2023-05-04"));
    EXPECT_TRUE(stray.exists()) << "only backups are pruned";

    // Later the same day the database has changed, but the day has its backup.
    write(install.dbPath(), QStringLiteral("UPDATE _csen SET GoodAnsWA=9 WHERE Id=1"));
    EXPECT_FALSE(store.makeDaily(day("2025-03-15")));
    // The database now says 9, so a 0 here proves that the second call did not overwrite the
    // morning's copy.
    EXPECT_EQ(counter(made), 0);
}

TEST_F(BackupStoreTest, ASummaryCountsPairsAndRecordsWithoutTouchingTheFile)
{
    ASSERT_TRUE(store.makeDaily(day("2025-03-15")));
    const BackupEntry entry = store.list().first();
    // Content and modification time are both noted before the summary is read, because rewriting
    // the same bytes would leave the digest unchanged.
    const QByteArray before = digest(entry.path);
    const QDateTime modified = QFileInfo(entry.path).lastModified();

    const BackupSummary s = store.summary(entry);
    EXPECT_TRUE(s.readable);
    EXPECT_EQ(s.pairs, value(install.dbPath(), QStringLiteral("SELECT count(*) FROM lnglist")));
    qint64 records = 0;
    for (const char* table : {"_csen", "_ende", "_enfi", "_enru", "_first"})
        records += value(install.dbPath(), QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    EXPECT_EQ(s.records, records);
    EXPECT_EQ(digest(entry.path), before);
    EXPECT_EQ(QFileInfo(entry.path).lastModified(), modified);
    EXPECT_FALSE(QFileInfo::exists(entry.path + QStringLiteral("-journal")));

    // A valid backup name on a file that is no SQLite database: it is listed, but its summary must
    // report it as unreadable instead of throwing. Its date is a day earlier, which puts it last
    // in the list.
    QFile damaged(backupPath(QStringLiteral("tesmoli-2025-03-14.db")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    EXPECT_FALSE(store.summary(store.list().last()).readable);
}

TEST_F(BackupStoreTest, RestoringBringsTheEarlierCountersBackAndKeepsTheCurrentData)
{
    ASSERT_TRUE(store.makeDaily(day("2025-03-14")));
    const BackupEntry earlier = store.list().first();
    write(install.dbPath(), QStringLiteral("UPDATE _csen SET GoodAnsWA=GoodAnsWA+3 WHERE Id=1"));

    // The backup holds 0 and the database 3. restore first saves the current data under the given
    // moment, then brings the backup back, and returns the entry of the saved copy.
    const BackupEntry kept = store.restore(earlier, QDateTime(day("2025-03-15"), QTime(10, 30)));
    EXPECT_EQ(counter(install.dbPath()), 0);
    EXPECT_EQ(integrity(install.dbPath()), "ok");
    EXPECT_EQ(QFileInfo(kept.path).fileName(), QStringLiteral("tesmoli-2025-03-15-103000.db"));
    EXPECT_EQ(counter(kept.path), 3);

    // Restored again within the same second: the state kept first stays.
    write(install.dbPath(), QStringLiteral("UPDATE _csen SET GoodAnsWA=5 WHERE Id=1"));
    // The name for 10:30:00 is already taken, so the second copy needs a different one; reusing it
    // would lose the counter of 3.
    const BackupEntry keptAgain = store.restore(earlier, QDateTime(day("2025-03-15"), QTime(10, 30)));
    EXPECT_NE(keptAgain.path, kept.path);
    EXPECT_EQ(counter(kept.path), 3);
    EXPECT_EQ(counter(keptAgain.path), 5);
    EXPECT_EQ(store.list().size(), 3);

    // A damaged backup is refused before anything is replaced.
    write(install.dbPath(), QStringLiteral("UPDATE _csen SET GoodAnsWA=6 WHERE Id=1"));
    // ReadWrite does not truncate, so the file keeps its size and its first half with the SQLite
    // header. A look at the header alone would not reveal the damage.
    QFile file(earlier.path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(file.size() / 2);
    file.write(QByteArray(20000, '\x5a'));
    file.close();
    try {
        store.restore(earlier, QDateTime(day("2025-03-15"), QTime(11, 0)));
        ADD_FAILURE() << "a damaged backup was restored";
    } catch (const TSLError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String(kBackupNotRestored))) << e.message().toStdString();
    }
    // The current 6 survives, and the list still holds the day's backup and two kept copies: a
    // refused restore adds none.
    EXPECT_EQ(counter(install.dbPath()), 6);
    EXPECT_EQ(store.list().size(), 3);
}

// The learner's drill in a process whose files may not grow past `limit` bytes: the
// database stays within it, the day's backup cannot. Exit code 0 when every write
// went through and the failure was reported exactly once; a number naming the first
// broken expectation otherwise.
int drillWithFilesLimitedTo(const QString& dbPath, rlim_t limit)
{
    // By default this signal kills a process that writes past its limit. When it is ignored, the
    // write fails with an error instead, much as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{limit, limit};
    // Exit codes: 10 the limit could not be set, 11 a database error reached the drill, 12 the
    // number of reports is not one, 13 the report has the wrong opening words.
    if (setrlimit(RLIMIT_FSIZE, &r) != 0)
        return 10;
    QStringList reports;
    DailyBackup daily(BackupStore(dbPath), [&reports](const QString& m) { reports << m; });
    QDate today = day("2025-03-15");
    TSLDatabase db;
    db.DBName = dbPath;
    // The date comes from a callback that reads today by reference, so the loop can let a day pass
    // while the database stays open.
    daily.attach(db, [&today] { return today; });
    try {
        db.Open();
        for (int verdict = 0; verdict < 3; ++verdict) {
            // The third commit falls on the next day, so the single report has to hold across a
            // change of date too.
            if (verdict == 2)
                today = today.addDays(1);
            db.ExecSQL(QStringLiteral("UPDATE lang SET GoodAnsWA=GoodAnsWA+1"));
            db.Commit();
        }
        // Closed before the reports are counted, so that one made while closing is counted as
        // well.
        db.Close();
    } catch (const TSLError&) {
        return 11;
    }
    if (reports.size() != 1)
        return 12;
    if (!reports.first().startsWith(QLatin1String(kBackupNotWritten)))
        return 13;
    return 0;
}

TEST(DailyBackup, ADiskThatFillsUpDuringTheBackupLeavesTheDatabaseIntactAndTheLearnerWorking)
{
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("Data/tesmoli.db"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Data"))));
    // The table the drill writes comes first, on the first pages of the file; the
    // records after it make the file larger than a full disk lets a copy become.
    write(dbPath, QStringLiteral("CREATE TABLE lang (GoodAnsWA integer)"));
    write(dbPath, QStringLiteral("INSERT INTO lang VALUES (0)"));
    write(dbPath, QStringLiteral("CREATE TABLE records (t text)"));
    // 2000 texts of 500 characters make at least 1,000,000 bytes, well over the 262,144 that the
    // child may write to a file.
    write(dbPath, QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<2000) "
                                 "INSERT INTO records SELECT printf('%0500d', i) FROM k"));
    ASSERT_GT(QFileInfo(dbPath).size(), 1000000);

    // A lowered hard limit cannot in general be raised again, so it is set in a child process.
    // Test failures recorded there would not reach this process, which is why the drill answers
    // with an exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child has to end here. If it went on, it would run the checks meant for the parent and
    // delete the temporary folder at the end.
    if (child == 0)
        endChildProcess(drillWithFilesLimitedTo(dbPath, 256 * 1024));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the drill ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(integrity(dbPath), "ok");
    EXPECT_EQ(value(dbPath, QStringLiteral("SELECT GoodAnsWA FROM lang")), 3);
    EXPECT_EQ(value(dbPath, QStringLiteral("SELECT count(*) FROM records")), 2000);
    // A missing folder lists as empty too, so this holds whether the folder was never made or was
    // emptied again. A partial copy left behind would be named in the message.
    const QStringList left = QDir(dir.filePath(QStringLiteral("Data/backups"))).entryList(QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

} // namespace
