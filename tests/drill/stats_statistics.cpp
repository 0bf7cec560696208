/*
 * Checks how the statistics object counts a pair table and when it counts again. The full refresh
 * queries the table and fills a cache for both users and directions; the virtual refresh picks
 * other numbers out of that cache; the active refresh recounts for the current user and direction
 * after a verdict. numbers() gives total, right once and fulfilled for the selection, then the
 * same three for the whole pair.
 */
#include "drill/Statistics.h"
#include "stats_pairfixture.h"
#include "storage/SLError.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// stats is built from f's database and settings, so f has to be declared first; it is then also
// destroyed last.
struct StatisticsTest : ::testing::Test {
    PairFixture f;
    Statistics stats{f.db, f.settings};

    // Starts each test with user 0, direction 0, all lessons, all topics and threshold 5, so
    // GoodAnsWA is the counter in use until a test changes the choice.
    void SetUp() override
    {
        stats.setTable(f.table);
        f.settings.setWhoq(0);
        f.settings.setDirectionq(0);
        f.settings.setCless(0);
        f.settings.setTypeqq(0);
        f.settings.setNotestrght(5);
    }
};

TEST_F(StatisticsTest, ThresholdDecidesFulfilledAndRightOnce)
{
    f.add(1, 1, {5, 0, 0, 0});
    f.add(1, 1, {3, 0, 0, 0});
    f.add(1, 1, {0, 0, 0, 0});
    f.add(2, 1, {7, 0, 0, 0});

    stats.STATUSREFRESH_ALL();
    // Of the counters 5, 3, 0 and 7, three are above 0 and two reach the threshold of 5; with all
    // lessons chosen, selection and pair agree.
    EXPECT_EQ(stats.numbers(), (std::array<int, 6>{4, 3, 2, 4, 3, 2}));
    EXPECT_EQ(stats.statusTexts(), (QStringList{"4 T", "3 R", "2 S", "4 T", "3 R", "2 S"}));

    // The threshold handler runs the full refresh; the counter of 3 now fulfils.
    f.settings.setNotestrght(3);
    stats.STATUSREFRESH_ALL();
    EXPECT_EQ(stats.numbers()[2], 3);

    // The selection narrows to lesson 1; the pair numbers stay.
    f.settings.setCless(1);
    f.settings.setClesson(1);
    stats.STATUSREFRESH_ALL();
    // Lesson 1 holds 5, 3 and 0: three records, two right once, both at or above 3. The pair adds
    // the 7 from lesson 2.
    EXPECT_EQ(stats.numbers(), (std::array<int, 6>{3, 2, 2, 4, 3, 3}));
}

