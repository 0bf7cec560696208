// An installation made by an earlier build keeps its learner's data and takes the
// new build's texts.
#include "localisation/TextTableRefresh.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

qint64 scalar(const QString& path, const QString& sql)
{
    TSLDatabase db;
    db.DBName = path;
    db.Open();
    TSLDataSet ds(&db);
    ds.setSQL(sql);
    ds.Open();
    const qint64 v = ds.Field(0).AsIntegerOr(-1);
    ds.Close();
    return v;
}

void exec(const QString& path, const QString& sql)
{
    TSLDatabase db;
    db.DBName = path;
    db.Open();
    db.ExecSQL(sql);
    db.Commit();
}

} // namespace

TEST(TextTableRefresh, OldTextsAreReplacedAndTheLearnersDataStays)
{
    TempInstall install;
    const QString installed = install.dbPath();
    const QString built = TempInstall::builtDatabase();
    const qint64 rows = scalar(built, QStringLiteral("SELECT count(*) FROM res_en"));
    ASSERT_GT(rows, 100);

    // As an earlier build left it: rows missing, a text moved, a table gone; and the
    // learner's own choices.
    exec(installed, QStringLiteral("DELETE FROM res_en WHERE Id > 50"));
    exec(installed, QStringLiteral("UPDATE res_cs SET L2='old' WHERE Id=3"));
    exec(installed, QStringLiteral("DROP TABLE res_fi"));
    exec(installed, QStringLiteral("UPDATE lang SET whoq=1"));
    exec(installed, QStringLiteral("UPDATE reslist SET hide_m=0 WHERE res_table='res_ge'"));

    EXPECT_EQ(refreshTextTables(built, installed), 3);
    EXPECT_EQ(scalar(installed, QStringLiteral("SELECT count(*) FROM res_en")), rows);
    EXPECT_EQ(scalar(installed, QStringLiteral("SELECT count(*) FROM res_cs WHERE L2='old'")), 0);
    EXPECT_EQ(scalar(installed, QStringLiteral("SELECT count(*) FROM res_fi")),
              scalar(built, QStringLiteral("SELECT count(*) FROM res_fi")));
    EXPECT_EQ(scalar(installed, QStringLiteral("SELECT whoq FROM lang")), 1);
    EXPECT_EQ(scalar(installed, QStringLiteral("SELECT hide_m FROM reslist WHERE res_table='res_ge'")), 0);

    // A language the build offers becomes offered; one the installation offers stays.
    exec(installed, QStringLiteral("UPDATE reslist SET hide_m=1 WHERE res_table='res_en'"));
    exec(installed, QStringLiteral("UPDATE reslist SET hide_m=0 WHERE res_table='res_ro'"));
    EXPECT_EQ(refreshTextTables(built, installed), 0);
    EXPECT_EQ(scalar(installed, QStringLiteral("SELECT hide_m FROM reslist WHERE res_table='res_en'")), 0);
    EXPECT_EQ(scalar(installed, QStringLiteral("SELECT hide_m FROM reslist WHERE res_table='res_ro'")), 0);

    // Equal tables are not written again.
    EXPECT_EQ(refreshTextTables(built, installed), 0);
}

TEST(TextTableRefresh, AnUnreadableBuiltDatabaseChangesNothing)
{
    TempInstall install;
    const QString missing = install.dataDir() + QStringLiteral("/no-such.db");
    const qint64 before = scalar(install.dbPath(), QStringLiteral("SELECT count(*) FROM res_en"));
    EXPECT_ANY_THROW(refreshTextTables(missing, install.dbPath()));
    EXPECT_EQ(scalar(install.dbPath(), QStringLiteral("SELECT count(*) FROM res_en")), before);
}

// A shipped database under a folder name outside Latin-1 (a learner's home named in
// their own script) is still found: the path reaches SQLite as UTF-8.
TEST(TextTableRefresh, BuiltDatabaseInAFolderNamedInAnyScript)
{
    TempInstall install;
    const QString folder = install.root() + QStringLiteral("/Иван-日本");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString built = folder + QStringLiteral("/tesmoli.db");
    ASSERT_TRUE(QFile::copy(TempInstall::builtDatabase(), built));
    exec(install.dbPath(), QStringLiteral("DELETE FROM res_en WHERE Id > 50"));

    EXPECT_EQ(refreshTextTables(built, install.dbPath()), 1);
    EXPECT_EQ(scalar(install.dbPath(), QStringLiteral("SELECT count(*) FROM res_en")),
              scalar(built, QStringLiteral("SELECT count(*) FROM res_en")));
}
