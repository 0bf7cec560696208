/*
 * Drives the storage layer into failing and compares the error text, the SQLite code and the state
 * left behind. Most checks go through messageOf, which turns a thrown TSLError into its text; two
 * tests catch the error themselves because they need its code. The plain tests build their own
 * databases in temporary folders, while those on StorageTest use the fixture's open db.
 */
#include "StorageFixture.h"

#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "support/ReadOnlyPath.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Only TSLError is caught; another exception type passes through to the test framework. The marker
// text makes a call that did not fail show up as a mismatch.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TSLError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(StorageErrors, OpeningFailuresCarryTheirMessages)
{
    QTemporaryDir dir;
    TSLDatabase missingFolder;
    // SQLite can create a missing file but not missing folders, so this path fails already at
    // opening.
    missingFolder.DBName = dir.filePath(QStringLiteral("no/such/folder/tesmoli.db"));
    EXPECT_TRUE(messageOf([&] { missingFolder.Open(); }).startsWith(QStringLiteral("Error opening DB \r\n")));
    EXPECT_FALSE(missingFolder.Active());

    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes lack SQLite's file header. SQLite opens a file without reading it, so the
    // failure comes one step later, with the initDB text and code 26 (SQLITE_NOTADB).
    f.write(QByteArray(4096, 'x'));
    f.close();
    TSLDatabase notADatabase;
    notADatabase.DBName = garbage;
    EXPECT_EQ(messageOf([&] { notADatabase.Open(); }),
              QStringLiteral("Unable to initDB \r\n26\r\nfile is not a database"));
    EXPECT_FALSE(notADatabase.Active());
}

// The main database must be there: opening it never leaves an empty file of
// that name behind.
TEST(StorageErrors, MissingFileIsNotCreatedWhereItMustExist)
{
    QTemporaryDir dir;
    TSLDatabase db;
    db.CreateIfMissing = false;
    db.DBName = dir.filePath(QStringLiteral("tesmoli.db"));
    try {
        db.Open();
        ADD_FAILURE() << "opened a missing file";
    } catch (const TSLError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error opening DB \r\n")));
        EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
    }
    EXPECT_FALSE(db.Active());
    EXPECT_FALSE(QFile::exists(db.DBName));
}

// Opened for reading, or a file SQLite can only read: reading works, writes
// fail with the engine's read-only code, and closing has nothing to undo.
TEST(StorageErrors, ReadOnlyDatabaseReadsAndRefusesWrites)
{
    for (const bool fileReadOnly : {false, true}) {
        SCOPED_TRACE(fileReadOnly ? "file without write access" : "opened for reading");
        QTemporaryDir dir;
        TSLDatabase writer;
        writer.DBName = dir.filePath(QStringLiteral("t.db"));
        writer.Open();
        EXPECT_FALSE(writer.ReadOnly());
        writer.ExecSQL(QStringLiteral("CREATE TABLE t (a integer)"));
        writer.ExecSQL(QStringLiteral("INSERT INTO t VALUES (7)"));
        // The row has to be committed, or the second connection below would not find the 7.
        writer.Commit();
        writer.Close();

        // Declared after dir and before db, so destruction runs the other way round: db closes
        // first, then write access comes back, then the folder is removed.
        std::unique_ptr<ReadOnlyPath> protection;
        if (fileReadOnly) {
            protection = std::make_unique<ReadOnlyPath>(writer.DBName);
            if (!protection->refusesWrites()) {
                std::printf("the file stays writable here (root without chattr); only the opening flag is tested\n");
                continue;
            }
        }
        TSLDatabase db;
        db.DBName = writer.DBName;
        db.CreateIfMissing = false;
        // Exactly one cause is active in each round: first the flag on a writable file, then a
        // protected file opened without the flag.
        db.OpenReadOnly = !fileReadOnly;
        db.Open();
        EXPECT_TRUE(db.ReadOnly());
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT a FROM t"));
        ds.Open();
        EXPECT_EQ(ds.Field(0).AsIntegerOr(-1), 7);
        ds.Close();
        try {
            db.ExecSQL(QStringLiteral("UPDATE t SET a=8"));
            ADD_FAILURE() << "wrote to a read-only database";
        } catch (const TSLError& e) {
            EXPECT_EQ(e.code(), SQLITE_READONLY);
        }
        EXPECT_NO_THROW(db.Close());
    }
}

TEST(StorageErrors, DataSetPreconditions)
{
    TSLDataSet unconnected;
    unconnected.setSQL(QStringLiteral("SELECT 1"));
    EXPECT_EQ(messageOf([&] { unconnected.Open(); }), QStringLiteral("DataSet not connected to Database"));
    EXPECT_EQ(messageOf([&] { unconnected.ExecSQL(); }), QStringLiteral("DataSet not connected to Database"));

    // This dataset has a database, so it gets past the connection check and stops at the next one,
    // since Open() was never called on it.
    TSLDatabase closed;
    TSLDataSet onClosed(&closed);
    onClosed.setSQL(QStringLiteral("SELECT 1"));
    EXPECT_EQ(messageOf([&] { onClosed.Open(); }), QStringLiteral("Database should be opened."));
}

TEST_F(StorageTest, FailingStatementsCarryEngineCodeAndMessage)
{
    EXPECT_EQ(messageOf([&] { query(QStringLiteral("SELECT * FROM lang")); }),
              QStringLiteral("SQLite_Exec error.\r\n1\r\nno such table: lang"));
    auto ds = std::make_unique<TSLDataSet>(db.get());
    ds->setSQL(QStringLiteral("SELEC nonsense"));
    // Only the start is compared: code 1 is SQLITE_ERROR, and the rest is the engine's own wording
    // of the syntax error.
    EXPECT_TRUE(messageOf([&] { ds->Open(); }).startsWith(QStringLiteral("SQLite_Exec error.\r\n1\r\n")));
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(ds->FieldCount(), 0);
}

TEST_F(StorageTest, TableNamesAreCheckedBeforeAnyStatement)
{
    const QString hostile = QStringLiteral("x; DROP TABLE lang");
    EXPECT_FALSE(SLIdentifier::isValid(hostile));
    // A digit is refused only in front: "abc1" is quoted below without complaint.
    EXPECT_FALSE(SLIdentifier::isValid(QStringLiteral("1abc")));
    EXPECT_FALSE(SLIdentifier::isValid(QString()));
    EXPECT_TRUE(SLIdentifier::isValid(QStringLiteral("_csen")));
    EXPECT_TRUE(SLIdentifier::isValid(QStringLiteral("res_jp")));
    // The name is part of the SQL text and cannot be bound as a parameter, so it has to be refused
    // before a statement is built from it.
    EXPECT_THROW(PairStatements::createPairTable(hostile, true, true), TSLError);
    EXPECT_EQ(SLIdentifier::quoted(QStringLiteral("abc1")), QStringLiteral("\"abc1\""));
}
