// "I was right" after a wrong written verdict: the record's counters move from
// wrong to right once, the test's counts follow, and nothing else changes.
#include "cycle_fixture.h"

#include "storage/SLError.h"

#include <QSignalSpy>

namespace {

const char* const kCounters[8] = {"GoodAnsWA",  "BadAnsWA",  "GoodAnsQS",  "BadAnsQS",
                                  "GoodAnsWAF", "BadAnsWAF", "GoodAnsQSF", "BadAnsQSF"};

class CycleOverrule : public DrillFixture {
protected:
    QList<qint64> counters(int id)
    {
        QList<qint64> values;
        for (const char* c : kCounters)
            values << value(QLatin1String(c), id);
        return values;
    }
};

} // namespace

TEST_F(CycleOverrule, MovesExactlyOneWrongCounterToRightOnce)
{
    addRecord(1, QStringLiteral("žena"), QStringLiteral("woman"));
    setCounter(QStringLiteral("GoodAnsQSF"), 1, 2);
    setCounter(QStringLiteral("BadAnsQSF"), 1, 3);
    testSettings->chooseTestType(true);
    testSettings->chooseUser(1);      // user 2 ...
    testSettings->chooseDirection(1); // ... in direction P-L: the *QSF counters
    QSignalSpy overruled(cycle.get(), &TestCycle::verdictOverruled);
    QSignalSpy verdicts(cycle.get(), &TestCycle::verdictGiven);

    cycle->next();
    EXPECT_FALSE(cycle->canOverrule());             // nothing judged yet
    cycle->answerLineEnter(QStringLiteral("zena")); // the accent left out: wrong
    ASSERT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Wrong);
    EXPECT_TRUE(cycle->writtenVerdictWrong());
    EXPECT_EQ(cycle->typedAnswer(), QStringLiteral("zena"));
    const QList<qint64> judged = counters(1);
    EXPECT_EQ(judged, (QList<qint64>{0, 0, 0, 0, 0, 0, 2, 4}));
    ASSERT_TRUE(cycle->canOverrule());

    cycle->overruleVerdict();
    EXPECT_EQ(counters(1), (QList<qint64>{0, 0, 0, 0, 0, 0, 3, 3}));
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Right);
    EXPECT_EQ(cycle->rightCount(), 1);
    EXPECT_EQ(cycle->wrongCount(), 0);
    EXPECT_EQ(cycle->meterRight(), 1);
    EXPECT_EQ(cycle->meterWrong(), 0);
    EXPECT_EQ(cycle->statusText(6), QStringLiteral("1"));
    EXPECT_EQ(cycle->statusText(7), QStringLiteral("0"));
    ASSERT_EQ(overruled.count(), 1);
    EXPECT_EQ(overruled.at(0).at(0).toInt(), 1);
    EXPECT_EQ(verdicts.count(), 1); // the overrule is no second verdict

    // Once only: a second overrule changes nothing.
    EXPECT_FALSE(cycle->canOverrule());
    cycle->overruleVerdict();
    EXPECT_EQ(counters(1), (QList<qint64>{0, 0, 0, 0, 0, 0, 3, 3}));
    EXPECT_EQ(cycle->rightCount(), 1);
    EXPECT_EQ(overruled.count(), 1);
    EXPECT_TRUE(cycle->writtenVerdictWrong()); // the difference stays on screen

    cycle->answerLineEnter(QString()); // the next question clears it
    EXPECT_FALSE(cycle->writtenVerdictWrong());
    EXPECT_TRUE(cycle->typedAnswer().isEmpty());
}

// Only a wrong verdict of the written check can be overruled: not a right one,
// not one given by hand, not in a spoken test.
TEST_F(CycleOverrule, OnlyAWrongWrittenVerdictCanBeOverruled)
{
    addRecords(3);
    testSettings->chooseTestType(true);
    cycle->next();
    cycle->answerLineEnter(QStringLiteral("a1"));
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Right);
    EXPECT_FALSE(cycle->canOverrule());
    EXPECT_FALSE(cycle->writtenVerdictWrong());

    cycle->next();
    cycle->showAnswer();
    cycle->judgeWrong();
    EXPECT_FALSE(cycle->canOverrule());
    cycle->overruleVerdict();
    EXPECT_EQ(value("BadAnsWA", 2), 1);
    EXPECT_EQ(value("GoodAnsWA", 2), 0);

    testSettings->chooseTestType(false);
    cycle->next();
    cycle->answerLineEnter(QStringLiteral("wrong"));
    cycle->judgeWrong();
    EXPECT_FALSE(cycle->canOverrule());
}

// Both counters move in one commit: when the second write fails, the first is
// rolled back and the verdict stays wrong, ready to be overruled again.
TEST_F(CycleOverrule, AFailedWriteMovesNeitherCounter)
{
    addRecords(1);
    testSettings->chooseTestType(true);
    cycle->next();
    cycle->answerLineEnter(QStringLiteral("b1"));
    ASSERT_TRUE(cycle->canOverrule());
    db.ExecSQL(QStringLiteral("CREATE TRIGGER refuse_right BEFORE UPDATE OF GoodAnsWA ON tst "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db.Commit();
    EXPECT_THROW(cycle->overruleVerdict(), TSLError);
    EXPECT_EQ(value("BadAnsWA", 1), 1);
    EXPECT_EQ(value("GoodAnsWA", 1), 0);
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Wrong);
    EXPECT_EQ(cycle->wrongCount(), 1);

    db.ExecSQL(QStringLiteral("DROP TRIGGER refuse_right"));
    db.Commit();
    ASSERT_TRUE(cycle->canOverrule());
    cycle->overruleVerdict();
    EXPECT_EQ(value("BadAnsWA", 1), 0);
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
}
