#pragma once

#include <QString>

class TSLDatabase;

// The trainer's own tables beside the pair tables, made by the program on first
// use (a learner's database from before them lacks them, and an installed
// database is never replaced):
//   tesmoli_prefs     the drill choices kept outside the settings row (name, value)
//   tesmoli_schedule  the review schedule per pair table, record, user and direction
//   tesmoli_history   one row per verdict
// Pair tables, packages and the settings row keep their layout.
namespace TrainerTables {

// Whether all three tables are there.
bool present(TSLDatabase& db);
// present(), after making the missing tables where the database can be written;
// false only for a database that can only be read and lacks them. The tables
// join the caller's write, and are kept when the caller commits it.
bool ensure(TSLDatabase& db);

// The schedule and history rows of a pair or of one of its records; the caller
// commits, in the transaction that removes the pair or the record itself.
void forgetPair(TSLDatabase& db, const QString& table);
void forgetRecord(TSLDatabase& db, const QString& table, int recordId);

} // namespace TrainerTables
