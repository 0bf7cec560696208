/*
 * Copies one column of a local SQLite pair into a pair on the MySQL server, and lists the pairs
 * and record counts on both sides. A rule from mergeRules names the source and target columns, and
 * the index chooses whether rows are matched by ID or by L1. mergeFromSQLite reads the local rows
 * one at a time and sends one UPDATE for each, all in a single server transaction.
 */
#include "PairMerge.h"

#include "MySQLConnection.h"

#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

// Each label reads target := source, and the column names follow in that order. A source column
// must also be in the SELECT of mergeFromSQLite, or its field cannot be found there. The final
// true marks markerq as a number.
const QList<MergeRule>& mergeRules()
{
    static const QList<MergeRule> rules = {
        {QStringLiteral("MySQL.L2:=SQLite.L2"), QStringLiteral("L2"), QStringLiteral("L2")},
        {QStringLiteral("MySQL.L2:=SQLite.basew"), QStringLiteral("L2"), QStringLiteral("basew")},
        {QStringLiteral("MySQL.L1:=SQLite.L1"), QStringLiteral("L1"), QStringLiteral("L1")},
        {QStringLiteral("MySQL.basew(R):=SQLite.L2"), QStringLiteral("basew"), QStringLiteral("L2")},
        {QStringLiteral("MySQL.baseq(L):=SQLite.L2"), QStringLiteral("baseq"), QStringLiteral("L2")},
        {QStringLiteral("MySQL.baseq(L):=SQLite.baseq(L)"), QStringLiteral("baseq"), QStringLiteral("baseq")},
        {QStringLiteral("MySQL.basew(R):=SQLite.basew(R)"), QStringLiteral("basew"), QStringLiteral("basew")},
        {QStringLiteral("MySQL.markerq:=SQLite.markerq"), QStringLiteral("markerq"), QStringLiteral("markerq"), true},
        {QStringLiteral("MySQL.L1:=SQLite.L2"), QStringLiteral("L1"), QStringLiteral("L2")},
        {QStringLiteral("MySQL.baseq(L):=SQLite.L1"), QStringLiteral("baseq"), QStringLiteral("L1")},
    };
    return rules;
}

// Table names are plain Latin-1, while the titles are stored encoded and go through UnicodeToStr.
QList<PairListItem> sqlitePairs(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist ORDER BY Id"));
    ds.Open();
    QList<PairListItem> pairs;
    for (ds.First(); !ds.Eof(); ds.Next())
        pairs.append({QString::fromLatin1(ds.FieldByName(QStringLiteral("tableq")).AsBytes()),
                      UnicodeToStr(ds.FieldByName(QStringLiteral("texts")).AsBytes())});
    return pairs;
}

// The table name becomes part of the statement, so it passes through SLIdentifier::quoted.
int sqliteRecordCount(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT Count(ID) as CNT FROM ") + SLIdentifier::quoted(table));
    ds.Open();
    return int(ds.FieldByName(QStringLiteral("CNT")).AsIntegerOr(0));
}

// Gives the same items as sqlitePairs; a null column arrives here as empty text.
QList<PairListItem> serverPairs(TMySQLConnection& server)
{
    const MySQLResult r = server.Query(QStringLiteral("SELECT * FROM lnglist ORDER BY Id"));
    QList<PairListItem> pairs;
    for (int i = 0; i < r.rows.size(); ++i)
        pairs.append({QString::fromLatin1(r.value(i, QStringLiteral("tableq"))),
                      UnicodeToStr(r.value(i, QStringLiteral("texts")))});
    return pairs;
}

// An answer without rows or one that is not a number counts as 0.
int serverRecordCount(TMySQLConnection& server, const QString& table)
{
    const MySQLResult r =
        server.Query(QStringLiteral("SELECT Count(ID) as CNT FROM ") + TMySQLConnection::quoted(table));
    return r.rows.isEmpty() ? 0 : r.value(0, QStringLiteral("CNT")).toInt();
}

// For the rule L2 := L2 matched by ID, a local row with ID 12 and L2 "Hund" sets L2 to "Hund"
// where the server's ID is 12. Matched by L1, one local row can change several server rows with
// that text. Server rows without a local partner stay as they are.
int mergeFromSQLite(TSLDatabase& source, const QString& sourceTable, TMySQLConnection& server,
                    const QString& targetTable, MergeIndex index, const MergeRule& rule,
                    const std::function<void(int)>& progress)
{
    TSLDataSet ds(&source);
    ds.setSQL(QStringLiteral("SELECT ID,L1,L2,basew,baseq, markerq FROM ") + SLIdentifier::quoted(sourceTable) +
              (index == MergeIndex::Id ? QStringLiteral(" ORDER BY ID") : QStringLiteral(" ORDER BY L1")));
    ds.Open();

    // The rule's columns come from the fixed table above, never from outside text.
    const QString update = QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?")
                               .arg(TMySQLConnection::quoted(targetTable), rule.target,
                                    index == MergeIndex::Id ? QStringLiteral("ID") : QStringLiteral("L1"));
    // Starts after the source is open and the names are checked, so a failure there needs no
    // rollback.
    server.StartTransaction();
    int done = 0;
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const TSLField field = ds.FieldByName(rule.source);
            // Null is tested first, so a missing value is sent as null and not as 0 or empty text.
            const SLValue value = field.IsNull() ? SLValue()
                                  : rule.numeric ? SLValue(field.AsIntegerOr(0))
                                                 : SLValue(field.AsBytes());
            // The key is bound in the type of its column: a number for ID, the stored bytes for
            // L1.
            const SLValue key = index == MergeIndex::Id ? SLValue(ds.FieldByName(QStringLiteral("ID")).AsIntegerOr(0))
                                                        : SLValue(ds.FieldByName(QStringLiteral("L1")).AsBytes());
            server.ExecSQL(update, {value, key});
            // Counts local rows sent, including those that matched nothing on the server.
            ++done;
            if (progress)
                progress(done);
        }
        server.Commit();
    } catch (...) {
        // An exception from reading, updating or progress undoes the updates already sent, then
        // goes on to the caller.
        server.Rollback();
        throw;
    }
    return done;
}
