/*
 * Lists the pairs and removes one when the rules allow it. The protected and active flags come
 * from the item as listPairs built it, while the number of pairs and the records are read at the
 * moment of deletion. Row, table and learning data go in one transaction, and the notice follows
 * once it is committed.
 */
#include "PairDeletion.h"

#include "core/PairDeletionNotice.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLTransaction.h"
#include "storage/TrainerTables.h"

namespace PairDeletion {

QList<PairListItem> listPairs(TSLDatabase& db, const QString& activeTable)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist ORDER BY Id"));
    ds.Open();
    QList<PairListItem> items;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        PairListItem item;
        item.table = ds.FieldByName("tableq").AsString();
        item.name = UnicodeToStr(ds.FieldByName("texts").AsBytes());
        item.protectedPair = ds.FieldByName("notdelete").AsIntegerOr(0) != 0;
        item.active = item.table == activeTable;
        items.append(item);
    }
    return items;
}

bool hasRecords(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    // A table name cannot be bound as a parameter, so it goes into the text in quoted form.
    ds.setSQL(QStringLiteral("SELECT * FROM ") + SLIdentifier::quoted(table) + QStringLiteral(" LIMIT 1"));
    ds.Open();
    return ds.RecordCount() > 0;
}

bool deletable(TSLDatabase& db, const PairListItem& item, bool testRecords)
{
    if (item.protectedPair || item.active)
        return false;
    // Without the test the table is not read at all; an unforced deletePair still answers NotEmpty
    // if it has records.
    return !testRecords || !hasRecords(db, item.table);
}

Outcome deletePair(TSLDatabase& db, const PairListItem& item, bool forceWithRecords)
{
    // The order decides the answer when several rules apply: a pair both protected and active
    // gives Protected.
    if (item.protectedPair)
        return Outcome::Protected;
    if (item.active)
        return Outcome::Active;
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT * FROM lnglist"));
        ds.Open();
        // Every row counts here, protected ones included.
        if (ds.RecordCount() <= 1)
            return Outcome::LastPair;
    }
    const QString quoted = SLIdentifier::quoted(item.table);
    if (!forceWithRecords && hasRecords(db, item.table))
        return Outcome::NotEmpty;
    {
        SLTransaction transaction(db);
        db.ExecSQL(QStringLiteral("DELETE FROM lnglist WHERE tableq=?"), {ToCodePage(item.table)});
        // A row whose table went missing can still be removed.
        db.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + quoted);
        // A pair made later under the same name starts without this one's past.
        TrainerTables::forgetPair(db, item.table);
        transaction.commit();
    }
    // Sent after the commit, so whoever reacts to it finds the pair already gone from the
    // database.
    PairDeletionNotice::send(item.table);
    return Outcome::Deleted;
}

} // namespace PairDeletion
