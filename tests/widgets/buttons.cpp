// The clickable widgets: rocker switch, flip panel, navigation bar, driven by mouse and keyboard.
#include "widgets/FlipPanel.h"
#include "widgets/NavigationBar.h"
#include "widgets/RockerSwitch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fifth of the height lies well inside the half and away from the middle, where a click flips
// the rocker in either state. At a height of 50 the two helpers give y = 10 and y = 40.
QPoint upperHalf(const QWidget& w)
{
    return {w.width() / 2, w.height() / 5};
}
QPoint lowerHalf(const QWidget& w)
{
    return {w.width() / 2, w.height() * 4 / 5};
}

class RockerSwitchTest : public ::testing::Test {
protected:
    // The rocker is a member, so each test starts with a new, unchecked one. It gets its texts
    // before its size because the hint is asked for the final content, and the click points are
    // computed from that size.
    void SetUp() override
    {
        // The first text belongs to the unchecked state and the second to the checked one, as the
        // click test shows.
        rocker.setTexts("Stop", "Start");
        rocker.resize(rocker.sizeHint());
        rocker.show();
    }
    TRockerSwitch rocker;
};

TEST_F(RockerSwitchTest, ClickFlipsItAndTellsWhichWay)
{
    QSignalSpy toggled(&rocker, &QAbstractButton::toggled);
    QSignalSpy upper(&rocker, &TRockerSwitch::upperClicked);
    QSignalSpy lower(&rocker, &TRockerSwitch::lowerClicked);
    ASSERT_FALSE(rocker.isChecked());

    QTest::mouseClick(&rocker, Qt::LeftButton, {}, upperHalf(rocker));
    EXPECT_TRUE(rocker.isChecked());
    EXPECT_EQ(rocker.text(), "Start");
    QTest::mouseClick(&rocker, Qt::LeftButton, {}, lowerHalf(rocker));
    EXPECT_FALSE(rocker.isChecked());
    EXPECT_EQ(rocker.text(), "Stop");
    // A click in the middle flips it whichever way it stands.
    QTest::mouseClick(&rocker, Qt::LeftButton);
    EXPECT_TRUE(rocker.isChecked());

    // Three flips in total. The click in the middle found the rocker unchecked and switched it on,
    // so it is reported as an upper click: two upper, one lower.
    EXPECT_EQ(toggled.count(), 3);
    EXPECT_EQ(upper.count(), 2);
    EXPECT_EQ(lower.count(), 1);
}

TEST_F(RockerSwitchTest, PressingTheHalfThatIsDownDoesNothing)
{
    rocker.setChecked(true);
    // The spies are created after setChecked(true), or the change made from code would already be
    // counted.
    QSignalSpy toggled(&rocker, &QAbstractButton::toggled);
    QSignalSpy upper(&rocker, &TRockerSwitch::upperClicked);
    QTest::mouseClick(&rocker, Qt::LeftButton, {}, upperHalf(rocker));
    EXPECT_TRUE(rocker.isChecked());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(upper.count(), 0);

    rocker.setChecked(false);
    QTest::mouseClick(&rocker, Qt::LeftButton, {}, lowerHalf(rocker));
    EXPECT_FALSE(rocker.isChecked());
}

// A key press has no position, so the direction follows from the state: switching on is reported
// as an upper click and switching off as a lower one.
TEST_F(RockerSwitchTest, SpaceKeyFlipsIt)
{
    QSignalSpy upper(&rocker, &TRockerSwitch::upperClicked);
    QSignalSpy lower(&rocker, &TRockerSwitch::lowerClicked);
    QTest::keyClick(&rocker, Qt::Key_Space);
    EXPECT_TRUE(rocker.isChecked());
    QTest::keyClick(&rocker, Qt::Key_Space);
    EXPECT_FALSE(rocker.isChecked());
    EXPECT_EQ(upper.count(), 1);
    EXPECT_EQ(lower.count(), 1);
}

TEST_F(RockerSwitchTest, SettingTheStateFromCodeIsNotAUserClick)
{
    // The drill sets the rocker when a test ends by itself; that must not start or stop anything again.
    QSignalSpy toggled(&rocker, &QAbstractButton::toggled);
    QSignalSpy upper(&rocker, &TRockerSwitch::upperClicked);
    QSignalSpy lower(&rocker, &TRockerSwitch::lowerClicked);
    rocker.setChecked(true);
    rocker.setChecked(false);
    // toggled is sent for changes from code too. Code that must react to the user alone has to
    // listen to upperClicked and lowerClicked.
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_EQ(upper.count() + lower.count(), 0);
}

TEST(FlipPanel, FoldsContentAndSignalsOnlyRealChanges)
{
    TFlipPanel panel("Lessons");
    auto* content = new QLabel("1 2 3");
    panel.setContent(content);
    panel.show();
    QSignalSpy spy(&panel, &TFlipPanel::expandedChanged);

    ASSERT_TRUE(panel.isExpanded());
    EXPECT_TRUE(content->isVisible());
    // The panel starts expanded, so this sets the state it already has and must not send a signal.
    panel.setExpanded(true);
    EXPECT_EQ(spy.count(), 0);

    panel.setExpanded(false);
    EXPECT_FALSE(content->isVisible());
    // The header button is checked while the panel is expanded, and it has to follow changes made
    // from code as well.
    EXPECT_FALSE(panel.headerButton()->isChecked());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), false);

    // The header folds it back out, by mouse and by keyboard.
    QTest::mouseClick(panel.headerButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.isExpanded());
    EXPECT_TRUE(content->isVisible());
    QTest::keyClick(panel.headerButton(), Qt::Key_Space);
    EXPECT_FALSE(panel.isExpanded());
    // The three signals are the fold from code, the unfold by mouse and the fold by key. In a spy
    // the first index picks the signal and the second its argument, here the new state.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(1).at(0).toBool(), true);
    EXPECT_EQ(spy.at(2).at(0).toBool(), false);

    // A folded panel is no taller than its header.
    EXPECT_LE(panel.sizeHint().height(), panel.headerButton()->sizeHint().height() + 2);
}

