/*
 * Gives the same chart data to the bar view and the grid and checks what each displays, then that
 * a second chart replaces the first and that the popup menu copies a picture.
 */
#include "drill/ChartPanel.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QClipboard>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

TEST(LessonChartPanel, ShowsBothSharesAndTheGridRows)
{
    const LessonChartData data{{{1, 75, 25}, {3, 33, 0}}, {{1, 4, 3, 1}, {3, 3, 1, 0}}};
    TLessonChartView view;
    TLessonChartGrid grid;
    view.showChart(data);
    grid.showChart(data);

    EXPECT_EQ(view.lessonAxis()->categories(), (QStringList{"1", "3"}));
    EXPECT_EQ(view.bars(), data.bars);
    // Labels run series by series, not lesson by lesson: 75 and 33 from the first, then 25 and 0
    // from the second. A zero share keeps its label.
    EXPECT_EQ(view.valueLabels(), (QStringList{"75", "33", "25", "0"}));
    EXPECT_EQ(view.series1Colour(), QColor(128, 0, 0));
    EXPECT_EQ(view.series2Colour(), QColor(128, 128, 255));
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 2)->text(), "3");
    EXPECT_EQ(grid.item(1, 0)->text(), "3");
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), "1x správně");

    // A second refresh replaces the bars, never appends to them.
    view.showChart({{{2, 100, 100}}, {{2, 1, 1, 1}}});
    EXPECT_EQ(view.valueLabels(), (QStringList{"100", "100"}));
    EXPECT_EQ(view.lessonAxis()->categories(), QStringList{"2"});

    view.resize(300, 200);
    // The copy command is reached by position, so it must stay first in the menu.
    view.popupMenu()->actions().first()->trigger();
    EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
}

} // namespace
