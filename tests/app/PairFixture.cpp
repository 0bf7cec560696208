/*
 * Prepares and inspects a test's database with plain SQL. The addPair that takes a path opens a
 * connection, hands it to the one taking a TSLDatabase and closes it again; the other helpers
 * likewise open, work and close within the call, so no connection outlasts them. Writers commit
 * before closing, and readers return raw field bytes.
 */
#include "PairFixture.h"

#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

void addPair(TSLDatabase& db, const TestPair& p)
{
    // The column list stays open here: the 14 width columns are appended below, and params must
    // grow in the same order, as values are bound by position.
    QString sql =
        QStringLiteral("INSERT INTO lnglist (Id, tableq, texts, audioprf1, audioprf2, L1des, L2des, "
                       "L1short, L2short, L1menudsc, L2menudsc, L1ML, L2ML, readonly, L1Keyboard, L2Keyboard");
    SLParams params{p.id,
                    p.table.toLatin1(),
                    StrToUnicode(p.name),
                    (p.table + QStringLiteral("a")).toLatin1(),
                    (p.table + QStringLiteral("b")).toLatin1(),
                    StrToUnicode(QStringLiteral("Čeština")),
                    StrToUnicode(QStringLiteral("Angličtina")),
                    p.l1Short.toLatin1(),
                    p.l2Short.toLatin1(),
                    StrToUnicode(p.l1MenuCaption),
                    StrToUnicode(p.l2MenuCaption),
                    1,
                    1,
                    p.readOnly ? 1 : 0,
                    p.l1Keyboard,
                    p.l2Keyboard};
    for (int n = 0; n < 14; ++n) {
        sql += QStringLiteral(", FColw%1").arg(n);
        params << p.widths[size_t(n)];
    }
    // One placeholder is written here and the loop adds the rest: 16 fixed values and 14 widths
    // make 30 parameters, so 29 more.
    sql += QStringLiteral(") VALUES (?");
    for (int i = 1; i < params.size(); ++i)
        sql += QStringLiteral(", ?");
    sql += QStringLiteral(")");
    db.ExecSQL(sql, params);
    // clearPairs empties only lnglist, so a table of this name can still exist; dropping it
    // ensures that only the records inserted below are in it.
    db.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + SLIdentifier::quoted(p.table));
    db.ExecSQL(PairStatements::createPairTable(p.table, true, true));
    for (int lesson = 1; lesson <= p.lessons; ++lesson)
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Id, L1, L2, Lesson, Typeq) VALUES (?, ?, ?, ?, 1)")
                       .arg(SLIdentifier::quoted(p.table)),
                   {lesson, "a", "b", lesson});
    db.Commit();
}

void clearPairs(const QString& dbPath)
{
    execOn(dbPath, QStringLiteral("DELETE FROM lnglist"));
}

void addPair(const QString& dbPath, const TestPair& pair)
{
    TSLDatabase db;
    db.DBName = dbPath;
    db.Open();
    addPair(db, pair);
    db.Close();
}

void execOn(const QString& dbPath, const QString& sql)
{
    TSLDatabase db;
    db.DBName = dbPath;
    db.Open();
    db.ExecSQL(sql);
    db.Commit();
    db.Close();
}

QByteArray queryOn(const QString& dbPath, const QString& sql)
{
    TSLDatabase db;
    db.DBName = dbPath;
    db.Open();
    QByteArray value;
    {
        // The inner block destroys the dataset before the connection it reads from is closed.
        TSLDataSet ds(&db);
        ds.setSQL(sql);
        ds.Open();
        // Without a row the result stays empty, which toInt() and toLongLong() turn into 0.
        if (!ds.Eof())
            value = ds.Field(0).AsBytes();
    }
    db.Close();
    return value;
}

QByteArray langRowBytes(const QString& dbPath)
{
    TSLDatabase db;
    db.DBName = dbPath;
    db.Open();
    QByteArray all;
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT * FROM lang"));
        ds.Open();
        for (; !ds.Eof(); ds.Next())
            for (int c = 0; c < ds.FieldCount(); ++c)
                all += ds.FieldDefs()[size_t(c)].name.toUtf8() + '=' + ds.Field(c).AsBytes() + '|';
    }
    db.Close();
    return all;
}