TEST(FlipPanel, ContentReplacementAndTitle)
{
    TFlipPanel panel("User");
    EXPECT_EQ(panel.title(), "User");
    panel.setTitle("Uživatel");
    EXPECT_EQ(panel.title(), "Uživatel");
    EXPECT_EQ(panel.headerButton()->text(), "Uživatel");

    panel.setExpanded(false);
    // A QPointer turns null when its widget is deleted, so it can show below what happened to the
    // replaced content without touching freed memory.
    QPointer<QWidget> first = new QLabel("a");
    panel.setContent(first);
    EXPECT_TRUE(first->isHidden()); // content arriving in a folded panel stays folded
    auto* second = new QLabel("b");
    panel.setContent(second);
    // The panel owns its content and deletes the old one inside setContent. No event loop runs in
    // between, so a deferred deletion would still leave the pointer set here.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(panel.content(), second);

    // Content deleted by its owner leaves no dangling pointer behind.
    delete second;
    EXPECT_EQ(panel.content(), nullptr);
    panel.setContent(new QLabel("c"));
    ASSERT_NE(panel.content(), nullptr);
}

class NavigationBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.addItem("Test");
        bar.addItem("Přehled");
        // addItem returns the index of the new item, so the third one is 2.
        EXPECT_EQ(bar.addItem("Náhled tisku"), 2);
        bar.resize(bar.sizeHint());
        bar.show();
    }
    TNavigationBar bar;
};

TEST_F(NavigationBarTest, ItemsAndTexts)
{
    EXPECT_EQ(bar.count(), 3);
    // Adding items selects none of them; -1 stands for no selection.
    EXPECT_EQ(bar.currentIndex(), -1);
    bar.setItemText(1, "Overview");
    EXPECT_EQ(bar.itemText(1), "Overview");
    // Out of range is ignored, not a crash.
    bar.setItemText(7, "x");
    EXPECT_EQ(bar.itemText(7), QString());
    EXPECT_EQ(bar.itemText(-1), QString());
    // Valid indexes are 0 to 2, so 3 is the first one past the end, and the selection must stay as
    // it was.
    bar.setCurrentIndex(3);
    EXPECT_EQ(bar.currentIndex(), -1);
    // itemRect and indexAt must agree with each other, because the mouse tests aim at the centre
    // of an item's rectangle.
    for (int i = 0; i < bar.count(); ++i)
        EXPECT_EQ(bar.indexAt(bar.itemRect(i).center()), i);
}

TEST_F(NavigationBarTest, MouseClickSelectsAndSignals)
{
    QSignalSpy clicked(&bar, &TNavigationBar::itemClicked);
    QSignalSpy changed(&bar, &TNavigationBar::currentChanged);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.itemRect(2).center());
    EXPECT_EQ(bar.currentIndex(), 2);
    // Choosing the current item again is still a click (it re-shows its page), not a change.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.itemRect(2).center());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.itemRect(0).center());

    ASSERT_EQ(clicked.count(), 3);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 2);
    EXPECT_EQ(clicked.at(2).at(0).toInt(), 0);
    // The selection went from -1 to 2 and from 2 to 0, which makes two changes for three clicks.
    EXPECT_EQ(changed.count(), 2);

    // Pressing one item and releasing over another chooses nothing.
    QTest::mousePress(&bar, Qt::LeftButton, {}, bar.itemRect(1).center());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.itemRect(2).center());
    EXPECT_EQ(clicked.count(), 3);
    EXPECT_EQ(bar.currentIndex(), 0);

    // Selecting from code does not pose as a click.
    bar.setCurrentIndex(1);
    EXPECT_EQ(clicked.count(), 3);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(NavigationBarTest, KeyboardChoosesItems)
{
    QSignalSpy clicked(&bar, &TNavigationBar::itemClicked);
    bar.setCurrentIndex(0);
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Down);
    QTest::keyClick(&bar, Qt::Key_Down); // stays on the last item
    QTest::keyClick(&bar, Qt::Key_Space);
    EXPECT_EQ(bar.currentIndex(), 2);
    QTest::keyClick(&bar, Qt::Key_Up);
    QTest::keyClick(&bar, Qt::Key_Return);
    EXPECT_EQ(bar.currentIndex(), 1);
    // Space and Return account for both clicks, so the arrow keys moved through the items without
    // sending one.
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 1);
}

// Without items there is no valid index to choose, so neither key nor mouse may send a click. The
// size hint must still be usable, so that a layout gives the empty bar some room.
TEST(NavigationBar, KeysOnAnEmptyBarAreHarmless)
{
    TNavigationBar bar;
    QSignalSpy clicked(&bar, &TNavigationBar::itemClicked);
    QTest::keyClick(&bar, Qt::Key_Space);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(bar.sizeHint().isEmpty());
}

} // namespace
