#include "support/TempInstall.h"

#include "localisation/ResourceMaintenance.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

namespace {

struct Row {
    int id;
    QByteArray l1;
    QByteArray l2; // empty: null
    int lesson;
};

// A fresh installation whose English, French and Czech text tables hold a few rows.
class ResourceMaintenance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.valid());
        db.DBName = install.dbPath();
        db.Open();
        fill("res_en", {{1, "Konec", "End", 1},
                        {2, "Ahoj", "Hello", 1},
                        {3, "Ahoj", "Hello", 2},
                        {4, "Dobr&#253; den", "Good day", 3},
                        {5, "Zav&#345;&#237;t", "Close", 1}});
        fill("res_cs", {{1, "Konec", "Konec", 1}, {2, "Ahoj", "Ahoj", 1}});
        fill("res_fr", {{1, "Konec", "Fin", 1}, {2, "Ahoj", "Salut", 1}, {3, "Nov&#253;", "Nouveau", 4}});
    }

    void fill(const QString& table, const QList<Row>& rows)
    {
        db.ExecSQL("DELETE FROM " + table);
        for (const Row& r : rows)
            db.ExecSQL("INSERT INTO " + table + " (Id, L1, L2, Lesson) VALUES (?, ?, ?, ?)",
                       {r.id, r.l1, r.l2.isEmpty() ? SLValue() : SLValue(r.l2), r.lesson});
        db.Commit();
    }

    // "Id|L1|L2|Lesson|basew" per row, in Id order.
    QStringList rows(const QString& table)
    {
        TSLDataSet ds(&db);
        ds.setSQL("SELECT Id, L1, L2, Lesson, basew FROM " + table + " ORDER BY Id");
        ds.Open();
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            for (const char* f : {"Id", "L1", "L2", "Lesson", "basew"})
                cells << QString::fromLatin1(ds.FieldByName(f).AsBytes());
            out << cells.join('|');
        }
        return out;
    }

    QString l2Of(const QString& table, int id)
    {
        TSLDataSet ds(&db);
        ds.setSQL("SELECT L2 FROM " + table + " WHERE Id=?", {id});
        ds.Open();
        return QString::fromLatin1(ds.FieldByName("L2").AsBytes());
    }

    TempInstall install;
    TSLDatabase db;
};

TEST_F(ResourceMaintenance, GroupingKeepsEachSourceTextOnceInTextOrder)
{
    EXPECT_EQ(groupResources(db, "en", false), 4);
    // One row per distinct source text, numbered in L1 order; "Ahoj" appears once.
    EXPECT_EQ(rows("rstra_en"), QStringList({"1|Ahoj|Hello|1|", "2|Dobr&#253; den|Good day|3|", "3|Konec|End|1|",
                                             "4|Zav&#345;&#237;t|Close|1|"}));
}

TEST_F(ResourceMaintenance, FrenchGroupingTakesTheCzechWorkTextAsBase)
{
    groupResources(db, "cs", false);
    db.ExecSQL("UPDATE rstra_cs SET L2=? WHERE L1=?", {"Konec!", "Konec"});
    db.Commit();

    EXPECT_EQ(groupResources(db, "fr", true), 3);
    // "Nový" has no Czech work row, so its base stays empty.
    EXPECT_EQ(rows("rstra_fr"), QStringList({"1|Ahoj|Salut|1|Ahoj", "2|Konec|Fin|1|Konec!", "3|Nov&#253;|Nouveau|4|"}));
}

TEST_F(ResourceMaintenance, GroupingAgainAddsOnlyNewTextsAndKeepsTranslations)
{
    groupResources(db, "en", false);
    db.ExecSQL("UPDATE rstra_en SET L2=? WHERE L1=?", {"Hi", "Ahoj"});
    db.ExecSQL("INSERT INTO res_en (Id, L1, L2, Lesson) VALUES (6, 'Bu&#271;', 'Be', 2)");
    db.Commit();

    EXPECT_EQ(groupResources(db, "en", false), 1);
    const QStringList work = rows("rstra_en");
    ASSERT_EQ(work.size(), 5);
    EXPECT_EQ(work[0], "1|Ahoj|Hi|1|");
    EXPECT_EQ(work[4], "5|Bu&#271;|Be|2|");
}

