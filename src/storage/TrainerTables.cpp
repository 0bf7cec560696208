/*
 * Creates the trainer's tables with their indexes, and deletes the rows that belong to a pair or
 * to one record. present() gates the rest: ensure() runs the kCreate statements only when it
 * answers false, and the two forget functions return at once in that case. No function here
 * commits.
 */
#include "TrainerTables.h"

#include "SLDB.h"
#include "SLDataSet.h"

namespace {

// user and direction are coded as the settings row codes them (whoq, directionq);
// times are seconds since 1970 (UTC), answer times milliseconds; verdict is the
// grade 1 again, 2 hard, 3 good, 4 easy; test_type is 1 written, 0 spoken (wrotedq).
const char* const kCreate[] = {
    "CREATE TABLE IF NOT EXISTS tesmoli_prefs (name varchar(40) NOT NULL PRIMARY KEY, value integer NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tesmoli_schedule (pair_table varchar(64) NOT NULL, record_id integer NOT NULL, "
    "user integer NOT NULL, direction integer NOT NULL, stability double NOT NULL, difficulty double NOT NULL, "
    "due integer NOT NULL, last_review integer NOT NULL, reps integer NOT NULL, lapses integer NOT NULL, "
    "first_review integer NOT NULL, PRIMARY KEY (pair_table, user, direction, record_id))",
    "CREATE INDEX IF NOT EXISTS tesmoli_schedule_due ON tesmoli_schedule (pair_table, user, direction, due)",
    "CREATE INDEX IF NOT EXISTS tesmoli_schedule_first ON tesmoli_schedule (pair_table, user, direction, "
    "first_review)",
    "CREATE TABLE IF NOT EXISTS tesmoli_history (Id integer PRIMARY KEY, answered_at integer NOT NULL, "
    "pair_table varchar(64) NOT NULL, record_id integer NOT NULL, user integer NOT NULL, direction integer NOT NULL, "
    "test_type integer NOT NULL, verdict integer NOT NULL, answer_ms integer NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tesmoli_history_time ON tesmoli_history (pair_table, user, direction, answered_at)",
    "CREATE INDEX IF NOT EXISTS tesmoli_history_record ON tesmoli_history (pair_table, record_id)",
};

} // namespace

namespace TrainerTables {

bool present(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    // Table names are unique within the main schema, so a count of 3 means the full set; one or
    // two tables count as absent.
    ds.setSQL(QStringLiteral("SELECT count(*) AS CNT FROM main.sqlite_master WHERE type='table' AND name IN "
                             "('tesmoli_prefs', 'tesmoli_schedule', 'tesmoli_history')"));
    ds.Open();
    return ds.Field(0).AsIntegerOr(0) == 3;
}

bool ensure(TSLDatabase& db)
{
    // Asked before ReadOnly(), so a read-only database that already has the tables still gives
    // true.
    if (present(db))
        return true;
    if (db.ReadOnly())
        return false;
    // IF NOT EXISTS lets the list run over a partly present set and leave the existing tables as
    // they are. Each table comes before its indexes in the list, because an index cannot be
    // created without its table.
    for (const char* statement : kCreate)
        db.ExecSQL(QString::fromLatin1(statement));
    return true;
}

void forgetPair(TSLDatabase& db, const QString& table)
{
    // In SQLite a DELETE that names a missing table is an error, so a database without the
    // trainer's tables has to leave here.
    if (!present(db))
        return;
    db.ExecSQL(QStringLiteral("DELETE FROM tesmoli_schedule WHERE pair_table=?"), {table.toLatin1()});
    db.ExecSQL(QStringLiteral("DELETE FROM tesmoli_history WHERE pair_table=?"), {table.toLatin1()});
}

void forgetRecord(TSLDatabase& db, const QString& table, int recordId)
{
    if (!present(db))
        return;
    // Neither user nor direction is in the condition, so the record's rows go for all of them.
    db.ExecSQL(QStringLiteral("DELETE FROM tesmoli_schedule WHERE pair_table=? AND record_id=?"),
               {table.toLatin1(), recordId});
    db.ExecSQL(QStringLiteral("DELETE FROM tesmoli_history WHERE pair_table=? AND record_id=?"),
               {table.toLatin1(), recordId});
}

} // namespace TrainerTables
