// Every instrument paints something, and what it paints follows its state.
#include "widgets/ClockWidget.h"
#include "widgets/FlipPanel.h"
#include "widgets/GradientPanel.h"
#include "widgets/LevelBar.h"
#include "widgets/NavigationBar.h"
#include "widgets/PowerMeter.h"
#include "widgets/RockerSwitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A default QSize is invalid (-1 by -1), so leaving out the size selects the widget's own hint.
// grab() paints the widget without showing it on screen.
QImage render(QWidget& w, QSize size = {})
{
    w.resize(size.isValid() ? size : w.sizeHint());
    return w.grab().toImage();
}

// Collects each pixel's colour in a set, so the count tells a flat fill (1) from a drawn face.
int distinctColours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}

// The two callables of a row belong together: change casts the widget with static_cast to the
// class that make built, so both must name the same class.
struct RenderCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    // Changes the state so that the picture must change.
    std::function<void(QWidget&)> change;
};

// The rows hold only callables, so no widget exists until a test calls make. Widgets need a
// running QApplication, and so do the standard icons of the navigation bar.
const std::vector<RenderCase>& renderCases()
{
    static const std::vector<RenderCase> cases = {
        {"level bar",
         [] {
             auto w = std::make_unique<TLevelBar>();
             // With a maximum of 10, the later value 7 stands for 14 of the 20 segments.
             w->setMaximum(10);
             return w;
         },
         [](QWidget& w) { static_cast<TLevelBar&>(w).setValue(7); }},
        {"power meter", [] { return std::make_unique<TPowerMeter>(); },
         [](QWidget& w) { static_cast<TPowerMeter&>(w).setValue(90); }},
        {"digital clock", [] { return std::make_unique<TClockWidget>(); },
         [](QWidget& w) { static_cast<TClockWidget&>(w).setSeconds(754); }},
        {"analog clock",
         [] {
             auto w = std::make_unique<TClockWidget>();
             // The same class appears twice, because the analog face is a picture of its own.
             w->setAnalog(true);
             return w;
         },
         [](QWidget& w) { static_cast<TClockWidget&>(w).setSeconds(15); }},
        {"rocker switch",
         [] {
             auto w = std::make_unique<TRockerSwitch>();
             w->setTexts("Stop", "Start");
             return w;
         },
         [](QWidget& w) { static_cast<TRockerSwitch&>(w).setChecked(true); }},
        {"flip panel",
         [] {
             auto w = std::make_unique<TFlipPanel>("Limits");
             w->setContent(new QLabel("10 s"));
             return w;
         },
         [](QWidget& w) { static_cast<TFlipPanel&>(w).setExpanded(false); }},
        {"navigation bar",
         [] {
             auto w = std::make_unique<TNavigationBar>();
             w->addItem("Test", QApplication::style()->standardIcon(QStyle::SP_MediaPlay));
             w->addItem("Přehled", QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
             return w;
         },
         [](QWidget& w) { static_cast<TNavigationBar&>(w).setCurrentIndex(1); }},
        {"gradient panel",
         [] {
             auto w = std::make_unique<TGradientPanel>();
             // Starts as plain white, so that the change to a white-to-grey gradient must show.
             w->setBackground(Qt::white);
             return w;
         },
         [](QWidget& w) { static_cast<TGradientPanel&>(w).setGradient(true, Qt::white, QColor(210, 210, 210)); }},
    };
    return cases;
}

TEST(Render, EveryWidgetPaintsAndFollowsItsState)
{
    for (const RenderCase& c : renderCases()) {
        SCOPED_TRACE(c.name);
        auto w = c.make();
        // The size is read once and used for both pictures. Images of different sizes are unequal
        // anyway, so a hint that changed with the state would hide a widget that paints the same
        // face.
        const QSize size = w->sizeHint();
        // Stops the test here, since an empty size would give no image to compare.
        ASSERT_FALSE(size.isEmpty());
        EXPECT_LE(w->minimumSizeHint().width(), size.width());
        EXPECT_LE(w->minimumSizeHint().height(), size.height());

        const QImage before = render(*w, size);
        ASSERT_FALSE(before.isNull());
        // A plain gradient panel is one colour by design; everything else draws a face.
        if (std::string(c.name) != "gradient panel") {
            EXPECT_GT(distinctColours(before), 3);
        }
        c.change(*w);
        const QImage after = render(*w, size);
        EXPECT_NE(before, after);
    }
}

TEST(Render, GradientRunsFromStartToEnd)
{
    TGradientPanel panel;
    panel.setGradient(true, QColor(255, 0, 0), QColor(0, 0, 255));
    const QImage img = render(panel, QSize(50, 100));
    // The samples lie one pixel inside each end, where the blend is still close to the pure
    // colour; the limit 200 of 255 leaves room for rounding.
    EXPECT_GT(qRed(img.pixel(25, 1)), 200);
    EXPECT_GT(qBlue(img.pixel(25, 98)), 200);

    // Right to left puts the start colour at the right edge, so red is expected at x = 98 and blue
    // at x = 1.
    panel.setGradientDirection(TGradientPanel::GradientDirection::RightToLeft);
    const QImage side = render(panel, QSize(100, 50));
    EXPECT_GT(qRed(side.pixel(98, 25)), 200);
    EXPECT_GT(qBlue(side.pixel(1, 25)), 200);

    // Once the gradient is off, the two colours passed along must not show; the pixel has to match
    // the background exactly.
    panel.setGradient(false, Qt::red, Qt::blue);
    panel.setBackground(QColor(0, 128, 0));
    EXPECT_EQ(render(panel, QSize(20, 20)).pixel(10, 10), QColor(0, 128, 0).rgb());
}

TEST(SizeHint, LeavesRoomForTheTexts)
{
    // The bold width is the yardstick for the rocker, the panel header and the navigation bar, so
    // their hints must exceed the text even in bold.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const QString longText = "Zahájení zkoušení";

    TRockerSwitch rocker;
    rocker.setTexts("Stop", longText);
    EXPECT_GT(rocker.sizeHint().width(), fm.horizontalAdvance(longText));

    TFlipPanel panel(longText);
    EXPECT_GT(panel.headerButton()->sizeHint().width(), fm.horizontalAdvance(longText));

    TNavigationBar bar;
    bar.addItem("Nahrávání");
    bar.addItem(longText + " " + longText);
    // Every word fits on its line, and the text in at most two lines.
    const QRect item = [&] {
        // The item's place depends on the bar's size, so the bar takes its hint before itemRect is
        // read.
        bar.resize(bar.sizeHint());
        return bar.itemRect(1);
    }();
    EXPECT_GT(item.width(), fm.horizontalAdvance("Nahrávání"));
    // Wraps the text in a width 12 pixels smaller than the item. The height of 1000 only gives the
    // wrap room to grow, so the result shows how many lines are needed.
    const QRect needed = fm.boundingRect(QRect(0, 0, item.width() - 12, 1000), Qt::TextWordWrap, bar.itemText(1));
    EXPECT_LE(needed.height(), 2 * fm.height());

    TLevelBar level;
    level.setMaximum(1234567);
    // The value equals the maximum, so all seven digits have to fit; this width is measured in the
    // plain application font.
    level.setValue(1234567);
    EXPECT_GT(level.sizeHint().width(), QFontMetrics(QApplication::font()).horizontalAdvance("1234567"));

    TClockWidget clock;
    // The narrow width must be taken before setSeconds, as the hint changes with the time shown.
    const int shortWidth = clock.sizeHint().width();
    clock.setSeconds(3600);
    EXPECT_GT(clock.sizeHint().width(), shortWidth); // room for the hours
}

} // namespace
