/*
 * Checks the figures behind the lesson chart: for each lesson the records of the chosen topic,
 * those with a counter above zero, those that reach the threshold, and the last two as rounded
 * percentages. Each computing test fills the fixture's table, adjusts the settings, calls
 * refChart1 and reads data() or the work tables.
 */
#include "drill/Chart.h"
#include "stats_pairfixture.h"
#include "storage/SLError.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct LessonChartTest : ::testing::Test {
    // Declared before chart, which is constructed from its database and settings.
    PairFixture f;
    LessonChart chart{f.db, f.settings};

    void SetUp() override
    {
        chart.setTable(f.table);
        f.settings.setWhoq(0);
        f.settings.setDirectionq(0);
        f.settings.setTypeqq(0);
        // A record is fulfilled from this count on: a counter of exactly 5 qualifies.
        f.settings.setNotestrght(5);
    }
    // Records of one lesson and topic whose GoodAnsWA counters are given.
    void lesson(int lesson, int typeq, std::initializer_list<int> counters)
    {
        for (int c : counters)
            f.add(lesson, typeq, {c, 0, 0, 0});
    }
};

TEST_F(LessonChartTest, SharesAreRoundedPercentOfTheLesson)
{
    lesson(1, 1, {1, 2, 5, 0}); // 3 right once, 1 fulfilled
    lesson(2, 1, {0, 3, 0});    // 1 of 3
    lesson(4, 2, {4, 0, 9});    // 2 of 3; lesson 3 has no records
    QSignalSpy changed(&chart, &LessonChart::chartChanged);
    chart.refChart1();

    ASSERT_EQ(changed.count(), 1);
    const LessonChartData& d = chart.data();
    // Rounded to the nearest whole: 1 of 3 is 33, 2 of 3 is 67.
    EXPECT_EQ(d.bars, (QList<LessonChartBar>{{1, 75, 25}, {2, 33, 0}, {4, 67, 33}}));
    EXPECT_EQ(d.grid, (QList<LessonChartRow>{{1, 4, 3, 1}, {2, 3, 1, 0}, {4, 3, 2, 1}}));
}

TEST_F(LessonChartTest, TopicChoiceDropsLessonsWithoutSuchRecords)
{
    lesson(1, 1, {1, 0});
    lesson(2, 2, {5});
    lesson(3, 0, {0, 6});
    struct Case {
        int topic;
        QList<LessonChartRow> grid;
    } cases[] = {
        {0, {{1, 2, 1, 0}, {2, 1, 1, 1}, {3, 2, 1, 1}}},
        {1, {{1, 2, 1, 0}}},
        {2, {{2, 1, 1, 1}}},
        {3, {}},
        {5, {{3, 2, 1, 1}}}, // "other" is Typeq 0
    };
    // One chart object serves all cases, so topic 3 also shows that an empty result clears the
    // rows of the case before.
    for (const Case& c : cases) {
        f.settings.setTypeqq(c.topic);
        chart.refChart1();
        EXPECT_EQ(chart.data().grid, c.grid) << "topic " << c.topic;
        EXPECT_EQ(chart.data().bars.size(), c.grid.size());
    }
}

TEST_F(LessonChartTest, CountsOnlyTheActiveUsersCounterInTheActiveDirection)
{
    // GoodAnsWA, GoodAnsWAF, GoodAnsQS, GoodAnsQSF
    f.add(1, 1, {9, 9, 9, 0});
    // The fourth counters are 0, 2, 5 and 0: two of four above zero and one at the threshold, so
    // 50 and 25. The nines in the other columns would change the counts if a wrong column were
    // read.
    f.add(1, 1, {0, 0, 0, 2});
    f.add(1, 1, {9, 9, 9, 5});
    f.add(1, 1, {0, 0, 0, 0});
    f.settings.setWhoq(1);
    f.settings.setDirectionq(1);
    // The lesson choice plays no part in the chart.
    f.settings.setCless(1);
    // No record belongs to lesson 7, so a chart that heeded this choice would come out empty.
    f.settings.setClesson(7);
    chart.refChart1();
    EXPECT_EQ(chart.query().rightCounter, "GoodAnsQSF");
    EXPECT_EQ(chart.data().grid, (QList<LessonChartRow>{{1, 4, 2, 1}}));
    EXPECT_EQ(chart.data().bars, (QList<LessonChartBar>{{1, 50, 25}}));
}

TEST_F(LessonChartTest, WorkTablesAreReplacedAtEveryRefresh)
{
    lesson(1, 1, {1});
    chart.refChart1();
    lesson(2, 1, {0});
    chart.refChart1();
    // Rows kept from the first refresh would make this three.
    EXPECT_EQ(f.count("SELECT count(*) as CNT FROM lngc4"), 2);
    EXPECT_EQ(f.count("SELECT count(*) as CNT FROM lngch"), 2);
    EXPECT_EQ(chart.data().bars, (QList<LessonChartBar>{{1, 100, 0}, {2, 0, 0}}));
}

TEST_F(LessonChartTest, RefusesAnythingButARightCounterOrATableName)
{
    // Column and table names cannot be bound as SQL parameters, so an unfit name has to be refused
    // with an exception.
    EXPECT_THROW(computeLessonChart(f.db, {f.table, "GoodAnsWA) from lang --", 0, 5}), TSLError);
    EXPECT_THROW(computeLessonChart(f.db, {"tst; DROP TABLE lang", "GoodAnsWA", 0, 5}), TSLError);
    // No active pair: an empty chart and no statement.
    chart.setTable(QString());
    chart.refChart1();
    EXPECT_TRUE(chart.data().bars.isEmpty());
}

} // namespace
