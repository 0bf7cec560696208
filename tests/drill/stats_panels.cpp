/*
 * Fills a pair table with three records, runs one full statistics refresh and checks what the bars
 * and number fields of two widgets then show.
 */
#include "drill/StatisticsPanels.h"
#include "stats_pairfixture.h"
#include "widgets/LevelBar.h"

#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

TEST(StatisticsPanels, BarsFieldsAndProgressFollowTheRefreshes)
{
    PairFixture f;
    f.add(1, 1, {5, 1, 0, 2});
    f.add(1, 2, {1, 0, 0, 0});
    f.add(2, 1, {0, 0, 0, 0});
    {
        Settings::LoadingGuard quiet(f.settings);
        f.settings.setCless(1);
        f.settings.setClesson(1);
        f.settings.setTypeqq(0);
        f.settings.setNotestrght(5);
        f.settings.setWhoq(0);
        f.settings.setDirectionq(0);
    }
    Statistics stats(f.db, f.settings);
    stats.setTable(f.table);
    // Both widgets exist before the refresh, because they are expected to take their numbers from
    // it.
    TStatisticsPage page(stats);
    TStatisticsCounts counts(stats);
    stats.STATUSREFRESH_ALL();

    auto bar = [&page](int n) { return page.findChild<TLevelBar*>(QStringLiteral("VrLevelBar%1").arg(n)); };
    // User 1 "L-P": right once 2 of 2 in lesson 1, fulfilled 1; in the pair 2 and 1 of 3.
    const int lp[4][2] = {{2, 2}, {1, 2}, {2, 3}, {1, 3}};
    // Bars 1 to 4 go from right once to fulfilled, first for the selection and then for the pair.
    // With threshold 5 the counter of 5 fulfils and the counter of 1 does not.
    for (int b = 0; b < 4; ++b) {
        ASSERT_NE(bar(b + 1), nullptr);
        EXPECT_EQ(bar(b + 1)->value(), lp[b][0]);
        EXPECT_EQ(bar(b + 1)->maximum(), lp[b][1]);
    }
    // GoodAnsQSF is 2 in the first record: above 0, so bar 13 shows 1, but below the threshold of
    // 5, so bar 14 shows 0.
    EXPECT_EQ(bar(13)->value(), 1); // user 2 "P-L" right once in the selection
    EXPECT_EQ(bar(14)->value(), 0);
    EXPECT_FALSE(page.findChild<QProgressBar*>("VrProgressBar2")->isVisibleTo(&page));

    const char* names[6] = {"xQ8", "xQ9", "xQ10", "xQ11", "xQ12", "xQ13"};
    const char* expected[6] = {"2", "2", "1", "3", "2", "1"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(counts.findChild<QLabel*>(names[i])->text(), expected[i]) << names[i];
    EXPECT_EQ(counts.findChild<QLineEdit*>("B2")->text(), "2");
    EXPECT_FALSE(counts.findChild<QLineEdit*>("B2")->isVisibleTo(&counts));

    page.setUserName(1, QStringLiteral("Eva"));
    EXPECT_EQ(page.findChild<QGroupBox*>("mxFlatPanel12")->title(), " Eva");
}

} // namespace