// Every cached number against the single statement that counts it, over scopes
// of both lesson choices, every topic and two thresholds.
TEST_F(StatisticsTest, CountsEqualOneQueryPerNumber)
{
    QRandomGenerator rng(7);
    for (int i = 0; i < 300; ++i) {
        // One record in fifty, six in all, gets Typeq 999, which the pair's counts leave out.
        const int typeq = i % 50 == 0 ? 999 : int(rng.bounded(5));
        f.add(1 + int(rng.bounded(4)), typeq,
              {int(rng.bounded(7)), int(rng.bounded(7)), int(rng.bounded(7)), int(rng.bounded(7))});
    }
    // Values a foreign package or a hand edit can leave: the counts must order them as SQLite does.
    struct Odd {
        // In SQLite a comparison with NULL is not true, and text or blobs sort above numbers. So a
        // NULL counter counts nowhere, while "x" is right once and fulfilled at each threshold.
        // The 0.5 is right once but does not reach 1, which rounding or truncating would get
        // wrong.
        SLValue lesson, typeq, wa, waf, qs, qsf;
    } odd[] = {
        {3, 1, 2, nullptr, QByteArray("x"), 2.5},
        {3, nullptr, 1, 6, 0.5, QByteArray("")},
        {nullptr, 2, 6, 6, nullptr, 3},
        {3, 999, 6, 6, 6, 6},
        {3, 1, nullptr, 6, 6, 6},
        {QByteArray("3"), 4, 5, 5, 5, 5},
        {3.0, 1, 4, QByteArray("4"), -1, 4},
    };
    for (const Odd& o : odd)
        f.db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq, GoodAnsWA, GoodAnsWAF, GoodAnsQS, "
                                    "GoodAnsQSF) VALUES (?, 'odd', 'odd', ?, ?, ?, ?, ?, ?)"),
                     {f.nextId++, o.lesson, o.typeq, o.wa, o.waf, o.qs, o.qsf});
    f.db.Commit();
    const char* counters[2][2] = {{"GoodAnsWA", "GoodAnsWAF"}, {"GoodAnsQS", "GoodAnsQSF"}};
    // Topic choices 1 to 4 match Typeq, choice 5 stands for Typeq 0, and choice 0 sets no topic,
    // so its null entry is not read.
    const char* typeqOfTopic[6] = {nullptr, "1", "2", "3", "4", "0"};

    for (int cless : {0, 1}) {
        for (int topic = 0; topic < 6; ++topic) {
            // Threshold 0 makes a counter of 0 fulfilled as well, so fulfilled can exceed right
            // once there.
            for (int threshold : {0, 1, 4}) {
                SCOPED_TRACE(QStringLiteral("cless %1 topic %2 threshold %3")
                                 .arg(cless)
                                 .arg(topic)
                                 .arg(threshold)
                                 .toStdString());
                f.settings.setCless(cless);
                f.settings.setClesson(3);
                f.settings.setTypeqq(topic);
                f.settings.setNotestrght(threshold);
                stats.STATUSREFRESH_ALL();

                // Typeq<>999 applies just when neither lesson nor topic is chosen. With a lesson
                // and topic 0 the condition is "Lesson=3" alone, so the 999 record in that lesson
                // is counted; with topic 5 and all lessons it is "Typeq=0".
                auto scopeFor = [&](int t) {
                    QString where = cless ? QStringLiteral("Lesson=3") : QString();
                    if (t == 0 && !cless)
                        where = QStringLiteral("Typeq<>999");
                    if (t != 0)
                        where += (where.isEmpty() ? "" : " AND ") + QStringLiteral("Typeq=") + typeqOfTopic[t];
                    return QStringLiteral("FROM tst WHERE ") + where;
                };
                // COUNT of a column skips NULL, so the record without GoodAnsWA is missing from
                // each count, even from those on GoodAnsQS.
                const QString head = QStringLiteral("SELECT COUNT(GoodAnsWA) as CNT ");
                const QString scope = scopeFor(topic);
                const QString pair = QStringLiteral("FROM tst WHERE Typeq<>999");
                const StatisticsCache& c = stats.cache();
                EXPECT_EQ(c.totalSelection, f.count(head + scope));
                EXPECT_EQ(c.totalPair, f.count(head + pair));
                // The topic counts follow the lesson choice but not the chosen topic.
                for (int t = 0; t < 6; ++t)
                    EXPECT_EQ(c.topicCounts[size_t(t)], f.count(head + scopeFor(t))) << "topic " << t;
                for (int user = 0; user < 2; ++user) {
                    for (int d = 0; d < 2; ++d) {
                        const QString r = QLatin1String(counters[user][d]);
                        const QString m = QString::number(threshold);
                        const UserDirectionCounts& u = c.counts[size_t(user)][size_t(d)];
                        EXPECT_EQ(u.rightOnceSelection, f.count(head + scope + " AND " + r + ">0"));
                        EXPECT_EQ(u.fulfilledSelection, f.count(head + scope + " AND " + r + ">=" + m));
                        EXPECT_EQ(u.rightOncePair, f.count(head + pair + " AND " + r + ">0"));
                        EXPECT_EQ(u.fulfilledPair, f.count(head + pair + " AND " + r + ">=" + m));
                    }
                }
            }
        }
    }
}

TEST_F(StatisticsTest, SwitchingUserOrDirectionShowsCacheWithoutQuery)
{
    f.add(1, 1, {1, 2, 6, 0});
    f.add(1, 2, {0, 5, 6, 6});
    f.add(2, 1, {0, 0, 1, 0});
    stats.STATUSREFRESH_ALL();

    int statements = 0;
    // Installed after the full refresh, so it counts just the statements run by the switches.
    f.db.Trace = [&statements](const QString&) { ++statements; };
    // For user 0, direction 1 the counters are 2, 5 and 0: two right once, one fulfilled. The last
    // case returns to the starting choice.
    struct Case {
        int whoq, directionq;
        std::array<int, 6> numbers;
    } cases[] = {
        {0, 1, {3, 2, 1, 3, 2, 1}},
        {1, 0, {3, 3, 2, 3, 3, 2}},
        {1, 1, {3, 1, 1, 3, 1, 1}},
        {0, 0, {3, 1, 0, 3, 1, 0}},
    };
    QSignalSpy overview(&stats, &Statistics::overviewRefreshRequested);
    for (const Case& c : cases) {
        Settings::LoadingGuard quiet(f.settings); // keep the settings writes out of the statement count
        f.settings.setWhoq(c.whoq);
        f.settings.setDirectionq(c.directionq);
        stats.STATUSREFRESH_ALL_VIRTUAL();
        EXPECT_EQ(stats.numbers(), c.numbers) << c.whoq << c.directionq;
    }
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(overview.count(), 4);
    stats.STATUSREFRESH_ALL();
    EXPECT_GT(statements, 0); // the trace does see the full refresh
    // All sixteen bars carry their cached values.
    EXPECT_EQ(stats.bars(1, Direction::PL).values, (UserDirectionCounts{1, 1, 1, 1}));
    EXPECT_EQ(stats.bars(0, Direction::PL).selectionMaximum, 3);
}

