// The orders of the test cycle beside the table's own: the review schedule's
// Due order and the shuffled cycle, and where the choice is kept.
#include "cycle_fixture.h"

#include "core/DrillPrefs.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

class CycleOrders : public DrillFixture {
protected:
    // The next question of a started test; 0 once the test has ended.
    int ask()
    {
        now = now.addSecs(30);
        if (cycle->pendingAction() == TestCycle::NextQuestion)
            cycle->VrTimerMainTimer();
        else
            cycle->next();
        return cycle->running() ? run.currentRecordId() : 0;
    }

    // A whole test: every record asked gets the verdict `right` gives it.
    QList<int> session(const std::function<bool(int)>& right)
    {
        QList<int> asked;
        cycle->start();
        for (int id = ask(); id != 0 && asked.size() < 1000; id = ask()) {
            asked << id;
            cycle->showAnswer();
            right(id) ? cycle->judgeRight() : cycle->judgeWrong();
        }
        return asked;
    }
};

bool allRight(int)
{
    return true;
}

} // namespace

// Day 1 brings in three new records (the daily limit) and asks again the one
// answered wrong; three days later the overdue one comes first, then the two
// due that day, then three more new ones.
TEST_F(CycleOrders, DueOrderAsksWhatIsDueThenNewRecordsUpToTheDailyLimit)
{
    addRecords(6);
    testSettings->chooseOrder(int(DrillOrder::Due));
    testSettings->setNewPerDay(3);

    bool missed = false;
    const auto wrongOnceOn2 = [&missed](int id) { return id != 2 || std::exchange(missed, true); };
    EXPECT_EQ(session(wrongOnceOn2), (QList<int>{1, 2, 3, 2}));
    EXPECT_EQ(cycle->questionText(), QStringLiteral("<x_EndOfTest>"));

    now = QDateTime(now.date().addDays(3), QTime(9, 0));
    EXPECT_EQ(session(allRight), (QList<int>{2, 1, 3, 4, 5, 6}));
    EXPECT_EQ(value("GoodAnsWA", 2), 2);
    EXPECT_EQ(value("BadAnsWA", 2), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM tesmoli_history"), 10);

    // The other direction has a schedule of its own: everything is new there.
    testSettings->chooseDirection(1);
    EXPECT_EQ(session(allRight), (QList<int>{1, 2, 3}));
}

// The thresholds still hold: a record answered right often enough is not due any more.
TEST_F(CycleOrders, DueOrderKeepsTheThresholds)
{
    addRecords(2);
    testSettings->chooseOrder(int(DrillOrder::Due));
    setCounter("GoodAnsWA", 1, 4);
    EXPECT_EQ(session(allRight), (QList<int>{1, 2}));
    now = now.addDays(7);
    EXPECT_EQ(session(allRight), (QList<int>{2}));
}

// Moving on without a verdict passes a record over for the rest of the test only.
TEST_F(CycleOrders, DueOrderOffersAPassedOverRecordInTheNextTestAgain)
{
    addRecords(3);
    testSettings->chooseOrder(int(DrillOrder::Due));
    cycle->start();
    QList<int> asked;
    for (int id = ask(); id != 0; id = ask()) {
        asked << id;
        cycle->showAnswer();
    }
    EXPECT_EQ(asked, (QList<int>{1, 2, 3}));
    cycle->start();
    EXPECT_EQ(ask(), 1);
    cycle->stop();
}

// Each cycle asks each of its records once, in an order of its own; the next
// cycle does not begin with the record that ended the last one.
TEST_F(CycleOrders, ShuffleAsksEveryRecordOnceACycle)
{
    addRecords(10);
    testSettings->chooseOrder(int(DrillOrder::Shuffle));
    for (int cycleCount : {300, 4}) {
        SCOPED_TRACE(cycleCount);
        testSettings->setCycleCount(cycleCount);
        const int size = std::min(cycleCount, 10);
        QList<int> expected;
        for (int id = 1; id <= size; ++id)
            expected << id;
        cycle->start();
        QList<int> previous;
        for (int round = 0; round < 4; ++round) {
            QList<int> block;
            for (int i = 0; i < size; ++i) {
                block << ask();
                cycle->showAnswer();
            }
            if (!previous.isEmpty()) {
                EXPECT_NE(block.first(), previous.last());
            }
            previous = block;
            std::sort(block.begin(), block.end());
            EXPECT_EQ(block, expected) << round;
        }
        cycle->stop();
    }
}

TEST_F(CycleOrders, ShuffleEndsWhenEveryRecordIsFulfilled)
{
    addRecords(5);
    testSettings->chooseOrder(int(DrillOrder::Shuffle));
    testSettings->setMaxRight(1);
    QList<int> asked = session(allRight);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cycle->questionText(), QStringLiteral("<x_EndOfTest>"));
}

// The choice of order is kept in the trainer's own table, read back at the next
// start, not written while loading and locked while a test runs.
TEST_F(CycleOrders, OrderChoiceIsStoredBesideTheSettings)
{
    addRecords(1);
    testSettings->chooseOrder(int(DrillOrder::Due));
    testSettings->setNewPerDay(7);
    DrillPrefs again(db, *settings);
    again.load();
    EXPECT_EQ(again.order(), DrillOrder::Due);
    EXPECT_EQ(again.newPerDay(), 7);

    {
        Settings::LoadingGuard loading(*settings);
        testSettings->chooseOrder(int(DrillOrder::Shuffle));
    }
    again.load();
    EXPECT_EQ(again.order(), DrillOrder::Due);

    cycle->start();
    testSettings->chooseOrder(int(DrillOrder::Table));
    EXPECT_EQ(testSettings->order(), DrillOrder::Shuffle);
    cycle->stop();
    EXPECT_EQ(scalar("SELECT count(*) FROM lang"), 1);
}
