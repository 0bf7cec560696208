// The statistics, the lesson chart and the lesson count read a piece of the pair
// at a time (the start-up fill-in): the pieces must add up to the one reading of
// the whole pair, and a write, another pair or a full refresh in between must
// never leave numbers of another state of the data behind.
#include "core/PairSwitch.h"
#include "drill/Chart.h"
#include "drill/Statistics.h"
#include "stats_pairfixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct PiecedRefreshTest : ::testing::Test {
    PairFixture f;

    void SetUp() override
    {
        f.settings.setWhoq(0);
        f.settings.setDirectionq(0);
        f.settings.setCless(0);
        f.settings.setTypeqq(0);
        f.settings.setNotestrght(4);
        QRandomGenerator rng(11);
        for (int i = 0; i < 60; ++i)
            f.add(1 + int(rng.bounded(5)), i % 20 == 0 ? 999 : int(rng.bounded(5)),
                  {int(rng.bounded(6)), int(rng.bounded(6)), int(rng.bounded(6)), int(rng.bounded(6))});
        // Lessons and counters a hand edit can leave, and gaps in the rowids.
        const SLValue odd[][3] = {{QByteArray("3"), 1, 5},     {2.5, 1, 4},   {nullptr, 2, 6},
                                  {3.0, 1, QByteArray("x")},   {20000, 1, 2}, {QByteArray("seven"), 0, 1},
                                  {QByteArray(""), 1, nullptr}};
        for (const auto& o : odd)
            f.db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq, GoodAnsWA) VALUES (?, 'odd', "
                                        "'odd', ?, ?, ?)"),
                         {f.nextId++, o[0], o[1], o[2]});
        f.db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq, GoodAnsWA) VALUES (?, 'odd', "
                                    "'odd', x'0102', 1, 3)"),
                     {f.nextId++});
        f.db.ExecSQL(QStringLiteral("DELETE FROM tst WHERE Id % 7 = 0"));
        f.db.Commit();

        f.db.ExecSQL(PairStatements::createPairTable(QStringLiteral("other"), true, true));
        f.db.ExecSQL(QStringLiteral("INSERT INTO other (Id, L1, L2, Lesson, Typeq, GoodAnsWA) VALUES (1, 'a', 'b', 2, "
                                    "1, 5), (2, 'c', 'd', 9, 1, 1)"));
        f.db.Commit();
    }
};

// The three readings of the fill-in on one table, in pieces of at most `rows` rows.
struct Readings {
    PairFixture& f;
    Statistics stats{f.db, f.settings};
    LessonChart chart{f.db, f.settings};
    LessonCountInPieces lessons;
    PairLoad load;
    bool statsMore = true;
    bool chartMore = true;
    int charts = 0;

    Readings(PairFixture& fixture, const QString& table, qint64 rows) : f(fixture), lessons(rows)
    {
        stats.setRowsPerPiece(rows);
        chart.setRowsPerPiece(rows);
        QObject::connect(&chart, &LessonChart::chartChanged, [this] { ++charts; });
        setTable(table);
    }
    void setTable(const QString& table)
    {
        stats.setTable(table);
        chart.setTable(table);
        load.pair.table = table;
    }
    // One piece of each reading that has not ended; false once all have.
    bool readPieceOfEach()
    {
        statsMore = statsMore && stats.refreshAllInPieces();
        chartMore = chartMore && chart.refChart1InPieces();
        if (!load.lessonsCounted)
            lessons.readPiece(f.db, load);
        return statsMore || chartMore || !load.lessonsCounted;
    }
    // How many turns it took.
    int readToTheEnd()
    {
        int turns = 1;
        while (readPieceOfEach())
            ++turns;
        return turns;
    }
    // Each reading as the one reading of the whole table gives it.
    void expectAsWhole(const QString& table)
    {
        Statistics whole(f.db, f.settings);
        whole.setTable(table);
        whole.STATUSREFRESH_ALL();
        EXPECT_EQ(stats.cache(), whole.cache());

        LessonChart wholeChart(f.db, f.settings);
        wholeChart.setTable(table);
        wholeChart.refChart1();
        EXPECT_EQ(chart.data().bars, wholeChart.data().bars);
        EXPECT_EQ(chart.data().grid, wholeChart.data().grid);
        EXPECT_EQ(charts, 1);

        PairLoad wholeLoad;
        wholeLoad.pair.table = table;
        countLessons(f.db, wholeLoad);
        EXPECT_TRUE(load.lessonsCounted);
        EXPECT_EQ(load.lessons, wholeLoad.lessons);
        EXPECT_EQ(load.lessonsBeyond, wholeLoad.lessonsBeyond);
    }
};

