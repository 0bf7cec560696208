/*
 * Builds a database of generated word pairs once per record count and hands back its path on later
 * calls. A new one starts as a copy of the built database under a temporary name, gets an extra
 * pair table, a row in lnglist that registers it and the requested records, and is renamed when
 * finished. The record count alone decides the file name, the table name and the random seed.
 */
#include "GeneratedPair.h"

#include "storage/CharRef.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

QString generatedPairTable(int records)
{
    return QStringLiteral("gen%1").arg(records);
}

QString generatedPairDatabase(int records)
{
    const QString dir = QStringLiteral(TESMOLI_BENCH_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/pair%1.db").arg(records);
    // An existing file is taken as complete without looking inside, so changing the generated
    // content needs the old files deleted by hand.
    if (QFile::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a leftover from an interrupted run has to go first.
    QFile::remove(part);
    QFile::copy(QStringLiteral(TESMOLI_BUILD_DB), part);
    // The copy takes over the source's permissions, which may be read-only, and the inserts need
    // write access.
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
    {
        TSLDatabase db;
        db.DBName = part;
        db.Open();
        const QString table = generatedPairTable(records);
        db.ExecSQL(PairStatements::createPairTable(table, true, true));
        db.ExecSQL(QStringLiteral("INSERT INTO lnglist (Id, tableq, texts, audioprf1, audioprf2, L1ML, L2ML) "
                                  "VALUES ((SELECT coalesce(max(Id), 0)+1 FROM lnglist), ?, ?, ?, ?, 1, 1)"),
                   {table.toLatin1(), StrToUnicode(QStringLiteral("Generated %1").arg(records)),
                    (table + "a").toLatin1(), (table + "b").toLatin1()});
        // Deterministic content: the same file on every machine.
        QRandomGenerator rng(records);
        const QString insert =
            QStringLiteral(
                "INSERT INTO %1 (Id, L1, L2, Lesson, Typeq, GoodAnsWA, BadAnsWA, GoodAnsWAF, BadAnsWAF, GoodAnsQS, "
                "BadAnsQS, GoodAnsQSF, BadAnsQSF, markerq, wordtyp, baseq, q1, basew) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table);
        for (int id = 1; id <= records; ++id) {
            const QString l1 = QStringLiteral("slovo číslo %1 – význam").arg(id);
            const QString l2 = QStringLiteral("word number %1 meaning").arg(id);
            auto counter = [&rng] { return int(rng.bounded(8)); };
            // Lessons hold 50 records and wrap after 120: id 50 gives 1, id 51 gives 2, id 6000
            // gives 120 and id 6001 gives 1 again. The braces evaluate left to right, so the
            // random draws keep a fixed order; adding or moving one changes the values after it.
            db.ExecSQL(insert, {id, StrToUnicode(l1), StrToUnicode(l2), 1 + (id - 1) / 50 % 120, int(rng.bounded(5)),
                                counter(), counter(), counter(), counter(), counter(), counter(), counter(), counter(),
                                int(rng.bounded(2)), 1 + int(rng.bounded(2)),
                                StrToUnicode(QStringLiteral("poznámka %1").arg(id)), "n",
                                StrToUnicode(QStringLiteral("note %1").arg(id))});
        }
        db.Commit();
        db.Close();
    }
    // The final name appears only after the connection is closed, so a run broken off earlier
    // leaves just the .part file.
    QFile::rename(part, path);
    return path;
}
