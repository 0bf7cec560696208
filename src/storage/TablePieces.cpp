/*
 * Hands out a table's rows as successive rowid ranges, one per next() call. Each call stamps the
 * database and compares that with the previous stamp, then looks up the first row at or after
 * from_ and moves from_ past the range it returns. Once the end is reached, further calls answer
 * done until the stamp differs, which starts a new pass.
 */
#include "TablePieces.h"

#include "Identifier.h"
#include "SLDB.h"

#include <algorithm>
#include <optional>
#include <sqlite3.h>

TablePieces::TablePieces(QString table, qint64 rowsPerPiece)
    : table_(std::move(table)), rowsPerPiece_(std::max<qint64>(1, rowsPerPiece))
{
}

TablePieces::Stamp TablePieces::stampOf(TSLDatabase& db)
{
    Stamp s;
    s.connection = db.handle();
    if (!db.handle())
        return s;
    s.changes = sqlite3_total_changes64(db.handle());
    db.ReadSQL(QStringLiteral("PRAGMA data_version"), {}, [&s](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            s.version = sqlite3_column_int64(st, 0);
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    });
    return s;
}

TablePieces::Piece TablePieces::next(TSLDatabase& db)
{
    Piece piece;
    const Stamp now = stampOf(db);
    if (!started_ || now != stamp_) {
        started_ = true;
        finished_ = false;
        // Rowids may be negative, so a pass begins at the lowest possible one.
        from_ = std::numeric_limits<qint64>::min();
        piece.restarted = true;
    }
    stamp_ = now;
    if (finished_) {
        piece.done = true;
        return piece;
    }
    std::optional<qint64> first;
    db.ReadSQL(QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1")
                   .arg(SLIdentifier::quoted(table_)),
               {from_}, [&first](sqlite3_stmt* st) {
                   const int rc = sqlite3_step(st);
                   if (rc == SQLITE_ROW)
                       first = sqlite3_column_int64(st, 0);
                   return rc == SQLITE_ROW ? SQLITE_DONE : rc;
               });
    if (!first) {
        finished_ = true;
        piece.done = true;
        return piece;
    }
    // The last piece may end at the highest rowid there can be; nothing lies beyond it.
    const qint64 span = rowsPerPiece_ - 1;
    // Compared this way round because *first + span could overflow. With 16384 rowids per piece, a
    // first row at 5 gives the range 5..16388 and from_ 16389.
    finished_ = *first >= std::numeric_limits<qint64>::max() - span;
    piece.range = {*first, finished_ ? std::numeric_limits<qint64>::max() : *first + span};
    if (!finished_)
        from_ = piece.range.last + 1;
    return piece;
}
