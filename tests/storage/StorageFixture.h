#pragma once

#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A new, empty database file per test, opened like the main connection.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TSLDatabase>();
        db->DBName = path();
        db->Open();
    }

    QString path() const { return dir.filePath(QStringLiteral("test.db")); }

    void reopen()
    {
        db->Close();
        db->Open();
    }

    // Runs a query and returns the data set, open on its first row.
    std::unique_ptr<TSLDataSet> query(const QString& sql, const SLParams& params = {})
    {
        auto ds = std::make_unique<TSLDataSet>(db.get());
        ds->setSQL(sql, params);
        ds->Open();
        return ds;
    }

    void exec(const QString& sql, const SLParams& params = {})
    {
        db->ExecSQL(sql, params);
        db->Commit();
    }

    QTemporaryDir dir;
    std::unique_ptr<TSLDatabase> db;
};
