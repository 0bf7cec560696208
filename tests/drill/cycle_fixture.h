/*
 * Builds a fresh database with one pair row, stacks the settings, the preferences and a test cycle
 * on it, and lets a test drive questions and verdicts without a window. The order in SetUp
 * matters, since each object is constructed from the ones made before it. Tests add records
 * through the helpers, step the cycle, learn from run which record is being asked, and read
 * counters back with SQL, so they check what reached the tables.
 */
#pragma once

// A throw-away installation with one small pair "tst" (both sides encoded) and the
// drill objects over it, as the main window owns them, on a clock of the test's own.

#include "core/ActivePair.h"
#include "core/DrillPrefs.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "drill/TestCycle.h"
#include "drill/TestSettings.h"
#include "storage/CharRef.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/TempInstall.h"

#include <gtest/gtest.h>
#include <memory>

class DrillFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure leaves SetUp at once, and GoogleTest then skips the test body, which
        // would otherwise use null pointers.
        ASSERT_TRUE(install.valid());
        db.DBName = install.dbPath();
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("tst"), true, true));
        db.ExecSQL(QStringLiteral("INSERT INTO lnglist (Id, tableq, texts, audioprf1, audioprf2, L1ML, L2ML) "
                                  "VALUES ((SELECT coalesce(max(Id),0)+1 FROM lnglist), ?, ?, ?, ?, 1, 1)"),
                   {"tst", "Test", "ta", "tb"});
        db.Commit();
        settings = std::make_unique<Settings>(db);
        settings->load();
        pair = loadActivePair(db, QStringLiteral("tst"));
        prefs = std::make_unique<DrillPrefs>(db, *settings);
        testSettings = std::make_unique<TestSettings>(*settings);
        testSettings->setDrillPrefs(prefs.get());
        cycle = std::make_unique<TestCycle>(db, *testSettings, pair, run);
        cycle->setLabelLookup([](const QString& name) { return QStringLiteral("<%1>").arg(name); });
        // The lambda reads now at each call, so a test moves time by assigning to that member.
        cycle->setClock([this] { return now; });
    }

    // Records 1..count, lesson 1, topic words, "q<id>" asked and "a<id>" expected.
    void addRecords(int count, int lesson = 1, int typeq = 1)
    {
        // addRecord moves nextId_ on, so a second call continues the numbering: two calls for two
        // records each give 1, 2 and then 3, 4.
        for (int i = 0; i < count; ++i)
            addRecord(nextId_, QStringLiteral("q%1").arg(nextId_), QStringLiteral("a%1").arg(nextId_), lesson, typeq);
    }

    void addRecord(int id, const QString& l1, const QString& l2, int lesson = 1, int typeq = 1)
    {
        db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq) VALUES (?, ?, ?, ?, ?)"),
                   {id, StrToUnicode(l1), StrToUnicode(l2), lesson, typeq});
        db.Commit();
        nextId_ = id + 1;
    }

    // The column name is pasted into the text because an SQL parameter cannot stand for an
    // identifier. A missing row gives -1, so an expected 0 proves that a stored zero was read.
    qint64 value(const QString& column, int id)
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT %1 FROM tst WHERE Id=?").arg(column), {id});
        ds.Open();
        return ds.Eof() ? -1 : ds.Field(0).AsIntegerOr(-1);
    }

    // The first column of the first row, -1 without one.
    qint64 scalar(const QString& sql)
    {
        TSLDataSet ds(&db);
        ds.setSQL(sql);
        ds.Open();
        return ds.Eof() ? -1 : ds.Field(0).AsIntegerOr(-1);
    }

    qint64 langValue(const QString& column)
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT %1 FROM lang").arg(column));
        ds.Open();
        return ds.Field(0).AsIntegerOr(-1);
    }

    // Sets a counter without a verdict, so a test can start right below or at a threshold.
    void setCounter(const QString& column, int id, int v)
    {
        db.ExecSQL(QStringLiteral("UPDATE tst SET %1=? WHERE Id=?").arg(column), {v, id});
        db.Commit();
    }

    // The IDs the drill shows for count questions stepped by hand.
    QList<int> stepIds(int count)
    {
        QList<int> ids;
        for (int i = 0; i < count; ++i) {
            cycle->next();
            ids << run.currentRecordId();
            cycle->showAnswer();
        }
        return ids;
    }

    // Members are destroyed from the bottom up: the cycle goes first, then the settings objects,
    // and db before install.
    TempInstall install;
    TSLDatabase db;
    std::unique_ptr<Settings> settings;
    ActivePair pair;
    RunState run;
    std::unique_ptr<DrillPrefs> prefs;
    std::unique_ptr<TestSettings> testSettings;
    std::unique_ptr<TestCycle> cycle;
    QDateTime now{QDate(2024, 4, 1), QTime(9, 0)};

private:
    int nextId_ = 1;
};
