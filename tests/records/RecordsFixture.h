/*
 * Gives each records test a temporary installation, a database with one pair and the grid, editor
 * and counter reset wired to it. A test calls openPair first, since the objects held by pointer do
 * not exist before that. It then adds rows with the helpers, queues replies in answers, runs the
 * logic and reads the outcome back through stored, number or gridIds. The helpers commit after
 * each write and read with a query of their own, so they look at the table and not at the grid.
 */
#pragma once

#include "core/ActivePair.h"
#include "core/RunState.h"
#include "core/Selection.h"
#include "core/Settings.h"
#include "records/CounterReset.h"
#include "records/OverviewGrid.h"
#include "records/RecordEditor.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/TrainerTables.h"
#include "support/TempInstall.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A fresh database with one pair "tst" whose sides store texts by the given
// flags, and the records logic over it. Questions are answered from `answers`
// (true = Yes) and every question and notice is kept for the assertions.
class RecordsFixture : public ::testing::Test {
protected:
    void openPair(bool l1Unicode = true, bool l2Unicode = true)
    {
        ASSERT_TRUE(install.valid());
        db.DBName = install.dbPath();
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("tst"), l1Unicode, l2Unicode));
        // ifnull covers an empty lnglist, where max(Id) is NULL and the first Id becomes 1.
        db.ExecSQL(QStringLiteral("INSERT INTO lnglist (Id, tableq, texts, L1des, L2des, L1ML, L2ML, L1Keyboard, "
                                  "L2Keyboard) VALUES ((SELECT ifnull(max(Id),0)+1 FROM lnglist), 'tst', 'Test', ?, "
                                  "?, ?, ?, 1029, 1031)"),
                   {StrToUnicode(QStringLiteral("Čeština")), StrToUnicode(QStringLiteral("Deutsch")), l1Unicode ? 1 : 0,
                    l2Unicode ? 1 : 0});
        db.Commit();
        settings = std::make_unique<Settings>(db);
        settings->load();
        // Loaded only after the insert above, because the pair is looked up by its table name.
        pair = loadActivePair(db, QStringLiteral("tst"));
        RecordsDialogs dialogs;
        // Replies are used up in order, and an empty list means Yes: with {false}, the first
        // question gets No and the next one Yes. A test that needs a No must queue it before the
        // call that asks.
        dialogs.ask = [this](const QString& q) {
            questions << q;
            return answers.isEmpty() ? true : answers.takeFirst();
        };
        // Notices and warnings share one list, so a test sees their text and order but not which
        // kind they were.
        dialogs.inform = [this](const QString& m) { notices << m; };
        dialogs.warn = [this](const QString& m) { notices << m; };
        grid = std::make_unique<OverviewGrid>(db, *settings, run, pair, dialogs);
        // The editor takes the grid by dereferencing it, so the grid has to be made first.
        editor = std::make_unique<RecordEditor>(db, *settings, pair, *grid, dialogs);
        reset = std::make_unique<CounterReset>(db, *settings, pair, ResetPassword::installationDefault(), dialogs);
    }

    // Id, L1, L2, Lesson, Typeq, stored as given (already encoded).
    void addRecord(int id, const QByteArray& l1, const QByteArray& l2, int lesson = 1, int typeq = 1)
    {
        db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq) VALUES (?, ?, ?, ?, ?)"),
                   {id, l1, l2, lesson, typeq});
        db.Commit();
    }
    void setColumn(int id, const QString& column, const SLValue& value)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; value and id
        // are bound.
        db.ExecSQL(QStringLiteral("UPDATE tst SET %1=? WHERE Id=?").arg(column), {value, id});
        db.Commit();
    }
    QByteArray stored(int id, const QString& column)
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT %1 FROM tst WHERE Id=?").arg(column), {id});
        ds.Open();
        // The marker keeps a missing row apart from an empty value.
        return ds.Eof() ? QByteArray("<no row>") : ds.Field(0).AsBytes();
    }
    qint64 number(const QString& sql, const SLParams& params = {})
    {
        TSLDataSet ds(&db);
        ds.setSQL(sql, params);
        ds.Open();
        // -1 stands for a missing row as well as for a value that gives no integer, so use it for
        // counts and sums that cannot be negative themselves.
        return ds.Eof() ? -1 : ds.Field(0).AsIntegerOr(-1);
    }
    // A schedule row and a history row of the record, as a verdict leaves them.
    void addReviewRows(int id)
    {
        // Comes before the inserts, which need both tables to exist.
        TrainerTables::ensure(db);
        db.ExecSQL(QStringLiteral("INSERT INTO tesmoli_schedule (pair_table, record_id, user, direction, stability, "
                                  "difficulty, due, last_review, first_review, reps, lapses) "
                                  "VALUES ('tst', ?, 0, 0, 3.2, 5.3, 1000, 900, 900, 1, 0)"),
                   {id});
        db.ExecSQL(QStringLiteral("INSERT INTO tesmoli_history (answered_at, pair_table, record_id, user, direction, "
                                  "test_type, verdict, answer_ms) VALUES (900, 'tst', ?, 0, 0, 1, 3, 1200)"),
                   {id});
        db.Commit();
    }
    qint64 reviewRows(int id)
    {
        // Adds up both tables, so one call of addReviewRows makes this 2. The rows are found by
        // record_id alone, whatever their pair.
        return number(QStringLiteral("SELECT count(*) FROM tesmoli_schedule WHERE record_id=?"), {id}) +
               number(QStringLiteral("SELECT count(*) FROM tesmoli_history WHERE record_id=?"), {id});
    }
    // Every lesson and topic, no counter filter and no limit.
    void selectEveryRecord()
    {
        // The guard lives to the end of the function and so spans the whole change of settings.
        Settings::LoadingGuard quiet(*settings);
        chooseEveryRecord(*settings);
    }
    QList<int> gridIds() const
    {
        QList<int> ids;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            ids << grid->model()->idAt(r);
        return ids;
    }

    // Members are destroyed in reverse order: reset, editor and grid go before the settings and
    // the database they were built on, and the installation directory goes last. Keep this order
    // when adding members.
    TempInstall install;
    TSLDatabase db;
    std::unique_ptr<Settings> settings;
    RunState run;
    ActivePair pair;
    std::unique_ptr<OverviewGrid> grid;
    std::unique_ptr<RecordEditor> editor;
    std::unique_ptr<CounterReset> reset;
    QList<bool> answers;
    QStringList questions;
    QStringList notices;
};
