// What start-up reads of the whole pair after the first paint: a piece at a time,
// the learner's input answered in between, and nothing stale left behind when
// the learner acts before it is done.
#include "PairFixture.h"
#include "support/FilledIn.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "app/StartupFill.h"
#include "drill/Chart.h"
#include "drill/Statistics.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "storage/SLError.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Processes events until done() holds or ten seconds have passed. It does not report a timeout, so
// the caller has to check the state it waited for.
void runUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
}

// Twelve pieces of 10 ms in one step: a turn stops once its time is used up,
// so a timer (the learner's click) runs between the pieces, not after the step.
TEST(StartupFill, TimersRunBetweenThePiecesOfAStep)
{
    QWidget window;
    QStringList reported;
    StartupFill fill(window, [&reported](const QString& m) { reported << m; });
    int ticks = 0;
    QTimer ticker;
    // A timer with interval 0 fires each time the event loop comes round, so pieces that note the
    // same tick count ran in one turn without a break.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    QList<int> ticksAtPiece;
    fill.add([&] {
        QThread::msleep(10);
        ticksAtPiece << ticks;
        // True asks for another call, false ends the step. The twelfth call brings the list to 12
        // entries and returns false.
        return ticksAtPiece.size() < 12;
    });
    // A step that fails is reported and ends; the next one runs in a turn of its own.
    fill.add([]() -> bool { throw TSLError(QStringLiteral("broken")); });
    int ticksAtLast = -1;
    fill.add([&] {
        ticksAtLast = ticks;
        return false;
    });
    QSignalSpy finished(&fill, &StartupFill::finished);

    window.show();
    fill.start();
    ticker.start();
    runUntil([&fill] { return fill.done(); });

    ASSERT_EQ(ticksAtPiece.size(), 12);
    // A run of equal tick counts is one turn. Counts of 4, 4, 4, 5, 5 would give turns of 3 and 2
    // pieces, so longestTurn would be 3.
    int longestTurn = 1, turn = 1;
    for (int i = 1; i < ticksAtPiece.size(); ++i) {
        turn = ticksAtPiece[i] == ticksAtPiece[i - 1] ? turn + 1 : 1;
        longestTurn = std::max(longestTurn, turn);
    }
    // A piece sleeps for at least 10 ms, so a turn has used up its kTurnMs after kTurnMs / 10
    // pieces at the latest.
    EXPECT_LE(longestTurn, StartupFill::kTurnMs / 10);
    EXPECT_GE(ticksAtPiece.last() - ticksAtPiece.first(), 3);
    EXPECT_EQ(reported, QStringList{QStringLiteral("broken")});
    // A strictly higher count shows that the loop came round between the twelfth piece and the
    // last step, although the step between them threw.
    EXPECT_GT(ticksAtLast, ticksAtPiece.last());
    EXPECT_EQ(finished.count(), 1);
}

// The active pair is large enough that its statistics and its chart each take
// more than one turn; the learner acts in the middle of one of them.
class StartupFillWindowTest : public ::testing::Test {
protected:
    static constexpr int kRecords = 200000;
    static constexpr int kLessons = 30;

    void SetUp() override
    {
        const QString db = install.dbPath();
        clearPairs(db);
        addPair(db, {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Čeština - angličtina")});
        // The query numbers the records from 1 to 200000. Lesson 1 + i % 30 spreads them over
        // lessons 1 to 30, so record 29 is in lesson 30 and record 30 in lesson 1. Typeq stays
        // within 0 to 4, so the filter on 999 drops none of them. GoodAnsWA is 0 for each seventh
        // record, which leaves 171429 of the 200000 answered right at least once.
        execOn(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO _csen (Id, L1, L2, Lesson, Typeq, GoodAnsWA) SELECT i, 'slovo', "
                                  "'word', 1 + i % %2, i % 5, i % 7 FROM n")
                       .arg(kRecords)
                       .arg(kLessons));
        addPair(db, {.id = 2,
                     .table = QStringLiteral("_csde"),
                     .name = QStringLiteral("Čeština - němčina"),
                     .l2Short = QStringLiteral("DE"),
                     .lessons = 2});
    }

    // Builds the window without showing it, so that a test can connect to its signals before the
    // filling begins.
    std::unique_ptr<TForm1> unshown()
    {
        // The cases of one test share a database, so the pair and the choices an earlier window
        // may have stored are set back first.
        execOn(install.dbPath(),
               QStringLiteral("UPDATE lang SET lng='_csen', cless=0, typeqq=0, whoq=0, directionq=0"));
        TForm1Options o;
        o.databasePath = install.dbPath();
        o.install = &installSettings;
        o.keyboards = &keyboards;
        o.showError = [this](const QString& m) { errors << m; };
        return std::make_unique<TForm1>(o);
    }

    int count(const QString& sql) { return queryOn(install.dbPath(), sql).toInt(); }

    // What the window shows of its active pair once filled in, against the pair itself.
    void expectFilledInWith(TForm1& w, const QString& table, int lessons)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller
        // carries on with its next statement.
        ASSERT_TRUE(w.isFilledIn());
        EXPECT_EQ(w.activePair().table, table);
        EXPECT_EQ(w.lessonCount(), lessons);
        EXPECT_EQ(w.findChild<QListWidget*>(QStringLiteral("mxFlatListBox2"))->count(), lessons);
        // The expected numbers are counted straight from the table, independently of what the
        // window has cached.
        const int total = count(QStringLiteral("SELECT count(GoodAnsWA) FROM %1 WHERE Typeq<>999").arg(table));
        const int rightOnce =
            count(QStringLiteral("SELECT count(GoodAnsWA) FROM %1 WHERE Typeq<>999 AND GoodAnsWA>0").arg(table));
        const StatisticsCache& c = w.subsystems().statistics().cache();
        EXPECT_EQ(c.totalPair, total);
        EXPECT_EQ(c.counts[0][0].rightOncePair, rightOnce);
        EXPECT_EQ(w.statusPanel(11)->text(), QStringLiteral("%1 T").arg(total));
        EXPECT_EQ(w.subsystems().chart().data().bars.size(), lessons);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }

    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
};

