/*
 * Checks the errors of the storage layer at three stages: opening a database, using a dataset
 * without an open one, and running SQL that the engine rejects. A last test covers the name check
 * that comes before SQL is built. The failing calls are wrapped in messageOf, so that a missing
 * error is compared like a wrong one.
 */
#include "StorageFixture.h"

#include "storage/Identifier.h"
#include "storage/PairStatements.h"

#include <QFile>

namespace {

// Gives the text of a TSLError, or a marker that no expected message equals when the action went
// through.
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
    missingFolder.DBName = dir.filePath(QStringLiteral("no/such/folder/tesmoli.db"));
    EXPECT_TRUE(messageOf([&] { missingFolder.Open(); }).startsWith(QStringLiteral("Error opening DB \r\n")));
    EXPECT_FALSE(missingFolder.Active());

    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A full block of 'x' rather than an empty file, because SQLite accepts an empty file as a new
    // database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    TSLDatabase notADatabase;
    notADatabase.DBName = garbage;
    EXPECT_EQ(messageOf([&] { notADatabase.Open(); }),
              QStringLiteral("Unable to initDB \r\n26\r\nfile is not a database"));
    EXPECT_FALSE(notADatabase.Active());
}

TEST(StorageErrors, DataSetPreconditions)
{
    TSLDataSet unconnected;
    unconnected.setSQL(QStringLiteral("SELECT 1"));
    // Both ways of running a statement have to make the same check before they touch a database.
    EXPECT_EQ(messageOf([&] { unconnected.Open(); }), QStringLiteral("DataSet not connected to Database"));
    EXPECT_EQ(messageOf([&] { unconnected.ExecSQL(); }), QStringLiteral("DataSet not connected to Database"));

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
    EXPECT_TRUE(messageOf([&] { ds->Open(); }).startsWith(QStringLiteral("SQLite_Exec error.\r\n1\r\n")));
    // The failed Open() must leave the dataset as if never opened, with no fields from a
    // half-prepared statement.
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(ds->FieldCount(), 0);
}

TEST_F(StorageTest, TableNamesAreCheckedBeforeAnyStatement)
{
    const QString hostile = QStringLiteral("x; DROP TABLE lang");
    EXPECT_FALSE(SLIdentifier::isValid(hostile));
    EXPECT_FALSE(SLIdentifier::isValid(QStringLiteral("1abc")));
    // A null name has no first character to test and must come out as invalid.
    EXPECT_FALSE(SLIdentifier::isValid(QString()));
    EXPECT_TRUE(SLIdentifier::isValid(QStringLiteral("_csen")));
    EXPECT_TRUE(SLIdentifier::isValid(QStringLiteral("res_jp")));
    EXPECT_THROW(PairStatements::createPairTable(hostile, true, true), TSLError);
    EXPECT_EQ(SLIdentifier::quoted(QStringLiteral("abc1")), QStringLiteral("\"abc1\""));
}