TEST_F(ResourceMaintenance, DistributionCopiesTranslationsToEveryRowOfTheSourceText)
{
    groupResources(db, "en", false);
    db.ExecSQL("UPDATE rstra_en SET L2=? WHERE L1=?", {"Hi \"there\"", "Ahoj"});
    db.ExecSQL("UPDATE rstra_en SET L2=? WHERE L1=?", {"L1", "Konec"}); // a value equal to a column name
    db.ExecSQL("DELETE FROM rstra_en WHERE L1=?", {"Zav&#345;&#237;t"});
    db.Commit();

    EXPECT_EQ(distributeResources(db, "en"), 4);
    EXPECT_EQ(l2Of("res_en", 2), "Hi \"there\"");
    EXPECT_EQ(l2Of("res_en", 3), "Hi \"there\"");
    EXPECT_EQ(l2Of("res_en", 1), "L1");
    EXPECT_EQ(l2Of("res_en", 4), "Good day");
    // A text without a work row keeps its translation.
    EXPECT_EQ(l2Of("res_en", 5), "Close");
}

// Texts that share a Czech source keep their own translations: grouping by the
// source alone once turned "Show answer" into "View" and "Write" into "Records".
TEST_F(ResourceMaintenance, TranslationsSharingASourceTextStaySeparate)
{
    fill("res_en", {{1, "Zobrazen&#237;", "View", 1},
                    {2, "Zobrazen&#237;", "Show answer", 1},
                    {3, "Zobrazen&#237;", "View", 8},
                    {4, "Konec", "End", 1}});
    EXPECT_EQ(groupResources(db, "en", false), 3);
    db.ExecSQL("UPDATE rstra_en SET L2=? WHERE L1=? AND baseq=?", {"Display", "Zobrazen&#237;", "View"});
    db.Commit();

    distributeResources(db, "en");
    EXPECT_EQ(l2Of("res_en", 1), "Display");
    EXPECT_EQ(l2Of("res_en", 2), "Show answer");
    EXPECT_EQ(l2Of("res_en", 3), "Display");
    EXPECT_EQ(l2Of("res_en", 4), "End");
    // Grouping again adds nothing: every text row is represented.
    EXPECT_EQ(groupResources(db, "en", false), 0);

    // A work row kept from before, without the translation it stands for, changes
    // a source text only where that text has one translation.
    db.ExecSQL("DELETE FROM rstra_en");
    db.ExecSQL("INSERT INTO rstra_en (Id, L1, L2, Lesson) VALUES (1, 'Zobrazen&#237;', 'Shown', 1), "
               "(2, 'Konec', 'Quit', 1)");
    db.Commit();
    distributeResources(db, "en");
    EXPECT_EQ(l2Of("res_en", 2), "Show answer");
    EXPECT_EQ(l2Of("res_en", 1), "Display");
    EXPECT_EQ(l2Of("res_en", 4), "Quit");
}

TEST_F(ResourceMaintenance, MissingWorkTableIsAStorageErrorAndChangesNothing)
{
    db.ExecSQL("DROP TABLE rstra_en");
    db.Commit();
    EXPECT_THROW(distributeResources(db, "en"), TSLError);
    EXPECT_THROW(groupResources(db, "en", false), TSLError);
    EXPECT_EQ(l2Of("res_en", 1), "End");
    // A code that cannot make a table name never reaches a statement.
    EXPECT_THROW(distributeResources(db, "en; DROP TABLE lang"), TSLError);
    EXPECT_THROW(groupResources(db, QString(), false), TSLError);
}

TEST(ResourceMaintenanceCommands, EveryDistributionWithACodeHasAShippedTextTable)
{
    TempInstall install;
    TSLDatabase db;
    db.DBName = install.dbPath();
    db.Open();
    for (const ResourceDistribution& d : resourceDistributions()) {
        if (d.code.isEmpty())
            continue;
        TSLDataSet ds(&db);
        ds.setSQL("SELECT res_table FROM reslist WHERE langstat=?", {d.language});
        ds.Open();
        EXPECT_EQ(ds.FieldByName("res_table").AsString(), "res_" + d.code) << d.caption.toStdString();
    }
}

} // namespace