TEST_F(StartupFillWindowTest, TheLearnerActingHalfWayGetsNumbersOfThePairAsItIsThen)
{
    enum class During { Statistics, Chart };
    enum class Act { SwitchPair, OpenOverview, StartTest, Close };
    struct Case {
        const char* name;
        During during;
        Act act;
    } cases[] = {
        {"switching pair during the statistics", During::Statistics, Act::SwitchPair},
        {"switching pair during the chart", During::Chart, Act::SwitchPair},
        {"opening the overview during the statistics", During::Statistics, Act::OpenOverview},
        {"starting a test during the chart", During::Chart, Act::StartTest},
        {"closing the window during the statistics", During::Statistics, Act::Close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        std::unique_ptr<TForm1> window = unshown();
        TForm1& w = *window;
        // Set by the signal that comes just before the step under test: lessonsCounted before the
        // statistics, numbersChanged before the chart.
        bool stepBegun = false;
        if (c.during == During::Statistics)
            QObject::connect(&w, &TForm1::lessonsCounted, [&stepBegun] { stepBegun = true; });
        else
            QObject::connect(&w.subsystems().statistics(), &Statistics::numbersChanged,
                             [&stepBegun] { stepBegun = true; });
        QSignalSpy filled(&w, &TForm1::filledIn);
        w.show();
        // Also stops when the window is already filled in, so a missed signal fails at the
        // assertion below instead of using up the ten seconds.
        runUntil([&] { return stepBegun || w.isFilledIn(); });
        // One turn of the step, which has more to read.
        QCoreApplication::processEvents();
        // The action has to come while the filling is still going on. If a machine finished it
        // within that one turn, the case would prove nothing, so it fails here.
        ASSERT_FALSE(w.isFilledIn());
        if (c.during == During::Statistics) {
            // Half-read numbers are not shown: the cache still holds 0, and in the other branch
            // the chart has no bars, until the step has read everything.
            ASSERT_EQ(w.subsystems().statistics().cache().totalPair, 0);
        } else {
            ASSERT_TRUE(w.subsystems().chart().data().bars.isEmpty());
        }

        switch (c.act) {
        case Act::SwitchPair:
            // The index counts from 0, so 1 is the second pair, _csde with its two lessons.
            // Numbers left over from the 200000 records of the first pair would show up in the
            // comparison.
            w.switchToPair(1);
            waitUntilFilledIn(w);
            expectFilledInWith(w, QStringLiteral("_csde"), 2);
            break;
        case Act::OpenOverview:
            w.showOverviewPanel();
            waitUntilFilledIn(w);
            expectFilledInWith(w, QStringLiteral("_csen"), kLessons);
            break;
        case Act::StartTest:
            w.action(MenuItem::Start1)->trigger();
            waitUntilFilledIn(w);
            expectFilledInWith(w, QStringLiteral("_csen"), kLessons);
            // The test is ended before the window is destroyed at the end of this pass of the
            // loop.
            w.action(MenuItem::Stop1)->trigger();
            break;
        case Act::Close:
            w.close();
            // Waits with the event loop running, so a turn still pending after the close would get
            // its chance to run and to report an error or a finished filling.
            QTest::qWait(100);
            EXPECT_TRUE(filled.isEmpty());
            EXPECT_FALSE(w.database().Active());
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            break;
        }
        if (c.act != Act::Close) {
            // One signal for the whole start, also where the pair was switched half way and the
            // reading had to begin again for the other pair.
            EXPECT_EQ(filled.count(), 1);
        }
    }
}

} // namespace
