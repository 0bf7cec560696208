/*
 * Checks how the clock widget formats seconds and how it counts in real time while it is started,
 * stopped and reset.
 */
#include "widgets/ClockWidget.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ClockWidget, FormatsElapsedTime)
{
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},      {59, "00:59"},     {60, "01:00"},       {61, "01:01"},       {3599, "59:59"},
        {3600, "1:00:00"}, {3661, "1:01:01"}, {86399, "23:59:59"}, {90000, "25:00:00"}, {-5, "00:00"},
    };
    // Hours do not wrap at a day, so 90000 seconds give 25:00:00, and a negative value is stored
    // as 0 and not just shown that way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TClockWidget::formatSeconds(c.seconds), QString::fromLatin1(c.text));
        TClockWidget clock;
        clock.setSeconds(c.seconds);
        EXPECT_EQ(clock.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(clock.seconds(), std::max(0, c.seconds));
    }
}

TEST(ClockWidget, CountsWhileRunningAndKeepsTheValueWhenStopped)
{
    TClockWidget clock;
    clock.setSeconds(58);
    QSignalSpy spy(&clock, &TClockWidget::secondsChanged);
    clock.start();
    EXPECT_TRUE(clock.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(clock.seconds(), 59, 3000);
    clock.stop();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_GE(spy.count(), 1);
    const int stopped = clock.seconds();
    // Longer than one second, so a clock that was still counting would have moved on by then.
    QTest::qWait(1100);
    EXPECT_EQ(clock.seconds(), stopped);
    EXPECT_EQ(clock.text(), TClockWidget::formatSeconds(stopped));

    // Resetting a running clock counts on from zero.
    clock.start();
    clock.reset();
    // A tick may fall between the reset and this line, so 1 is accepted too.
    EXPECT_LE(clock.seconds(), 1);
    clock.stop();
}

} // namespace
