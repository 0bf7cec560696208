// What every verdict stores beside its counter: the record's schedule and a
// history row, graded by the verdict and the time it took.
#include "cycle_fixture.h"

#include "storage/SLError.h"
#include "storage/TrainerTables.h"

using CycleVerdicts = DrillFixture;

// The grade the schedule takes from a verdict, and the answer time kept with it.
TEST_F(CycleVerdicts, VerdictIsGradedByTheTimeLeftToAnswer)
{
    struct Case {
        bool timed;
        int secondsToShow;
        bool right;
        int grade;
    } cases[] = {
        {false, 1, true, 3}, // no time limit: right is good
        {true, 4, true, 4},  // more than half of the 10 s left: easy
        {true, 5, true, 3},  // exactly half left: good
        {true, 2, false, 1}, // wrong is again, however fast
    };
    addRecords(int(std::size(cases)));
    testSettings->chooseTestType(true);
    for (const Case& c : cases) {
        testSettings->chooseLimits(c.timed);
        cycle->next();
        const int id = run.currentRecordId();
        now = now.addSecs(c.secondsToShow);
        cycle->showAnswer();
        c.right ? cycle->judgeRight() : cycle->judgeWrong();
        SCOPED_TRACE(id);
        EXPECT_EQ(scalar(QStringLiteral("SELECT verdict FROM tesmoli_history WHERE record_id=%1").arg(id)), c.grade);
        EXPECT_EQ(scalar(QStringLiteral("SELECT answer_ms FROM tesmoli_history WHERE record_id=%1").arg(id)),
                  c.secondsToShow * 1000);
        EXPECT_EQ(scalar(QStringLiteral("SELECT test_type FROM tesmoli_history WHERE record_id=%1").arg(id)), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT reps FROM tesmoli_schedule WHERE record_id=%1").arg(id)), 1);
    }
}

// The counter, the schedule and the history of a verdict are stored together:
// when the last of the three writes fails, none is kept and the answer still
// waits for its verdict.
TEST_F(CycleVerdicts, VerdictIsStoredWholeOrNotAtAll)
{
    addRecords(1);
    TrainerTables::ensure(db);
    db.ExecSQL(QStringLiteral("CREATE TEMP TRIGGER history_fails BEFORE INSERT ON main.tesmoli_history "
                              "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    db.Commit();
    cycle->next();
    cycle->showAnswer();
    EXPECT_THROW(cycle->judgeRight(), TSLError);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(value("GoodAnsWA", 1), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM tesmoli_schedule"), 0);
    EXPECT_EQ(cycle->rightCount(), 0);
    EXPECT_TRUE(cycle->canJudge());

    db.ExecSQL(QStringLiteral("DROP TRIGGER temp.history_fails"));
    db.Commit();
    cycle->judgeRight();
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM tesmoli_schedule"), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM tesmoli_history"), 1);
}
