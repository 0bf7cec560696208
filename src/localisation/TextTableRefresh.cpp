/*
 * Compares each text table listed by the new build with the installed copy and replaces those that
 * differ, over one connection with the new database attached. Small queries list the tables, test
 * whether one exists and compare its rows; refreshTextTables acts on their answers and then widens
 * the set of offered languages. The writes share one transaction, which is committed only when
 * something changed.
 */
#include "TextTableRefresh.h"

#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"
#include "storage/SLTransaction.h"

#include <QFileInfo>

namespace {

// Collects the names and closes the dataset before returning, so this query is not still reading
// while the caller rewrites tables.
QStringList builtTextTables(TSLDatabase& db)
{
    QStringList tables;
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT res_table FROM built.reslist ORDER BY langstat"));
    ds.Open();
    for (; !ds.Eof(); ds.Next()) {
        const QString t = QString::fromUtf8(ds.FieldByName(QStringLiteral("res_table")).AsBytes());
        // Only names of the text tables' form may become part of a statement.
        if (t.startsWith(QLatin1String("res_")) && SLIdentifier::isValid(t))
            tables << t;
    }
    ds.Close();
    return tables;
}

// The statement must name its result column CNT. The fallback of -1 cannot be mistaken for a real
// count.
int count(TSLDatabase& db, const QString& sql)
{
    TSLDataSet ds(&db);
    ds.setSQL(sql);
    ds.Open();
    const int n = int(ds.FieldByName(QStringLiteral("CNT")).AsIntegerOr(-1));
    ds.Close();
    return n;
}

// Asks the schema of main only, so a table of the same name in the attached database does not
// count as installed.
bool tableExists(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT count(*) AS CNT FROM main.sqlite_master WHERE type='table' AND name=?"),
              {table.toLatin1()});
    ds.Open();
    const bool exists = ds.FieldByName(QStringLiteral("CNT")).AsIntegerOr(0) > 0;
    ds.Close();
    return exists;
}

// EXCEPT finds built rows that main lacks, and the equal counts rule out additional rows in main.
// With 3 rows on each side and one L2 changed, the counts agree but EXCEPT returns 1 row, so the
// tables differ.
bool sameRows(TSLDatabase& db, const QString& quoted)
{
    const QString cols = QStringLiteral("Id, L1, L2, Lesson");
    const QString a = QStringLiteral("built.") + quoted, b = QStringLiteral("main.") + quoted;
    return count(db, QStringLiteral("SELECT count(*) AS CNT FROM %1").arg(a)) ==
               count(db, QStringLiteral("SELECT count(*) AS CNT FROM %1").arg(b)) &&
           count(db, QStringLiteral("SELECT count(*) AS CNT FROM (SELECT %1 FROM %2 EXCEPT SELECT %1 FROM %3)")
                         .arg(cols, a, b)) == 0;
}

} // namespace

int refreshTextTables(const QString& builtDatabase, const QString& installedDatabase)
{
    // Attaching a missing file would create an empty database there.
    if (!QFileInfo(builtDatabase).isFile())
        throw TSLError(QStringLiteral("No database at ") + builtDatabase);
    TSLDatabase db;
    db.DBName = installedDatabase;
    db.Open();
    // From here on the schema name tells the files apart: main is the installed database, built
    // the new one.
    db.ExecSQL(QStringLiteral("ATTACH DATABASE ? AS built"), {builtDatabase.toUtf8()}, false);
    int rewritten = 0;
    {
        SLTransaction transaction(db);
        for (const QString& table : builtTextTables(db)) {
            const QString quoted = SLIdentifier::quoted(table);
            const bool exists = tableExists(db, table);
            // Existence is tested first because comparing with a missing table would fail.
            if (exists && sameRows(db, quoted))
                continue;
            // An installed table is emptied rather than dropped, so its definition stays.
            if (exists)
                db.ExecSQL(QStringLiteral("DELETE FROM main.%1").arg(quoted));
            else
                db.ExecSQL(PairStatements::createPairTable(table, true, true));
            db.ExecSQL(
                QStringLiteral("INSERT INTO main.%1 (Id, L1, L2, Lesson) SELECT Id, L1, L2, Lesson FROM built.%1")
                    .arg(quoted));
            ++rewritten;
        }
        // A language the build offers is offered by the installation too; one the
        // installation offers stays offered.
        const QString newlyOffered =
            QStringLiteral("SELECT m.langstat FROM main.reslist m JOIN built.reslist b ON b.langstat=m.langstat "
                           "WHERE b.hide_m=0 AND m.hide_m<>0");
        // A language with hide_m 0 in the build and 1 in the installation is counted; the reverse
        // case is not. This change alone is enough to commit, but it does not add to the returned
        // number of tables.
        const int offerings = count(db, QStringLiteral("SELECT count(*) AS CNT FROM (%1)").arg(newlyOffered));
        if (offerings > 0)
            db.ExecSQL(QStringLiteral("UPDATE main.reslist SET hide_m=0 WHERE langstat IN (%1)").arg(newlyOffered));
        // All tables or none: a half-refreshed installation would mix two programs' texts.
        if (rewritten > 0 || offerings > 0)
            transaction.commit();
    }
    db.Close();
    return rewritten;
}
