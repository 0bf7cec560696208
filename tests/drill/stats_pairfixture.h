#pragma once

#include "core/Settings.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/TempInstall.h"

#include <array>

// A fresh installed database with one empty vocabulary table "tst" and the
// settings row loaded; records are added with the counters that matter here.
struct PairFixture {
    TempInstall install;
    TSLDatabase db;
    Settings settings{db};
    QString table = QStringLiteral("tst");
    int nextId = 1;

    PairFixture()
    {
        db.DBName = install.dbPath();
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(table, true, true));
        db.Commit();
        settings.load();
    }

    // Right counters in the order GoodAnsWA, GoodAnsWAF, GoodAnsQS, GoodAnsQSF.
    int add(int lesson, int typeq, std::array<int, 4> right = {0, 0, 0, 0})
    {
        const int id = nextId++;
        db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq, GoodAnsWA, GoodAnsWAF, GoodAnsQS, "
                                  "GoodAnsQSF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, QStringLiteral("l1 %1").arg(id).toLatin1(), QStringLiteral("l2 %1").arg(id).toLatin1(), lesson,
                    typeq, right[0], right[1], right[2], right[3]});
        db.Commit();
        return id;
    }

    void setCounter(int id, const QString& column, int value)
    {
        db.ExecSQL(QStringLiteral("UPDATE tst SET %1=? WHERE Id=?").arg(column), {value, id});
        db.Commit();
    }

    int count(const QString& sql)
    {
        TSLDataSet ds(&db);
        ds.setSQL(sql);
        ds.Open();
        return int(ds.FieldByName(QStringLiteral("CNT")).AsIntegerOr(-1));
    }
};
