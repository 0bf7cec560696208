// The order choice on the test panel and the statistics panel's Progress page
// in the real main window.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "drill/ProgressPage.h"
#include "drill/TestCycle.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The window is declared last and so destroyed first, while the database folder, keyboards and
// error list it was given still exist. A test can close and reopen the window over the same
// database, which is how stored settings are told from settings merely held in memory.
class ProgressPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(install.dbPath(),
                {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Pair"), .lessons = 3});
    }
    TForm1& open()
    {
        // The old window has to go before the new one is built. The assignment alone would build
        // the new window first and destroy the old one afterwards, so two windows would share the
        // database for a while.
        window.reset();
        window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
        return *window;
    }
    QComboBox* orderBox() const { return window->findChild<QComboBox*>(QStringLiteral("ComboOrder")); }

    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

TEST_F(ProgressPageTest, OrderChoiceIsStoredAndLockedDuringATest)
{
    TForm1& w = open();
    QComboBox* order = orderBox();
    ASSERT_NE(order, nullptr);
    auto* perDay = w.findChild<QSpinBox*>(QStringLiteral("SPIN_NEW_PER_DAY"));
    ASSERT_NE(perDay, nullptr);
    EXPECT_EQ(order->currentIndex(), 0);
    EXPECT_FALSE(perDay->isEnabled());

    order->setCurrentIndex(1);
    // Qt emits activated when the user picks an entry, not on setCurrentIndex(), so the test emits
    // it itself.
    emit order->activated(1);
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT value FROM tesmoli_prefs WHERE name='order'")), "1");
    EXPECT_TRUE(perDay->isEnabled());
    perDay->setValue(5);

    w.subsystems().testCycle().start();
    EXPECT_FALSE(order->isEnabled());
    EXPECT_FALSE(perDay->isEnabled());
    w.subsystems().testCycle().stop();
    EXPECT_TRUE(order->isEnabled());

    // From here on w, order and perDay refer to a destroyed window, so the checks below look their
    // controls up again.
    open();
    EXPECT_EQ(orderBox()->currentIndex(), 1);
    EXPECT_EQ(window->findChild<QSpinBox*>(QStringLiteral("SPIN_NEW_PER_DAY"))->value(), 5);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The page sits behind the statistics in their panel and, once shown, follows each verdict.
TEST_F(ProgressPageTest, ShownPageFollowsEachVerdict)
{
    TForm1& w = open();
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("StatisticsPages"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("NxTabSheet4"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    auto* page = qobject_cast<TProgressPage*>(tabs->widget(1));
    ASSERT_NE(page, nullptr);

    w.showPanel(DockPanel::XStat);
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->answersShown().size(), 365);
    EXPECT_EQ(page->answersShown().last().right, 0);

    TestCycle& cycle = w.subsystems().testCycle();
    // Each verdict takes the same three calls in this order: bring up a record, show its answer,
    // judge it.
    cycle.next();
    cycle.showAnswer();
    cycle.judgeRight();
    cycle.next();
    cycle.showAnswer();
    cycle.judgeWrong();
    // No events are processed after the last verdict, so the page must be up to date when
    // judgeWrong() returns. One right out of two answers makes the 50 % below.
    EXPECT_EQ(page->answersShown().last().right, 1);
    EXPECT_EQ(page->answersShown().last().wrong, 1);
    EXPECT_TRUE(page->shareText().contains(QStringLiteral("50 %"))) << page->shareText().toStdString();
    // Right: due in three days; wrong: due again today.
    EXPECT_EQ(page->dueShown().value(0), 1);
    EXPECT_EQ(page->dueShown().value(3), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
