// Connections that read beside the database's own one see only what it has
// committed, so they are offered only while that is all there is.
#include "StorageFixture.h"
#include "storage/SLSideConnection.h"

#include <sqlite3.h>

namespace {

qint64 countOn(sqlite3* handle)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM t", -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    const qint64 n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return n;
}

} // namespace

TEST_F(StorageTest, SideConnectionsAreOfferedWhileEverythingIsCommitted)
{
    exec(QStringLiteral("CREATE TABLE t (v)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QByteArray file = TSLSideConnection::fileFor(*db);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(countOn(TSLSideConnection(file).handle()), 1);

    // A write not committed yet is the database's own connection's alone.
    db->ExecSQL(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_TRUE(TSLSideConnection::fileFor(*db).isEmpty());
    db->Commit();
    EXPECT_EQ(TSLSideConnection::fileFor(*db), file);
    EXPECT_EQ(countOn(TSLSideConnection(file).handle()), 2);

    // A transaction that has only read holds nothing another connection lacks.
    db->StartTransaction();
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM t"))->Field(0).AsIntegerOr(-1), 2);
    EXPECT_EQ(TSLSideConnection::fileFor(*db), file);
    db->Commit();

    TSLDatabase memory;
    memory.DBName = QStringLiteral(":memory:");
    memory.Open();
    EXPECT_TRUE(TSLSideConnection::fileFor(memory).isEmpty());
    db->Close();
    EXPECT_TRUE(TSLSideConnection::fileFor(*db).isEmpty());
    EXPECT_THROW(TSLSideConnection(QFile::encodeName(dir.filePath(QStringLiteral("missing.db")))), TSLError);
}
