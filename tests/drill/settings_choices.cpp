/*
 * Drives the settings object, and the panels built on it, through a database-backed fixture. A
 * choice is made by a direct call or by a click or key press in a panel; the tests then look at
 * the settings row, the refresh signals and the widgets. Two things change that path: a loading
 * guard, which holds back writes and refresh signals, and a running cycle, which locks part of the
 * controls.
 */
#include "cycle_fixture.h"

#include "drill/TestSettingsPanels.h"
#include "storage/CharRef.h"
#include "widgets/FlipPanel.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using SettingsChoices = DrillFixture;

namespace {

// Returns the stored bytes of the first row, undecoded, so a test can check the encoding itself.
// The column name becomes part of the SQL text because SQL cannot bind an identifier as a
// parameter; pass plain column names.
QByteArray langBytes(TSLDatabase& db, const char* column)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT %1 FROM lang").arg(QLatin1String(column)));
    ds.Open();
    return ds.Field(0).AsBytes();
}

} // namespace

// Each choice writes its own column at once.
TEST_F(SettingsChoices, EveryChoiceWritesItsColumn)
{
    // Entries run in order on one settings object, so earlier choices stay in force for later
    // ones. The stored number need not equal the argument: chooseLessonIndex(3) counts from zero
    // and stores lesson 4. A filter's switch goes to a column such as MinBad, a filter's number to
    // the column with a trailing N.
    struct Case {
        const char* column;
        std::function<void(TestSettings&)> choose;
        qint64 stored;
    } cases[] = {
        {"whoq", [](TestSettings& s) { s.chooseUser(1); }, 1},
        {"wrotedq", [](TestSettings& s) { s.chooseTestType(true); }, 1},
        {"directionq", [](TestSettings& s) { s.chooseDirection(1); }, 1},
        {"limitq", [](TestSettings& s) { s.chooseLimits(true); }, 1},
        {"answertime", [](TestSettings& s) { s.setAnswerTime(42); }, 42},
        {"readtime", [](TestSettings& s) { s.setReadTime(7); }, 7},
        {"cless", [](TestSettings& s) { s.chooseSelectedLessons(); }, 1},
        {"clesson", [](TestSettings& s) { s.chooseLessonIndex(3); }, 4},
        {"typeqq", [](TestSettings& s) { s.chooseTopic(5); }, 5},
        {"cyklc", [](TestSettings& s) { s.setCycleCount(12); }, 12},
        {"notestrght", [](TestSettings& s) { s.setMaxRight(9); }, 9},
        {"notestbad", [](TestSettings& s) { s.setMaxWrong(99); }, 99},
        {"MinBad", [](TestSettings& s) { s.setFilterEnabled(TestSettings::MinBad, true); }, 1},
        {"MaxGoodN", [](TestSettings& s) { s.setFilterText(TestSettings::MaxGood, QStringLiteral("17")); }, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        c.choose(*testSettings);
        EXPECT_EQ(langValue(c.column), c.stored);
    }
}

TEST_F(SettingsChoices, LoadingChangesControlsButWritesAndRefreshesNothing)
{
    // Built before the guarded changes, so its buttons have to follow them; a panel built later
    // could simply read the final state.
    TSelectionPanel panel(*testSettings, pair);
    QSignalSpy chart(testSettings.get(), &TestSettings::chartRefreshRequested);
    QSignalSpy stats(testSettings.get(), &TestSettings::statisticsRefreshRequested);
    QSignalSpy redisplay(testSettings.get(), &TestSettings::statisticsRedisplayRequested);
    {
        Settings::LoadingGuard guard(*settings);
        testSettings->chooseUser(1);
        testSettings->chooseDirection(1);
        testSettings->chooseTopic(3);
        testSettings->setMaxRight(2);
        testSettings->setFilterEnabled(TestSettings::RCLimit, true);
    }
    // The row keeps its starting values: notestrght is still 5 although 2 was chosen under the
    // guard.
    EXPECT_EQ(langValue("whoq"), 0);
    EXPECT_EQ(langValue("directionq"), 0);
    EXPECT_EQ(langValue("typeqq"), 0);
    EXPECT_EQ(langValue("notestrght"), 5);
    EXPECT_EQ(langValue("RCLimit"), 0);
    // Counts cannot be negative, so a sum of zero means that none of the three signals was sent.
    EXPECT_EQ(chart.count() + stats.count() + redisplay.count(), 0);
    EXPECT_TRUE(panel.findChild<QRadioButton*>("BTN_2USER")->isChecked());
    EXPECT_TRUE(panel.findChild<QRadioButton*>("BTN_PL")->isChecked());
    EXPECT_TRUE(panel.findChild<QRadioButton*>("BTN_T_GRAMMAR")->isChecked());
}

TEST_F(SettingsChoices, ThresholdsRefreshStatisticsAndOnlyTheRightOneTheChart)
{
    QSignalSpy chart(testSettings.get(), &TestSettings::chartRefreshRequested);
    QSignalSpy stats(testSettings.get(), &TestSettings::statisticsRefreshRequested);
    testSettings->setMaxWrong(10);
    EXPECT_EQ(stats.count(), 1);
    EXPECT_EQ(chart.count(), 0);
    // The spies keep counting across both calls: statistics go from 1 to 2, the chart from 0 to 1.
    testSettings->setMaxRight(3);
    EXPECT_EQ(stats.count(), 2);
    EXPECT_EQ(chart.count(), 1);
}

TEST_F(SettingsChoices, DirectionChangeAsksForFontsAndLeavesRecordEditing)
{
    QSignalSpy fonts(testSettings.get(), &TestSettings::drillFontsReloadRequested);
    QSignalSpy editing(testSettings.get(), &TestSettings::recordEditingLeaveRequested);
    QSignalSpy redisplay(testSettings.get(), &TestSettings::statisticsRedisplayRequested);
    testSettings->chooseDirection(1);
    EXPECT_EQ(fonts.count(), 1);
    EXPECT_EQ(editing.count(), 1);
    EXPECT_EQ(redisplay.count(), 1);
    EXPECT_EQ(rightCounter(testSettings->user(), testSettings->direction()), QStringLiteral("GoodAnsWAF"));
}

TEST_F(SettingsChoices, EmptyFilterNumberWritesNothingButRecordLimitFallsToZero)
{
    // An empty text is no number, so MinGoodN keeps the 300 it had; for RCLimit the same input is
    // stored as 0.
    testSettings->setFilterText(TestSettings::MinGood, QString());
    EXPECT_EQ(langValue("MinGoodN"), 300);
    testSettings->setFilterText(TestSettings::RCLimit, QString());
    EXPECT_EQ(langValue("RCLimitN"), 0);
}

TEST_F(SettingsChoices, RenameStoresEncodedNameAndEmptyBecomesTheDefaultLabel)
{
    // Answers for one key and returns an empty string for others, so asking for the wrong label
    // would show up as an empty name2.
    testSettings->setLabelLookup(
        [](const QString& name) { return name == "x_User2" ? QStringLiteral("Uživatel 2") : QString(); });
    testSettings->renameUser(0, QStringLiteral("Jiří \"J\""));
    EXPECT_EQ(langBytes(db, "name1"), StrToUnicode(QStringLiteral("Jiří \"J\"")));
    // User indexes count from zero while the names count from one: index 1 uses label x_User2 and
    // column name2.
    testSettings->renameUser(1, QString());
    EXPECT_EQ(UnicodeToStr(langBytes(db, "name2")), QStringLiteral("Uživatel 2"));
}

TEST_F(SettingsChoices, RenamingTheInactiveUserLeavesTheActiveUserCaption)
{
    TSelectionPanel panel(*testSettings, pair);
    QSignalSpy status(&panel, &TSelectionPanel::statusPanelText);
    panel.User22Click();
    auto* edit = panel.findChild<QLineEdit*>("Edit7");
    // The panel itself is not shown, so isVisible would be false for its children; isVisibleTo
    // asks whether the edit would appear if the panel were.
    ASSERT_TRUE(edit->isVisibleTo(&panel));
    EXPECT_TRUE(panel.flip(TSelectionPanel::FlipUser)->isExpanded());
    edit->setText(QStringLiteral("Eva"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisibleTo(&panel));
    EXPECT_EQ(panel.findChild<QRadioButton*>("BTN_2USER")->text(), QStringLiteral("Eva"));
    // User 1 is active, so renaming user 2 may change other status texts but not number 0, which
    // carries the active name.
    for (const QList<QVariant>& args : status)
        EXPECT_NE(args.at(0).toInt(), 0) << "status panel 0 changed";

    panel.User12Click();
    auto* edit1 = panel.findChild<QLineEdit*>("Edit6");
    edit1->setText(QStringLiteral("Adam"));
    QTest::keyClick(edit1, Qt::Key_Return);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toInt(), 0);
    EXPECT_EQ(status.last().at(1).toString(), QStringLiteral("Adam"));
}

TEST_F(SettingsChoices, PanelClicksReachTheSettingsRow)
{
    addRecords(1, 3);
    TSelectionPanel panel(*testSettings, pair);
    TTestParametersPanel params(*testSettings);
    panel.setLessonCount(3);
    panel.findChild<QRadioButton*>("BTN_T_SPECIAL")->click();
    EXPECT_EQ(langValue("typeqq"), 5);
    panel.findChild<QRadioButton*>("BTN_SELECTEDLESSONS")->click();
    EXPECT_EQ(langValue("cless"), 1);
    auto* list = panel.findChild<QListWidget*>("mxFlatListBox2");
    EXPECT_TRUE(list->isEnabled());
    // Row 2 is the third lesson, stored as 3; setLessonCount(3) above gives the list enough rows.
    list->setCurrentRow(2);
    EXPECT_EQ(langValue("clesson"), 3);
    params.findChild<QSpinBox*>("SPIN_CYKL_COUNT")->setValue(20);
    EXPECT_EQ(langValue("cyklc"), 20);
}

TEST_F(SettingsChoices, StartLocksTheRecordSetControlsAndStopUnlocksThem)
{
    addRecords(1);
    TSelectionPanel panel(*testSettings, pair);
    TTestParametersPanel params(*testSettings);
    cycle->start();
    // One button from each choice group; the same names are checked again after stop, so a control
    // left locked is found.
    for (const char* name : {"BTN_1USER", "BTN_WRITTEN", "BTN_LP", "BTN_ALLLESSONS", "BTN_T_WORDS"})
        EXPECT_FALSE(panel.findChild<QRadioButton*>(name)->isEnabled()) << name;
    EXPECT_FALSE(panel.findChild<QSpinBox*>("SPIN_TIME_FOR_ANSWER")->isEnabled());
    EXPECT_FALSE(panel.findChild<QSpinBox*>("SPIN_TIME_FOR_READ_ANSWER")->isEnabled());
    EXPECT_FALSE(params.findChild<QSpinBox*>("SPIN_CYKL_COUNT")->isEnabled());
    EXPECT_FALSE(params.findChild<QSpinBox*>("SPIN_MAX_RTEST")->isEnabled());
    // The lock is selective: SPIN_MAX_BTEST and BTN_LIMIT stay usable during the run while
    // SPIN_MAX_RTEST does not.
    EXPECT_TRUE(params.findChild<QSpinBox*>("SPIN_MAX_BTEST")->isEnabled());
    EXPECT_TRUE(panel.findChild<QRadioButton*>("BTN_LIMIT")->isEnabled());
    // Calls the rename directly, past the buttons, so the refusal has to come from openRename or
    // what it calls.
    panel.openRename(0);
    EXPECT_FALSE(panel.findChild<QLineEdit*>("Edit6")->isVisibleTo(&panel));

    cycle->stop();
    for (const char* name : {"BTN_1USER", "BTN_WRITTEN", "BTN_LP", "BTN_ALLLESSONS", "BTN_T_WORDS"})
        EXPECT_TRUE(panel.findChild<QRadioButton*>(name)->isEnabled()) << name;
    EXPECT_TRUE(params.findChild<QSpinBox*>("SPIN_CYKL_COUNT")->isEnabled());
}
