/*
 * Names the work table of an attach and clears such tables when an attach did not finish. Both
 * functions rely on the same prefix and on lnglist: a table named there is a real pair and must
 * not be dropped.
 */
#include "AttachLeftovers.h"

#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

#include <QSet>

namespace {

const QString kPrefix = QStringLiteral("_attaching_");
constexpr int kLongestName = 64; // as SLIdentifier takes them

// SQLite's table names ignore case, and so does the comparison with lnglist.
bool listed(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT Id FROM lnglist WHERE lower(tableq)=lower(?)"), {ToCodePage(table)});
    ds.Open();
    return ds.RecordCount() > 0;
}

// Compares the column names as lower-case sets, so their order and case do not matter, but one
// missing or extra column makes the table no pair.
bool pairShaped(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("PRAGMA table_info(") + SLIdentifier::quoted(table) + QLatin1Char(')'));
    ds.Open();
    QSet<QString> columns;
    for (const TSLField name = ds.FieldByName(QStringLiteral("name")); !ds.Eof(); ds.Next())
        columns.insert(name.AsString().toLower());
    QSet<QString> expected;
    for (const QString& c : PairStatements::pairColumns())
        expected.insert(c.toLower());
    return columns == expected;
}

} // namespace

namespace AttachLeftovers {

QString workTable(TSLDatabase& db, const QString& table)
{
    // The prefix takes 11 of the 64 characters, so a 60-character table name keeps its first 53.
    const QString work = (kPrefix + table).left(kLongestName);
    if (listed(db, work))
        throw TSLError(QStringLiteral("The pair cannot be attached: ") + work);
    return work;
}

QStringList removeLeftovers(TSLDatabase& db)
{
    QStringList names;
    {
        // The names are collected and the data set closed before any drop, because SQLite refuses
        // DROP TABLE while a SELECT is still being read on the connection.
        TSLDataSet tables(&db);
        tables.setSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        tables.Open();
        for (const TSLField name = tables.FieldByName(QStringLiteral("name")); !tables.Eof(); tables.Next())
            names << name.AsString();
    }
    QStringList dropped;
    for (const QString& name : std::as_const(names)) {
        // All four tests must pass before a drop. isValid comes before the calls that put the name
        // into SQL text.
        if (!name.startsWith(kPrefix) || !SLIdentifier::isValid(name) || listed(db, name) || !pairShaped(db, name))
            continue;
        db.ExecSQL(QStringLiteral("DROP TABLE ") + SLIdentifier::quoted(name));
        db.Commit();
        dropped << name;
    }
    return dropped;
}

} // namespace AttachLeftovers