TEST_F(StatisticsTest, HiddenPanelsKeepTheLastComputedNumbers)
{
    const int id = f.add(1, 1, {1, 0, 0, 0});
    f.add(1, 2);
    stats.STATUSREFRESH_ALL();
    EXPECT_EQ(stats.cache().counts[0][0].rightOncePair, 1);

    bool visible = false;
    // The callback reads the local variable when asked, so setting visible later is enough to show
    // the panels.
    stats.setPanelsVisible([&visible] { return visible; });
    f.setCounter(id, "GoodAnsWAF", 1);
    f.add(1, 3);
    stats.STATUSREFRESH_ALL();
    // Topics are always recounted; the counts wait for a visible panel.
    EXPECT_EQ(stats.cache().topicCounts[3], 1);
    EXPECT_EQ(stats.cache().totalPair, 2);
    f.settings.setDirectionq(1);
    stats.STATUSREFRESH_ALL_VIRTUAL();
    // GoodAnsWAF is 1 in the table by now, but the cached count from before is still shown.
    EXPECT_EQ(stats.numbers()[4], 0);

    visible = true;
    stats.STATUSREFRESH_ALL();
    EXPECT_EQ(stats.numbers(), (std::array<int, 6>{3, 1, 0, 3, 1, 0}));
}

TEST_F(StatisticsTest, TopicsWithoutRecordsInTheLessonAreUnavailable)
{
    f.add(1, 1);
    f.add(1, 0); // "other" is topic choice 5
    f.add(2, 2);
    f.add(2, 4);

    // Cleared before each refresh, so a match means that all six topics were reported again, even
    // those whose state did not change.
    QMap<int, bool> shown;
    QObject::connect(&stats, &Statistics::topicAvailabilityChanged,
                     [&shown](int topic, bool on) { shown[topic] = on; });
    struct Case {
        int cless, lesson;
        QMap<int, bool> expected;
    } cases[] = {
        {0, 1, {{0, true}, {1, true}, {2, true}, {3, false}, {4, true}, {5, true}}},
        {1, 1, {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, true}}},
        {1, 2, {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}, {5, false}}},
        {1, 3, {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}}},
    };
    for (const Case& c : cases) {
        f.settings.setCless(c.cless);
        f.settings.setClesson(c.lesson);
        shown.clear();
        stats.STATUSREFRESH_ALL();
        EXPECT_EQ(shown, c.expected) << c.cless << " " << c.lesson;
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ(stats.topicAvailable(t), c.expected[t]);
    }
}

TEST_F(StatisticsTest, VerdictRefreshMovesOnlyTheActiveBars)
{
    const int a = f.add(1, 1);
    const int b = f.add(1, 1);
    stats.STATUSREFRESH_ALL();

    f.settings.setWhoq(1);
    f.settings.setDirectionq(1);
    f.setCounter(a, "GoodAnsQSF", 1);
    f.setCounter(b, "GoodAnsWA", 1); // another user's counter: its bars wait for a full refresh
    f.add(2, 1);
    QSignalSpy finished(&stats, &Statistics::progressFinished);
    stats.STATUSREFRESH_ACTIVE();

    EXPECT_EQ(stats.numbers(), (std::array<int, 6>{3, 1, 0, 3, 1, 0}));
    EXPECT_EQ(stats.bars(1, Direction::PL).values, (UserDirectionCounts{1, 0, 1, 0}));
    // The active user's other direction takes the new maximum of 3 but keeps its old values; user
    // 0 keeps the old maximum of 2 too.
    EXPECT_EQ(stats.bars(1, Direction::LP).pairMaximum, 3);
    EXPECT_EQ(stats.bars(1, Direction::LP).values, UserDirectionCounts{});
    EXPECT_EQ(stats.bars(0, Direction::LP).values, UserDirectionCounts{});
    EXPECT_EQ(stats.bars(0, Direction::LP).pairMaximum, 2);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(StatisticsTest, FailedRefreshStillEndsTheProgress)
{
    // The quote breaks the SQL built from the table name, which makes the refresh throw;
    // progressFinished must still come once.
    stats.setTable(QStringLiteral("tst\" WHERE 1"));
    QSignalSpy finished(&stats, &Statistics::progressFinished);
    EXPECT_THROW(stats.STATUSREFRESH_ALL(), TSLError);
    EXPECT_EQ(finished.count(), 1);

    // No pair: everything counts as empty, no statement runs.
    stats.setTable(QString());
    stats.STATUSREFRESH_ALL();
    EXPECT_EQ(stats.numbers(), (std::array<int, 6>{}));
    EXPECT_FALSE(stats.topicAvailable(0));
}

} // namespace