TEST_F(PiecedRefreshTest, PiecesAddUpToTheWholePair)
{
    struct Choice {
        int whoq, directionq, cless, clesson, typeqq, threshold;
    } choices[] = {{0, 0, 0, 1, 0, 4}, {1, 1, 1, 3, 0, 0}, {0, 1, 0, 1, 2, 1}, {1, 0, 1, 2, 5, 5}};
    for (const qint64 rows : {1, 3, 1000}) {
        for (const Choice& c : choices) {
            SCOPED_TRACE(QStringLiteral("%1 rows a piece, user %2 direction %3 cless %4 lesson %5 topic %6")
                             .arg(rows)
                             .arg(c.whoq)
                             .arg(c.directionq)
                             .arg(c.cless)
                             .arg(c.clesson)
                             .arg(c.typeqq)
                             .toStdString());
            f.settings.setWhoq(c.whoq);
            f.settings.setDirectionq(c.directionq);
            f.settings.setCless(c.cless);
            f.settings.setClesson(c.clesson);
            f.settings.setTypeqq(c.typeqq);
            f.settings.setNotestrght(c.threshold);
            Readings r(f, f.table, rows);
            const int turns = r.readToTheEnd();
            if (rows < 10) {
                EXPECT_GT(turns, 10) << "read in many pieces";
            }
            r.expectAsWhole(f.table);
        }
    }
}

// A verdict, a new record or a record moved to another lesson between two
// pieces: the numbers at the end are those of the pair after the write.
TEST_F(PiecedRefreshTest, AWriteBetweenTwoPiecesIsCountedInFull)
{
    Readings r(f, f.table, 4);
    for (int piece = 0; piece < 3; ++piece)
        ASSERT_TRUE(r.readPieceOfEach());
    // Rows of the pieces already read.
    f.setCounter(1, QStringLiteral("GoodAnsWA"), 9);
    f.db.ExecSQL(QStringLiteral("UPDATE tst SET Lesson=40 WHERE Id=2"));
    f.db.Commit();
    f.add(6, 1, {5, 5, 5, 5});

    r.readToTheEnd();
    r.expectAsWhole(f.table);
    EXPECT_EQ(r.load.lessons, 40);
}

// The learner switches pair half-way: what lands is the new pair's.
TEST_F(PiecedRefreshTest, AnotherPairBetweenTwoPiecesIsReadInstead)
{
    Readings r(f, f.table, 4);
    ASSERT_TRUE(r.readPieceOfEach());
    r.setTable(QStringLiteral("other"));
    r.readToTheEnd();
    r.expectAsWhole(QStringLiteral("other"));
    EXPECT_EQ(r.stats.cache().totalPair, 2);
    EXPECT_EQ(r.chart.data().bars.size(), 2);
    EXPECT_EQ(r.load.lessons, 9);
}

// A full refresh half-way has shown everything: the reading ends and shows nothing more.
TEST_F(PiecedRefreshTest, AFullRefreshBetweenTwoPiecesEndsTheReading)
{
    Readings r(f, f.table, 4);
    ASSERT_TRUE(r.readPieceOfEach());
    r.stats.STATUSREFRESH_ALL();
    r.chart.refChart1();
    const StatisticsCache shown = r.stats.cache();
    QSignalSpy numbers(&r.stats, &Statistics::numbersChanged);
    EXPECT_FALSE(r.stats.refreshAllInPieces());
    EXPECT_FALSE(r.chart.refChart1InPieces());
    EXPECT_TRUE(numbers.isEmpty());
    EXPECT_EQ(r.charts, 1);
    EXPECT_EQ(r.stats.cache(), shown);
}

} // namespace
