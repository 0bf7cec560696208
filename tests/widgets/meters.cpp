// Level bar and power meter: values stay inside the range, and the lit segments
// never divide by an empty range.
#include "widgets/LevelBar.h"
#include "widgets/PowerMeter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One table drives both clamp tests; expected assumes a range that starts at 0.
struct ClampCase {
    const char* name;
    int maximum;
    int value;
    int expected;
};

const ClampCase kClampCases[] = {
    {"inside", 100, 37, 37},           {"at maximum", 100, 100, 100},
    {"beyond maximum", 100, 101, 100}, {"far beyond", 10, 1 << 30, 10},
    {"negative", 100, -1, 0},          {"most negative", 100, std::numeric_limits<int>::min(), 0},
    {"empty range", 0, 5, 0},          {"negative maximum counts as empty", -7, 3, 0},
};

TEST(LevelBar, ClampsValueIntoRange)
{
    for (const ClampCase& c : kClampCases) {
        SCOPED_TRACE(c.name);
        TLevelBar bar;
        // The maximum goes in first, so that setValue clamps against the range under test.
        bar.setMaximum(c.maximum);
        bar.setValue(c.value);
        EXPECT_EQ(bar.value(), c.expected);
        EXPECT_GE(bar.maximum(), 0);
    }
}

TEST(PowerMeter, ClampsValueIntoRange)
{
    for (const ClampCase& c : kClampCases) {
        SCOPED_TRACE(c.name);
        TPowerMeter meter;
        meter.setMaximum(c.maximum);
        meter.setValue(c.value);
        // A negative maximum pulls the minimum down with it, so the range stays valid.
        EXPECT_EQ(meter.value(), std::clamp(c.value, meter.minimum(), meter.maximum()));
        EXPECT_LE(meter.minimum(), meter.maximum());
        // With a maximum of -7 the meter's range ends below 0, so the value 3 stops at that end
        // and not at the table's 0.
        if (c.maximum >= 0) {
            EXPECT_EQ(meter.value(), c.expected);
        }
    }
}

TEST(Meters, LoweringTheMaximumPullsTheValueDown)
{
    TLevelBar bar;
    bar.setMaximum(50);
    bar.setValue(40);
    // The spy starts once the value is 40, so it counts the drop to 10 alone and shows that
    // setMaximum signals it once.
    QSignalSpy barSpy(&bar, &TLevelBar::valueChanged);
    bar.setMaximum(10);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(barSpy.count(), 1);

    // The drill resets its meters to maximum 0 and value 0 at start.
    TPowerMeter meter;
    meter.setValue(60);
    meter.setMaximum(0);
    EXPECT_EQ(meter.value(), 0);
    EXPECT_EQ(meter.litSegments(), 0);
    // The meter must recover from the empty range: with the maximum back at 3, the value 2 is
    // kept.
    meter.setMaximum(3);
    meter.setValue(2);
    EXPECT_EQ(meter.value(), 2);
}

TEST(PowerMeter, MinimumAboveMaximumKeepsTheRangeValid)
{
    TPowerMeter meter;
    meter.setRange(0, 100);
    meter.setValue(20);
    // The new minimum lifts the maximum from 100 and the value from 20 up to 150.
    meter.setMinimum(150);
    EXPECT_EQ(meter.minimum(), 150);
    EXPECT_EQ(meter.maximum(), 150);
    EXPECT_EQ(meter.value(), 150);
    // In a reversed range the minimum wins: 10 to 5 becomes 10 to 10.
    meter.setRange(10, 5);
    EXPECT_EQ(meter.maximum(), 10);
    EXPECT_EQ(meter.value(), 10);
}

// The expected counts follow value * 20 / maximum with both ends pinned: 1 of 1000000 still lights
// 1, and 999 of 1000 lights 19 although 19.98 would round to 20. For a value of 1000000000 the
// product is 20000000000, too large for a 32-bit int.
TEST(Meters, LitSegments)
{
    struct Case {
        const char* name;
        int maximum;
        int value;
        int lit; // of 20 segments
    } cases[] = {
        {"zero", 100, 0, 0},
        {"full", 100, 100, 20},
        {"half", 100, 50, 10},
        {"a single count on a large scale still shows", 1000000, 1, 1},
        {"one short of full is not full", 1000, 999, 19},
        {"empty range", 0, 0, 0},
        {"byte totals do not overflow", 2000000000, 1000000000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLevelBar bar;
        bar.setMaximum(c.maximum);
        bar.setValue(c.value);
        EXPECT_EQ(bar.litSegments(), c.lit);
        TPowerMeter meter;
        meter.setMaximum(c.maximum);
        meter.setValue(c.value);
        EXPECT_EQ(meter.litSegments(), c.lit);
    }
    // Only the maximum lights the last segment.
    TLevelBar bar;
    bar.setMaximum(20);
    bar.setValue(19);
    EXPECT_EQ(bar.litSegments(), 19);
}

} // namespace
