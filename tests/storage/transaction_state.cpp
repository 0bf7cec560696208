// The layer's transactions against what SQLite itself did after a failing write.
#include "StorageFixture.h"
#include "support/FullDisk.h"

#include <sqlite3.h>

namespace {

QList<qint64> storedIds(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT a FROM t ORDER BY a"));
    ds.Open();
    QList<qint64> ids;
    for (; !ds.Eof(); ds.Next())
        ids << ds.Field(0).AsIntegerOr(-1);
    return ids;
}

} // namespace

// A write that fails on a full disk ends the whole transaction inside SQLite,
// the writes before it included, unless SQLite could undo just the one
// statement (a statement journal: several rows under a constraint). Either way
// the layer goes by what SQLite did: the next write commits, and a rollback in
// between never fails for want of a transaction.
TEST_F(StorageTest, FullDiskFailureIsFollowedByWritesThatCommit)
{
    struct Case {
        const char* name;
        const char* table;
        const char* failing;
        bool endsTransaction;
    };
    const Case cases[] = {
        {"one new row", "CREATE TABLE t (a integer, b text)", "INSERT INTO t (a, b) VALUES (50, ?)", true},
        {"every row grows", "CREATE TABLE t (a integer, b text)", "UPDATE t SET b=?", true},
        {"rows grow under a constraint", "CREATE TABLE t (a integer, b text NOT NULL)", "UPDATE t SET b=?", false},
        {"rows copied under a constraint", "CREATE TABLE t (a integer, b text NOT NULL)",
         "INSERT INTO t (a, b) SELECT a + 1000, ? FROM t", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DROP TABLE IF EXISTS t"));
        exec(QLatin1String(c.table));
        for (int i = 1; i <= 3; ++i)
            exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, 'x')"), {i});
        db->ExecSQL(QStringLiteral("INSERT INTO t (a, b) VALUES (10, 'not yet committed')"));
        {
            FullDisk full(*db);
            try {
                db->ExecSQL(QLatin1String(c.failing), {QByteArray(20000, 'z')});
                ADD_FAILURE() << "the write fitted on a full disk";
            } catch (const TSLError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("SQLite_Exec error.\r\n13\r\ndatabase or disk is full"));
            }
            ASSERT_EQ(bool(sqlite3_get_autocommit(db->handle())), c.endsTransaction);
            EXPECT_EQ(db->InTransaction(), !c.endsTransaction);
            if (c.endsTransaction) {
                EXPECT_NO_THROW(db->Rollback());
            }
        }
        db->ExecSQL(QStringLiteral("INSERT INTO t (a, b) VALUES (20, 'after')"));
        EXPECT_TRUE(db->InTransaction());
        EXPECT_NO_THROW(db->Commit());
        EXPECT_NO_THROW(reopen());
        EXPECT_EQ(storedIds(*db), c.endsTransaction ? (QList<qint64>{1, 2, 3, 20}) : (QList<qint64>{1, 2, 3, 10, 20}));
    }
}
