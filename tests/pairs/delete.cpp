/*
 * Checks which pairs may be deleted and what goes with them. The tests create pairs, fetch their
 * entries through listPairs and hand those to deletePair, then compare the outcome with the rows
 * and tables left. The name of the active pair is given to listPairs alone, so a test has to pass
 * listed entries and not ones it made up.
 */
#include "PairsFixture.h"

#include "pairs/NewPair.h"
#include "pairs/PairDeletion.h"
#include "storage/TrainerTables.h"

namespace {

class DeletePairTest : public PairsFixture {
protected:
    PairListItem item(const QString& table)
    {
        // The list is read again at each call, so the entry reflects earlier deletions.
        for (const PairListItem& i : PairDeletion::listPairs(db, active))
            if (i.table == table)
                return i;
        // This marks the test as failed but does not leave the function, so an empty entry is
        // returned and the test goes on.
        ADD_FAILURE() << "not listed: " << table.toStdString();
        return {};
    }
    QString active = QStringLiteral("act");
};

TEST_F(DeletePairTest, RulesBeforeDeleting)
{
    NewPair::create(db, english(QStringLiteral("act")), false);
    NewPair::create(db, english(), false);
    NewPair::create(db, english(QStringLiteral("ful")), false);
    db.ExecSQL(QStringLiteral("INSERT INTO ful (Id, L1, L2) VALUES (1, 'a', 'b')"));
    db.Commit();
    // Counted after the three pairs are created, so deleting "ful" and "eng" must end at rows - 2.
    const qint64 rows = scalar(QStringLiteral("SELECT count(*) FROM lnglist"));

    const QList<PairListItem> list = PairDeletion::listPairs(db, active);
    EXPECT_EQ(list.first().table, QStringLiteral("_csen"));
    EXPECT_TRUE(list.first().protectedPair) << "the shipped pairs are protected";
    // The new pairs stand at the end in the order of creation, act, eng, ful, which puts the
    // active one third from last.
    EXPECT_TRUE(list.at(list.size() - 3).active);
    EXPECT_EQ(list.last().name, english("ful").name);

    using O = PairDeletion::Outcome;
    // The last argument accepts the loss of records. It turns NotEmpty into Deleted for "ful"
    // further down, but does not help with an active or protected pair.
    EXPECT_EQ(PairDeletion::deletePair(db, item("act"), true), O::Active);
    EXPECT_EQ(PairDeletion::deletePair(db, item("_enfi"), true), O::Protected);
    EXPECT_EQ(PairDeletion::deletePair(db, item("ful"), false), O::NotEmpty);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lnglist")), rows);
    EXPECT_TRUE(tableExists("ful"));

    // What the command button offers: a click tests the records, a double click does not.
    EXPECT_FALSE(PairDeletion::deletable(db, item("ful"), true));
    // The flag here works the other way round from deletePair's: true asks for the record test, so
    // "ful" is refused with true and allowed with false.
    EXPECT_TRUE(PairDeletion::deletable(db, item("ful"), false));
    EXPECT_TRUE(PairDeletion::deletable(db, item("eng"), true));
    EXPECT_FALSE(PairDeletion::deletable(db, item("_enfi"), false));
    EXPECT_FALSE(PairDeletion::deletable(db, item("act"), false));

    EXPECT_EQ(PairDeletion::deletePair(db, item("ful"), true), O::Deleted);
    EXPECT_EQ(PairDeletion::deletePair(db, item("eng"), false), O::Deleted);
    EXPECT_FALSE(tableExists("ful"));
    EXPECT_FALSE(tableExists("eng"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lnglist")), rows - 2);
    EXPECT_FALSE(db.InTransaction());
}

// A deleted pair's schedule and answers go with it; another pair's stay.
TEST_F(DeletePairTest, ScheduleAndHistoryGoWithThePair)
{
    NewPair::create(db, english(QStringLiteral("act")), false);
    NewPair::create(db, english(), false);
    // Has to come before the inserts below, which write to both trainer tables.
    TrainerTables::ensure(db);
    // Both pairs get the same record, user and direction and differ only in pair_table, so a
    // deletion that went by record number would also take the row of "act".
    for (const char* table : {"act", "eng"})
        for (const char* statement :
             {"INSERT INTO tesmoli_schedule (pair_table, record_id, user, direction, stability, difficulty, due, "
              "last_review, first_review, reps, lapses) VALUES (?, 1, 0, 0, 3, 5, 100, 90, 90, 1, 0)",
              "INSERT INTO tesmoli_history (answered_at, pair_table, record_id, user, direction, test_type, verdict, "
              "answer_ms) VALUES (90, ?, 1, 0, 0, 0, 3, 800)"})
            db.ExecSQL(QLatin1String(statement), {table});
    db.Commit();
    ASSERT_EQ(PairDeletion::deletePair(db, item("eng"), true), PairDeletion::Outcome::Deleted);
    for (const char* t : {"tesmoli_schedule", "tesmoli_history"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE pair_table='eng'").arg(t)), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE pair_table='act'").arg(t)), 1);
    }
}

TEST_F(DeletePairTest, TheLastPairStays)
{
    NewPair::create(db, english(), false);
    NewPair::create(db, english(QStringLiteral("ger")), false);
    // Takes the shipped pairs off the list as well, leaving two. Deleting "ger" is then allowed,
    // and "eng" is refused as the last one even with the flag set.
    db.ExecSQL(QStringLiteral("DELETE FROM lnglist WHERE tableq NOT IN ('eng', 'ger')"));
    db.Commit();
    ASSERT_EQ(PairDeletion::deletePair(db, item("ger"), true), PairDeletion::Outcome::Deleted);
    PairListItem last = item("eng");
    EXPECT_EQ(PairDeletion::deletePair(db, last, true), PairDeletion::Outcome::LastPair);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lnglist")), 1);
}

TEST_F(DeletePairTest, ListRowWhoseTableIsGoneCanBeRemoved)
{
    NewPair::create(db, english(), false);
    // Only the table goes; its row in lnglist stays, and the deletion must remove that row
    // although there is no table left to drop.
    db.ExecSQL(QStringLiteral("DROP TABLE eng"));
    db.Commit();
    EXPECT_EQ(PairDeletion::deletePair(db, item("eng"), true), PairDeletion::Outcome::Deleted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lnglist WHERE tableq='eng'")), 0);
}

} // namespace
