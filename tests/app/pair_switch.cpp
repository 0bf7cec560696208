// The data side of the active pair: which pair start-up takes, what a switch writes.
#include "PairFixture.h"
#include "support/TempInstall.h"

#include "core/PairSwitch.h"
#include "core/Settings.h"
#include "storage/SLDB.h"

#include <gtest/gtest.h>

namespace {

// Runs the start-up load and the pair switch on a real database in a temporary install, after the
// pair list is rewritten to hold two known pairs. Tests call loadPairAtStart or switchPair, then
// check the PairLoad that comes back and what was stored in table lang. Stored values are read by
// database path through queryOn, not from the Settings object, so a value that only changed in
// memory does not pass.
class PairSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.DBName = install.dbPath();
        db.Open();
        // With the shipped rows gone, positions are fixed: _csen is 0 and _csde is 1.
        db.ExecSQL(QStringLiteral("DELETE FROM lnglist"));
        addPair(
            db,
            {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Čeština - angličtina"), .lessons = 3});
        // No lessons and a first width of 150 make this pair easy to tell from _csen after a
        // switch.
        addPair(db, {.id = 2,
                     .table = QStringLiteral("_csde"),
                     .name = QStringLiteral("Čeština - němčina"),
                     .lessons = 0,
                     .widths = {150, 150, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}});
        settings.load();
    }
    // The column name is pasted into the statement because SQL cannot bind one, so pass literals
    // only. Text that is no number comes back as 0.
    int langValue(const char* column)
    {
        return queryOn(install.dbPath(), QStringLiteral("SELECT %1 FROM lang").arg(QLatin1String(column))).toInt();
    }

    // The order of these members matters: settings is built from db, so db must be declared before
    // it.
    TempInstall install;
    TSLDatabase db;
    Settings settings{db};
};

TEST_F(PairSwitchTest, StartUpTakesTheNamedPairOrFallsBackToTheFirst)
{
    struct Case {
        const char* lng;
        int position;
        const char* table;
    };
    for (const Case& c :
         {Case{"_csde", 1, "_csde"}, Case{"_csen", 0, "_csen"}, Case{"_gone", 0, "_csen"}, Case{"", 0, "_csen"}}) {
        const PairLoad load = loadPairAtStart(db, QLatin1String(c.lng));
        EXPECT_EQ(load.position, c.position) << c.lng;
        EXPECT_EQ(load.pair.table, QLatin1String(c.table)) << c.lng;
    }
    EXPECT_EQ(loadPairAtStart(db, QStringLiteral("_csen")).lessons, 3);
    EXPECT_EQ(loadPairAtStart(db, QStringLiteral("_csde")).lessons, 0);
}

TEST_F(PairSwitchTest, LessonsAreOfferedUpToTheHighestNumberALessonCanHave)
{
    // The lesson strings go into the INSERT as raw SQL, which is how NULL and the quoted 'seven'
    // get in. The offer is the highest usable number, not a count: 1, 5, 3 gives 5. With 2 and
    // 10001 the offer stays 2 and lessonsBeyond is set.
    const struct {
        const char* name;
        QStringList lessons;
        int offered;
        bool beyond;
    } cases[] = {
        {"no records", {}, 0, false},
        {"lessons 1 to 5", {"1", "5", "3"}, 5, false},
        {"the highest number a lesson can have", {"2", "10000"}, 10000, false},
        {"one beyond it", {"2", "10001"}, 2, true},
        {"2147483647 alone", {"2147483647"}, 0, true},
        {"not a number", {"4", "'seven'"}, 4, true},
        {"none, zero and below", {"NULL", "0", "-3"}, 0, false},
    };
    for (const auto& c : cases) {
        db.ExecSQL(QStringLiteral("DELETE FROM _csde"));
        for (int i = 0; i < c.lessons.size(); ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO _csde (Id, L1, L2, Lesson) VALUES (%1, 'a', 'b', %2)")
                           .arg(i + 1)
                           .arg(c.lessons[i]));
        db.Commit();
        const PairLoad load = loadPairAtStart(db, QStringLiteral("_csde"));
        EXPECT_EQ(load.lessons, c.offered) << c.name;
        EXPECT_EQ(load.lessonsBeyond, c.beyond) << c.name;
    }
}

TEST_F(PairSwitchTest, NoPairsAtAllGivesNoActivePair)
{
    // Only the list is emptied; asking for _csen by name must not be enough to make it active.
    db.ExecSQL(QStringLiteral("DELETE FROM lnglist"));
    db.Commit();
    const PairLoad load = loadPairAtStart(db, QStringLiteral("_csen"));
    EXPECT_EQ(load.position, -1);
    EXPECT_TRUE(load.pair.table.isEmpty());
}

TEST_F(PairSwitchTest, SwitchResetsTheTopicSavesWidthsAndStoresThePair)
{
    // Both start away from the values a switch writes, so a reset to 0 or a move to lesson 1
    // shows.
    settings.setTypeqq(3);
    settings.setClesson(5);
    // Fourteen different numbers, so a lost or swapped column cannot go unnoticed.
    const std::array<int, 14> widths{111, 222, 33, 44, 55, 66, 77, 88, 99, 10, 11, 12, 13, 14};

    // To the empty pair: no lessons, clesson left as it was.
    PairLoad load = switchPair(db, settings, QStringLiteral("_csen"), widths, 1);
    EXPECT_EQ(load.position, 1);
    EXPECT_EQ(load.pair.table, QStringLiteral("_csde"));
    EXPECT_EQ(load.lessons, 0);
    EXPECT_EQ(langValue("typeqq"), 0);
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT lng FROM lang")), QByteArray("_csde"));
    EXPECT_EQ(langValue("clesson"), 5);
    // The widths passed in belong to the pair being left; the new pair brings its own 150, not
    // 111.
    EXPECT_EQ(load.pair.columnWidths[0], 150);

    // Back: the widths saved on leaving come back, and the first lesson is chosen.
    load = switchPair(db, settings, QStringLiteral("_csde"), load.pair.columnWidths, 0);
    EXPECT_EQ(load.pair.columnWidths, widths);
    EXPECT_EQ(load.lessons, 3);
    EXPECT_EQ(langValue("clesson"), 1);
}

TEST_F(PairSwitchTest, PositionOutsideTheListChangesNothingItNeedNot)
{
    // Two pairs allow positions 0 and 1, so -1 and 7 fall off either end. The topic must still be
    // 2 after the first call, and _csen still stored after both.
    settings.setTypeqq(2);
    EXPECT_EQ(switchPair(db, settings, QStringLiteral("_csen"), {}, -1).position, -1);
    EXPECT_EQ(langValue("typeqq"), 2);
    EXPECT_EQ(switchPair(db, settings, QStringLiteral("_csen"), {}, 7).position, -1);
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT lng FROM lang")), QByteArray("_csen"));
}

TEST_F(PairSwitchTest, TableNameFromTheDatabaseCannotReachTheStatement)
{
    // Row 2 sits at position 1, so the switch below meets this name. It must count no lessons, and
    // lang must still answer a query.
    db.ExecSQL(QStringLiteral("UPDATE lnglist SET tableq=? WHERE Id=2"), {"x; DROP TABLE lang"});
    db.Commit();
    const PairLoad load = switchPair(db, settings, QStringLiteral("_csen"), {}, 1);
    EXPECT_EQ(load.lessons, 0);
    EXPECT_FALSE(queryOn(install.dbPath(), QStringLiteral("SELECT count(*) FROM lang")).isEmpty());
}

} // namespace
