// A table read a piece at a time.
#include "StorageFixture.h"
#include "storage/TablePieces.h"

#include <functional>
#include <limits>

namespace {

// SQLite rowids are signed 64-bit numbers, so a table can hold rows at both of these ends.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// BETWEEN includes both ends, so range.last belongs to the piece and the next one must begin after
// it.
QList<qint64> rowidsIn(TSLDatabase& db, const RowidRange& range)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT rowid FROM t WHERE rowid BETWEEN ? AND ? ORDER BY rowid"),
              {range.first, range.last});
    ds.Open();
    QList<qint64> rowids;
    for (; !ds.Eof(); ds.Next())
        rowids << ds.Field(0).AsIntegerOr(0);
    return rowids;
}

TEST_F(StorageTest, PiecesCoverEveryRowOnceHoweverSparseTheRowids)
{
    exec(QStringLiteral("CREATE TABLE t (a)"));
    // Neighbours, gaps and both extremes. With span 100, a piece beginning at kMax - 2 would end
    // at kMax + 97, which overflows, so its end has to be capped.
    const QList<qint64> rowids = {kMin, kMin + 1, -5, 0, 1, 2, 3, 10, 11, 1000000, kMax - 2, kMax};
    for (qint64 rowid : rowids)
        exec(QStringLiteral("INSERT INTO t (rowid, a) VALUES (?, 1)"), {rowid});

    for (qint64 span : {1, 2, 3, 100}) {
        SCOPED_TRACE(span);
        TablePieces pieces(QStringLiteral("t"), span);
        QList<qint64> seen;
        int count = 0;
        for (TablePieces::Piece piece = pieces.next(*db); !piece.done; piece = pieces.next(*db)) {
            // The count is 0 only for the first piece, so just that one may report a restart.
            EXPECT_EQ(piece.restarted, count++ == 0);
            const QList<qint64> rows = rowidsIn(*db, piece.range);
            ASSERT_FALSE(rows.isEmpty()) << "a piece begins at a row";
            EXPECT_EQ(rows.first(), piece.range.first);
            EXPECT_LE(rows.size(), span);
            // The span limits the range of rowids, not the number of rows: with span 3 a piece
            // from 0 reaches at most 2, and one from 10 holds just 10 and 11.
            EXPECT_LE(piece.range.last - piece.range.first, span - 1);
            seen += rows;
        }
        // One comparison finds rows that were skipped, read twice or out of order.
        EXPECT_EQ(seen, rowids);
        EXPECT_TRUE(pieces.next(*db).done);
    }

    exec(QStringLiteral("DELETE FROM t"));
    TablePieces empty(QStringLiteral("t"));
    // With no rows, the first call reports the start and the end at once.
    const TablePieces::Piece piece = empty.next(*db);
    EXPECT_TRUE(piece.restarted);
    EXPECT_TRUE(piece.done);
}

// Counts summed over pieces must not mix the table before and after a write:
// the reading starts over at its first row, also after its last piece.
TEST_F(StorageTest, PiecesStartOverWhenTheDataChangedInBetween)
{
    exec(QStringLiteral("CREATE TABLE t (a)"));
    // The rows get rowids 1 to 6, so span 2 gives pieces beginning at 1, 3 and 5.
    for (int i = 1; i <= 6; ++i)
        exec(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {i});
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a write through this connection", [this] { exec(QStringLiteral("UPDATE t SET a=a+1 WHERE rowid=1")); }},
        {"a write not yet committed", [this] { db->ExecSQL(QStringLiteral("UPDATE t SET a=a+1 WHERE rowid=2")); }},
        {"a commit of another connection",
         [this] {
             TSLDatabase other;
             other.DBName = path();
             other.Open();
             other.ExecSQL(QStringLiteral("UPDATE t SET a=a+1 WHERE rowid=3"));
             other.Commit();
             other.Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TablePieces pieces(QStringLiteral("t"), 2);
        EXPECT_EQ(pieces.next(*db).range.first, 1);
        const TablePieces::Piece second = pieces.next(*db);
        EXPECT_FALSE(second.restarted);
        EXPECT_EQ(second.range.first, 3);

        c.change();
        // Without the change this piece would begin at 5.
        const TablePieces::Piece again = pieces.next(*db);
        EXPECT_TRUE(again.restarted);
        EXPECT_FALSE(again.done);
        EXPECT_EQ(again.range.first, 1);
        // Reads to the end, so that the next change meets a reader that has already reported done.
        while (!pieces.next(*db).done) {
        }

        c.change();
        const TablePieces::Piece afterTheEnd = pieces.next(*db);
        EXPECT_TRUE(afterTheEnd.restarted);
        EXPECT_FALSE(afterTheEnd.done);
        // The second case leaves its write open. Uncommitted, it would keep the file locked
        // against the other connection in the third case.
        if (db->InTransaction())
            db->Commit();
    }
}

} // namespace
