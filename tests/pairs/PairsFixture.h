/*
 * Gives each pair test an opened database of its own and short helpers to read it back. The
 * helpers query through the same connection the test writes with, so they also see changes not yet
 * committed. They read only the first field of the first row.
 */
#pragma once

#include "pairs/PairDefinition.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/ExamplePair.h"
#include "support/TempInstall.h"

#include <QString>
#include <gtest/gtest.h>

// A fresh copy of the built database, opened, and the values of a pair "eng".
class PairsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.valid());
        db.DBName = install.dbPath();
        db.Open();
    }

    static PairDefinition english(const QString& table = QStringLiteral("eng")) { return examplePair(table); }

    qint64 scalar(const QString& sql, const SLParams& params = {})
    {
        TSLDataSet ds(&db);
        ds.setSQL(sql, params);
        ds.Open();
        // A query without rows gives -1, which keeps it apart from a count of 0.
        return ds.RecordCount() ? ds.Field(0).AsIntegerOr(-1) : -1;
    }
    QByteArray bytes(const QString& sql, const SLParams& params = {})
    {
        TSLDataSet ds(&db);
        ds.setSQL(sql, params);
        ds.Open();
        // The marker text tells a missing row from an empty value.
        return ds.RecordCount() ? ds.Field(0).AsBytes() : QByteArray("<no row>");
    }
    bool tableExists(const QString& name)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"),
                      {name.toLatin1()}) > 0;
    }
    // Declared type of a column of a table.
    QString columnType(const QString& table, const QString& column)
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name=?"),
                  {table.toLatin1(), column.toLatin1()});
        ds.Open();
        return ds.RecordCount() ? ds.Field(0).AsString() : QString();
    }

    // Declared before db, so the database object is destroyed first.
    TempInstall install;
    TSLDatabase db;
};
