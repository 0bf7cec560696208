// Whole-file copies through the online backup: consistent, complete or absent; and
// the hook a connection calls before its first write of each day.
#include "StorageFixture.h"

#include "storage/SLBackup.h"

#include <QDir>
#include <QFile>

namespace {

// What a copy holds, read through a connection of its own.
struct CopyState {
    QString integrity;
    qint64 counter = 0;
    qint64 rows = 0;
};

CopyState stateOf(const QString& path)
{
    TSLDatabase db;
    db.DBName = path;
    db.Open();
    auto first = [&db](const QString& sql) {
        TSLDataSet ds(&db);
        ds.setSQL(sql);
        ds.Open();
        return QString::fromUtf8(ds.Field(0).AsBytes());
    };
    CopyState s;
    s.integrity = first(QStringLiteral("PRAGMA integrity_check"));
    s.counter = first(QStringLiteral("SELECT n FROM counter")).toLongLong();
    s.rows = first(QStringLiteral("SELECT count(*) FROM filler")).toLongLong();
    return s;
}

QStringList leftoversBeside(const QString& target)
{
    return QFileInfo(target).dir().entryList({QFileInfo(target).fileName() + QStringLiteral(".part*")}, QDir::Files);
}

class BackupTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        // Enough pages that a copy one page at a time takes many steps.
        exec(QStringLiteral("CREATE TABLE counter (n integer)"));
        exec(QStringLiteral("INSERT INTO counter VALUES (0)"));
        exec(QStringLiteral("CREATE TABLE filler (t text)"));
        exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<400) "
                            "INSERT INTO filler SELECT printf('%0500d', i) FROM k"));
    }
    QString target() const { return dir.filePath(QStringLiteral("copy.db")); }
};

TEST_F(BackupTest, ACopyMadeWhileTheDatabaseIsWrittenIsValidAndHoldsOnlyCommittedData)
{
    // A verdict committed between two steps of the copy: the copy starts again and
    // ends with the state after the last one.
    int writes = 0;
    SLBackupSteps steps;
    steps.pages = 5;
    steps.betweenSteps = [&] {
        if (writes < 4) {
            ++writes;
            exec(QStringLiteral("UPDATE counter SET n=n+1"));
        }
    };
    SLBackupToFile(path(), target(), steps);
    EXPECT_EQ(writes, 4);
    CopyState copy = stateOf(target());
    EXPECT_EQ(copy.integrity, QStringLiteral("ok"));
    EXPECT_EQ(copy.counter, 4);
    EXPECT_EQ(copy.rows, 400);

    // A write not yet committed on the main connection is no part of a copy.
    db->ExecSQL(QStringLiteral("UPDATE counter SET n=999"));
    SLBackupToFile(path(), target());
    copy = stateOf(target());
    EXPECT_EQ(copy.integrity, QStringLiteral("ok"));
    EXPECT_EQ(copy.counter, 4);
    db->Rollback();
    EXPECT_TRUE(leftoversBeside(target()).isEmpty()) << leftoversBeside(target()).join(' ').toStdString();
}

TEST_F(BackupTest, AFailedCopyLeavesTheEarlierCopyAndNoPartialFile)
{
    SLBackupToFile(path(), target());
    exec(QStringLiteral("UPDATE counter SET n=7"));

    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    const struct {
        const char* what;
        QString source;
        QString target;
    } cases[] = {
        {"source missing", dir.filePath(QStringLiteral("missing.db")), target()},
        {"source no database", garbage, target()},
        {"target folder missing", path(), dir.filePath(QStringLiteral("no/such/copy.db"))},
    };
    for (const auto& c : cases) {
        try {
            SLBackupToFile(c.source, c.target);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TSLError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Unable to back up database.\r\n")))
                << c.what << ": " << e.message().toStdString();
        }
        EXPECT_TRUE(leftoversBeside(c.target).isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.db")))) << c.what << ": source made";
    }
    // The copy made before is still the complete one of its time.
    EXPECT_EQ(stateOf(target()).counter, 0);
    EXPECT_EQ(stateOf(target()).integrity, QStringLiteral("ok"));
}

TEST_F(BackupTest, RestoringReplacesEveryPageOfALargerDatabase)
{
    SLBackupToFile(path(), target());
    exec(QStringLiteral("UPDATE counter SET n=5"));
    exec(QStringLiteral("INSERT INTO filler SELECT t FROM filler"));
    db->Close();

    SLRestoreFromFile(target(), path());
    const CopyState restored = stateOf(path());
    EXPECT_EQ(restored.integrity, QStringLiteral("ok"));
    EXPECT_EQ(restored.counter, 0);
    EXPECT_EQ(restored.rows, 400);
    EXPECT_EQ(QFileInfo(path()).size(), QFileInfo(target()).size());
}

TEST_F(StorageTest, TheDayHookRunsOnceADayBeforeTheDaysFirstWrite)
{
    exec(QStringLiteral("CREATE TABLE counter (n integer)"));
    exec(QStringLiteral("INSERT INTO counter VALUES (0)"));
    QDate today(2025, 3, 14);
    QStringList calls;
    db->setBeforeFirstWriteOfDay(
        [&](const QDate& day) {
            // What the hook sees is the database before the write that called it.
            auto ds = query(QStringLiteral("SELECT n FROM counter"));
            calls << QStringLiteral("%1:%2").arg(day.toString(Qt::ISODate)).arg(ds->Field(0).AsIntegerOr(-1));
        },
        [&today] { return today; });

    query(QStringLiteral("SELECT n FROM counter")); // reading is no write
    exec(QStringLiteral("UPDATE counter SET n=n+1"));
    exec(QStringLiteral("UPDATE counter SET n=n+1"));
    today = today.addDays(1);
    exec(QStringLiteral("UPDATE counter SET n=n+1"));
    EXPECT_EQ(calls, QStringList({QStringLiteral("2025-03-14:0"), QStringLiteral("2025-03-15:2")}));

    db->setBeforeFirstWriteOfDay({});
    today = today.addDays(1);
    exec(QStringLiteral("UPDATE counter SET n=n+1"));
    EXPECT_EQ(calls.size(), 2);
}

} // namespace
