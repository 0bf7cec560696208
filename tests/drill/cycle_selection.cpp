/*
 * Checks which record the cycle asks next and where its verdict is counted. A test narrows the
 * selection through testSettings, steps with next and showAnswer, and reads the current record
 * from run. Counters tie the two halves together: a verdict raises one, and a record whose counter
 * reaches the threshold leaves the selection, which shifts the positions of those behind it.
 */
#include "cycle_fixture.h"

#include "core/Selection.h"

using CycleSelection = DrillFixture;

TEST_F(CycleSelection, CycleOfThreeOverTenRecordsRepeatsTheFirstThree)
{
    addRecords(10);
    testSettings->setCycleCount(3);
    // No verdict is given while stepping, so none of the first three drops out and records 4 to 10
    // are not reached.
    EXPECT_EQ(stepIds(7), (QList<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(CycleSelection, CycleLongerThanTheSelectionWrapsAfterItsEnd)
{
    addRecords(2);
    // The limit of 300 is far above two records, so the wrap at the third question can only come
    // from the end of the selection.
    ASSERT_EQ(settings->cyklc(), 300);
    QList<int> positions;
    QList<int> ids;
    for (int i = 0; i < 5; ++i) {
        cycle->next();
        ids << run.currentRecordId();
        positions << cycle->cyclePosition();
        EXPECT_FALSE(cycle->skipFlag());
        cycle->showAnswer();
    }
    EXPECT_EQ(ids, (QList<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(positions, (QList<int>{1, 2, 1, 2, 1}));
}

TEST_F(CycleSelection, RecordThatDropsOutMovesTheRestUp)
{
    addRecords(5);
    testSettings->setMaxRight(1);
    cycle->next();
    EXPECT_EQ(run.currentRecordId(), 1);
    cycle->showAnswer();
    cycle->judgeRight(); // record 1 is fulfilled and leaves the selection
    // The position still advances from 1 to 2 although the selection has become shorter, so record
    // 2, now in first place, is passed over here.
    cycle->next();
    // Position 2 of the selection 2, 3, 4, 5.
    EXPECT_EQ(run.currentRecordId(), 3);
    EXPECT_EQ(cycle->cyclePosition(), 2);
}

TEST_F(CycleSelection, LessonAndTopicRestrictTheQuestions)
{
    addRecords(2, 1, 1); // 1, 2: lesson 1 words
    addRecords(2, 2, 0); // 3, 4: lesson 2 other
    addRecords(1, 2, 2); // 5: lesson 2 phrases
    testSettings->chooseSelectedLessons();
    // The index counts from zero, so 1 picks lesson 2.
    testSettings->chooseLessonIndex(1);
    testSettings->chooseTopic(int(Topic::Other));
    // The stored choice has a code of its own: Other is kept as 5 in lang, while the records it
    // selects carry Typeq 0.
    EXPECT_EQ(langValue("typeqq"), 5);
    EXPECT_EQ(stepIds(3), (QList<int>{3, 4, 3}));
    EXPECT_EQ(cycle->statusText(3), QStringLiteral("<x_Special>"));
    EXPECT_EQ(cycle->statusText(4), QStringLiteral("L2"));
}

// Each verdict goes to exactly one of the eight counters, chosen by user,
// direction and verdict; the test type does not matter.
TEST_F(CycleSelection, VerdictCountsIntoOneOfTheEightCounters)
{
    const QStringList all = {"GoodAnsWA", "BadAnsWA", "GoodAnsWAF", "BadAnsWAF",
                             "GoodAnsQS", "BadAnsQS", "GoodAnsQSF", "BadAnsQSF"};
    // User and direction count from zero. User 1 takes the QS columns instead of WA, and direction
    // 1 adds the F, so {1, 1, right} must land in GoodAnsQSF.
    struct Case {
        int user, direction;
        bool right, written;
        const char* column;
    } cases[] = {
        {0, 0, true, false, "GoodAnsWA"},  {0, 0, false, true, "BadAnsWA"},   {0, 1, true, true, "GoodAnsWAF"},
        {0, 1, false, false, "BadAnsWAF"}, {1, 0, true, false, "GoodAnsQS"},  {1, 0, false, false, "BadAnsQS"},
        {1, 1, true, true, "GoodAnsQSF"},  {1, 1, false, false, "BadAnsQSF"},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        addRecord(id, QStringLiteral("q"), QStringLiteral("a"));
        // Only this record qualifies: the earlier ones are fulfilled for everybody.
        for (int earlier = 1; earlier < id; ++earlier)
            for (const QString& col : all)
                setCounter(col, earlier, 5000);
        testSettings->chooseUser(c.user);
        testSettings->chooseDirection(c.direction);
        testSettings->chooseTestType(c.written);
        cycle->stop();
        cycle->next();
        ASSERT_EQ(run.currentRecordId(), id);
        cycle->showAnswer();
        c.right ? cycle->judgeRight() : cycle->judgeWrong();
        // All eight columns are read back, so a verdict that also touched a neighbouring counter
        // would fail here.
        for (const QString& col : all)
            EXPECT_EQ(value(col, id), col == QLatin1String(c.column) ? 1 : 0) << col.toStdString();
        ++id;
    }
}

TEST_F(CycleSelection, ThresholdHoldsPerUserAndDirection)
{
    addRecords(1);
    setCounter("GoodAnsWA", 1, 4);
    cycle->next();
    ASSERT_EQ(run.currentRecordId(), 1); // 4 < 5: still asked
    cycle->showAnswer();
    cycle->judgeRight();
    EXPECT_EQ(value("GoodAnsWA", 1), 5);

    cycle->next(); // fulfilled for user 1 in L-P: the test is over
    EXPECT_EQ(run.currentRecordId(), 0);
    EXPECT_EQ(cycle->questionText(), QStringLiteral("<x_EndOfTest>"));

    // The other direction reads GoodAnsWAF, which is still 0, so the same record qualifies again;
    // further down the second user starts from an untouched counter too.
    testSettings->chooseDirection(1);
    cycle->next();
    EXPECT_EQ(run.currentRecordId(), 1);
    cycle->stop();
    testSettings->chooseDirection(0);
    testSettings->chooseUser(1);
    cycle->next();
    EXPECT_EQ(run.currentRecordId(), 1);
}

TEST_F(CycleSelection, WrongThresholdDropsARecordToo)
{
    addRecords(2);
    testSettings->setMaxWrong(1);
    // The right counter stays 0, so only the wrong count of 1 meeting the limit of 1 can remove
    // record 1.
    setCounter("BadAnsWA", 1, 1);
    cycle->next();
    EXPECT_EQ(run.currentRecordId(), 2);
}
