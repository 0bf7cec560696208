/*
 * Exercises the drill page and the panels around it against a real cycle and database. Input goes
 * in as clicks, keys, triggered actions or direct calls; the cycle changes state, and the tests
 * then compare the widgets with the cycle and with the stored columns. The main timer's handler is
 * called by hand where a started test needs its first question, so nothing waits for real time.
 */
#include "cycle_fixture.h"

#include "drill/AnswerDiffView.h"
#include "drill/DrillPage.h"
#include "drill/DrillPageActions.h"
#include "drill/DrillPageStatus.h"
#include "drill/DrillPageWorkArea.h"
#include "drill/QAPanel.h"
#include "drill/QAPanelColors.h"
#include "widgets/ClockWidget.h"
#include "widgets/RockerSwitch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

// Adds a page over the fixture's cycle. As a member of the derived class it is destroyed before
// the cycle, settings and database it was built on.
class DrillPanels : public DrillFixture {
protected:
    void SetUp() override
    {
        DrillFixture::SetUp();
        page = std::make_unique<TDrillPage>(db, *testSettings, *cycle, pair);
        // Stands in for the modal dialog: it notes the font it was opened with and returns
        // nextFont, where an empty optional means Cancel.
        page->setFontDialog([this](const QFont& initial, QWidget*) -> std::optional<QFont> {
            dialogInitial = initial;
            return nextFont;
        });
    }

    // Loads the pair afresh from its row, so a test sees what was written and not what the page
    // remembers.
    FontSlot slotInDb(int n) { return loadActivePair(db, QStringLiteral("tst")).font(n); }

    QLabel* fqP() { return page->findChild<QLabel*>("fqP"); }
    QLabel* faP() { return page->findChild<QLabel*>("faP"); }

    std::unique_ptr<TDrillPage> page;
    std::optional<QFont> nextFont;
    QFont dialogInitial;
};

TEST_F(DrillPanels, QuestionFontChosenInPLBelongsToTheSecondLanguage)
{
    const FontSlot s1Before = slotInDb(1);
    // In direction 1 the question is in the second language, so its font belongs in slot 2. Back
    // in direction 0 that language is the answer, which is why faP is checked for the font at the
    // end.
    testSettings->chooseDirection(1);
    QFont chosen(QStringLiteral("DejaVu Serif"), 31);
    chosen.setItalic(true);
    nextFont = chosen;
    page->fquestionPDblClick();
    const FontSlot s2 = slotInDb(2);
    EXPECT_EQ(s2.face, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(s2.size, 31);
    // Style 1 is italic.
    EXPECT_EQ(s2.style, 1);
    EXPECT_EQ(slotInDb(1).size, s1Before.size); // the first language's slot is untouched
    EXPECT_EQ(slotInDb(1).face, s1Before.face);

    testSettings->chooseDirection(0); // fonts are read again from the pair's row
    EXPECT_EQ(faP()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(faP()->font().italic());
    EXPECT_EQ(faP()->font().pointSize(), 31);
    EXPECT_NE(fqP()->font().pointSize(), 31);
}

TEST_F(DrillPanels, CancelledFontDialogChangesNothing)
{
    const QFont before = fqP()->font();
    const FontSlot stored = slotInDb(1);
    QSignalSpy written(page.get(), &TDrillPage::fontSlotWritten);
    nextFont.reset();
    page->fquestionPDblClick();
    EXPECT_EQ(fqP()->font(), before);
    EXPECT_EQ(written.count(), 0);
    EXPECT_EQ(slotInDb(1).face, stored.face);
    EXPECT_EQ(slotInDb(1).size, stored.size);
    EXPECT_EQ(slotInDb(1).style, stored.style);
    EXPECT_EQ(dialogInitial, before); // the dialog starts from the label's font
}

TEST_F(DrillPanels, FontTargetsOutsideThePageWriteTheirSlotAndAnnounceIt)
{
    QSignalSpy written(page.get(), &TDrillPage::fontSlotWritten);
    // -1 shows that the activator has not been called; choosing the answer entry's font must pass
    // it the first language's keyboard.
    int activated = -1;
    page->setKeyboardActivator([&activated](int id) { activated = id; });
    QFont bold(QStringLiteral("DejaVu Sans"), 12);
    bold.setBold(true);
    bold.setUnderline(true); // underline is not a style of its own: stored as regular
    nextFont = bold;
    page->chooseFontFromMenu(int(FontTarget::EntryAnswer));
    ASSERT_EQ(written.count(), 1);
    EXPECT_EQ(written.at(0).at(0).toInt(), 7);
    // The bold is lost along with the underline: the combination is stored as 0, not as plain
    // bold.
    EXPECT_EQ(slotInDb(7).style, 0);
    EXPECT_EQ(activated, pair.l1Keyboard);
}

TEST_F(DrillPanels, WrittenTestRunsFromTheAnswerLine)
{
    addRecord(1, QStringLiteral("pes"), QStringLiteral("a dog"));
    addRecord(2, QStringLiteral("kočka"), QStringLiteral("a cat"));
    testSettings->chooseTestType(true);
    QLineEdit* line = page->answerLine();
    EXPECT_FALSE(line->isHidden());
    cycle->next();
    EXPECT_EQ(fqP()->text(), QStringLiteral("pes"));
    EXPECT_TRUE(faP()->text().isEmpty());
    // The capital A differs from the stored answer and still counts as right, so the written check
    // does not depend on case here.
    QTest::keyClicks(line, QStringLiteral("A dog"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(faP()->text(), QStringLiteral("a dog"));
    EXPECT_EQ(faP()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
    // Return has two jobs: on an open question it hands in the typed answer, and once the verdict
    // is shown it moves to the next question, which also empties the line.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(fqP()->text(), QStringLiteral("kočka"));
    EXPECT_TRUE(line->text().isEmpty());

    testSettings->chooseTestType(false);
    EXPECT_TRUE(line->isHidden());
}

// Layout 0 shows the panel, while 1 and 2 hide it; each choice is written to lang at once.
TEST_F(DrillPanels, TextLayoutHidesAndRestoresThePanel)
{
    page->setQuestionLayout(1);
    EXPECT_TRUE(page->questionPanel()->isHidden());
    EXPECT_EQ(langValue("PanelQ"), 1);
    page->setQuestionLayout(0);
    EXPECT_FALSE(page->questionPanel()->isHidden());
    EXPECT_EQ(langValue("PanelQ"), 0);
    page->setAnswerLayout(2);
    EXPECT_TRUE(page->answerPanel()->isHidden());
    EXPECT_EQ(langValue("PanelA"), 2);
}

// The area stays as long as one meter is shown, and disappears only when both are off.
TEST_F(DrillPanels, IndicatorAreaGoesWithBothMeters)
{
    page->setIndicatorShown(1, false);
    EXPECT_FALSE(page->indicatorArea()->isHidden());
    page->setIndicatorShown(2, false);
    EXPECT_TRUE(page->indicatorArea()->isHidden());
    EXPECT_EQ(langValue("Ind1"), 0);
    EXPECT_EQ(langValue("Ind2"), 0);
    page->setIndicatorShown(2, true);
    EXPECT_FALSE(page->indicatorArea()->isHidden());
}

TEST_F(DrillPanels, QuestionTakesHalfTheHolderPlusOne)
{
    page->resize(400, 600);
    page->show();
    // Qt puts off resize events for a hidden widget, so the page has to be on screen before the
    // holder's new size can reach the group boxes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* holder = page->findChild<QWidget*>("mxFlatPanel14");
    auto* q = page->findChild<QGroupBox*>("GroupBoxQuestion");
    auto* a = page->findChild<QGroupBox*>("GroupBoxAnswer");
    // An odd height shows where the spare pixel goes: 301 / 2 is 150, plus one makes 151 for the
    // question, and 150 remain for the answer.
    holder->resize(300, 301);
    EXPECT_EQ(q->height(), 151);
    EXPECT_EQ(a->y(), 151);
    EXPECT_EQ(a->height(), 150);
}

TEST_F(DrillPanels, OverviewDuringATestStopsIt)
{
    addRecords(2);
    QStackedWidget area;
    auto* overview = new QWidget;
    // addWidget makes the stack the page's parent, although the fixture's unique_ptr also owns it.
    area.addWidget(page.get());
    area.addWidget(overview);
    TDrillWorkArea work(&area, page.get(), overview, *cycle);
    QSignalSpy refresh(&work, &TDrillWorkArea::overviewRefreshRequested);
    cycle->start();
    // start leaves the first question to the main timer, whose handler is called here directly.
    cycle->VrTimerMainTimer();
    ASSERT_TRUE(cycle->running());
    work.Panelpehledatisku1Click();
    EXPECT_EQ(area.currentWidget(), overview);
    EXPECT_FALSE(cycle->running());
    // Stopping must also release the settings, which are locked while a test runs.
    EXPECT_FALSE(testSettings->locked());
    EXPECT_EQ(refresh.count(), 1);
    cycle->next(); // any drill command brings the drill page back
    EXPECT_EQ(area.currentWidget(), page.get());
    // The page has to leave the stack and lose its parent before area goes out of scope; otherwise
    // area would delete it and the unique_ptr would delete it again. overview stays behind and is
    // deleted by area.
    area.removeWidget(page.get());
    page->setParent(nullptr);
}

TEST_F(DrillPanels, CommandsFollowTheCycleState)
{
    addRecords(1);
    TDrillActions actions(*cycle);
    // Writes one digit per command in the order of actions(), so a single comparison covers the
    // whole set.
    auto enabled = [&actions] {
        QString s;
        for (QAction* a : actions.actions())
            s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    // Start, Stop, Show, Right, Wrong, Next, I was right
    EXPECT_EQ(enabled(), QStringLiteral("1000010"));
    actions.action("Start1")->trigger();
    cycle->VrTimerMainTimer();
    EXPECT_EQ(enabled(), QStringLiteral("0110000"));
    actions.action("Zobrazenvsledku1")->trigger();
    // Next is already on beside Right and Wrong, because a question may be left without a verdict.
    // The last digit stays 0, since there is no wrong written verdict to overrule.
    EXPECT_EQ(enabled(), QStringLiteral("0101110"));
    actions.action("Vdljsem1")->trigger();
    // A verdict turns Right and Wrong off, so the same answer cannot be counted twice through the
    // commands.
    EXPECT_EQ(enabled(), QStringLiteral("0100010"));
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
    actions.action("Stop1")->trigger();
    EXPECT_EQ(enabled(), QStringLiteral("1000010"));
}

TEST_F(DrillPanels, StatusPanelFollowsRecordAndClock)
{
    addRecords(1);
    TDrillStatusPanel status(*cycle, run);
    auto* id = status.findChild<QSpinBox*>("SPIN_CURRENT_ID");
    cycle->start();
    cycle->VrTimerMainTimer();
    EXPECT_EQ(id->value(), 1);
    // While the question is open only the first clock runs; the second stays still.
    EXPECT_TRUE(status.clock(0)->isRunning());
    EXPECT_FALSE(status.clock(1)->isRunning());
    cycle->stop();
    // 0 stands for no current record.
    EXPECT_EQ(id->value(), 0);
    EXPECT_FALSE(status.clock(0)->isRunning());

    status.setClocksShown(false);
    EXPECT_TRUE(status.clock(0)->isHidden());
    EXPECT_TRUE(status.clock(1)->isHidden());
    EXPECT_EQ(langValue("TimeE"), 0);
}

TEST_F(DrillPanels, ColoursAreWrittenAndReachThePanels)
{
    TColorsPanel colours(*settings);
    QObject::connect(&colours, &TColorsPanel::coloursChanged, page.get(), &TDrillPage::applyColours);
    // The stored number keeps red in its lowest byte, so 0x0000FF must reach the panel as
    // QColor(255, 0, 0).
    colours.setBackground(0x0000FF); // red in the stored byte order
    EXPECT_EQ(langValue("PanelClr"), 0x0000FF);
    EXPECT_EQ(page->questionPanel()->background(), QColor(255, 0, 0));
    colours.setGradient(false);
    EXPECT_EQ(langValue("PanelClrG"), 0);
    EXPECT_FALSE(page->answerPanel()->gradientOn());
    // Without a gradient its end colour has no use, so that choice is disabled.
    EXPECT_FALSE(colours.findChild<QComboBox*>("mxFlatColorComboBox2")->isEnabled());
    {
        // While the guard lives, a setter counts as loading and must not write. The column
        // therefore keeps its earlier value instead of 0x00FF00.
        Settings::LoadingGuard guard(*settings);
        colours.setGradientEnd(0x00FF00);
    }
    EXPECT_EQ(langValue("PanelClrE"), 15780518);
}

TEST_F(DrillPanels, KeysRunTheCommandsWhileTypingInTheAnswerLine)
{
    addRecords(2);
    testSettings->chooseTestType(true);
    TDrillActions actions(*cycle);
    // Shortcuts work only for actions that belong to a widget in the active window, hence
    // addActions here and the wait for activation below.
    page->addActions(actions.actions());
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QLineEdit* line = page->answerLine();
    line->setFocus();
    QTest::keyClick(line, Qt::Key_F5);
    EXPECT_TRUE(cycle->running());
    cycle->VrTimerMainTimer();
    QTest::keyClick(line, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(cycle->state(), TestCycle::State::AnswerShown);
    QTest::keyClick(line, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(value("BadAnsWA", 1), 1);
    // With Ctrl, Return runs the Next command; without it, the key belongs to the answer line.
    QTest::keyClick(line, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(run.currentRecordId(), 2);
    QTest::keyClick(line, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_FALSE(cycle->running());
}

// The rocker is only a view of the cycle: whichever way a test starts or ends
// (its own halves, the command, running out of records, showing the overview),
// the half pressed in must match running().
TEST_F(DrillPanels, RockerFollowsEveryStartAndEndOfATest)
{
    addRecords(1);
    TDrillStatusPanel status(*cycle, run);
    status.show();
    auto* rocker = status.findChild<TRockerSwitch*>("VrRocker1");
    ASSERT_NE(rocker, nullptr);
    rocker->resize(rocker->sizeHint());
    // The points lie in the middle of each half: the upper half starts a test, the lower one stops
    // it.
    const QPoint upper(rocker->width() / 2, rocker->height() / 4);
    const QPoint lower(rocker->width() / 2, rocker->height() * 3 / 4);
    EXPECT_FALSE(rocker->isChecked());

    // Started and stopped by the rocker itself.
    QTest::mouseClick(rocker, Qt::LeftButton, {}, upper);
    EXPECT_TRUE(cycle->running());
    EXPECT_TRUE(rocker->isChecked());
    QTest::mouseClick(rocker, Qt::LeftButton, {}, lower);
    EXPECT_FALSE(cycle->running());
    EXPECT_FALSE(rocker->isChecked());

    // Started and stopped by the commands.
    cycle->start();
    cycle->VrTimerMainTimer();
    EXPECT_TRUE(rocker->isChecked());
    cycle->stop();
    EXPECT_FALSE(rocker->isChecked());

    // The test ends by itself once no record is left below the thresholds.
    setCounter(QStringLiteral("GoodAnsWA"), 1, 1000);
    // The click still starts a test although no record qualifies. Only the timer's first attempt
    // to ask finds the selection empty and ends it, so the rocker must go in and then come out
    // again by itself.
    QTest::mouseClick(rocker, Qt::LeftButton, {}, upper);
    ASSERT_TRUE(rocker->isChecked());
    cycle->VrTimerMainTimer();
    EXPECT_EQ(cycle->questionText(), QStringLiteral("<x_EndOfTest>"));
    EXPECT_FALSE(cycle->running());
    EXPECT_FALSE(rocker->isChecked());
    EXPECT_EQ(rocker->text(), QStringLiteral("Stop"));

    // Showing the overview stops a running test.
    setCounter(QStringLiteral("GoodAnsWA"), 1, 0);
    QStackedWidget area;
    auto* overview = new QWidget;
    area.addWidget(page.get());
    area.addWidget(overview);
    TDrillWorkArea work(&area, page.get(), overview, *cycle);
    cycle->start();
    cycle->VrTimerMainTimer();
    ASSERT_TRUE(rocker->isChecked());
    work.Panelpehledatisku1Click();
    EXPECT_FALSE(cycle->running());
    EXPECT_FALSE(rocker->isChecked());
    area.removeWidget(page.get());
    page->setParent(nullptr);
}

// A wrong written answer shows what was typed over what was expected; "I was
// right" (button or Ctrl+3) overrules it once, and the next question hides it all.
TEST_F(DrillPanels, WrongWrittenAnswerShowsTheDifferenceAndCanBeOverruled)
{
    addRecord(1, QStringLiteral("svět"), QStringLiteral("world"));
    addRecord(2, QStringLiteral("pes"), QStringLiteral("dog"));
    testSettings->chooseTestType(true);
    TDrillActions actions(*cycle);
    TAnswerDiffView* diff = page->answerDiff();
    QPushButton* button = page->findChild<QPushButton*>("RS_IWASRIGHT");
    ASSERT_NE(button, nullptr);
    cycle->next();
    EXPECT_TRUE(diff->isHidden());

    // Two swapped letters make the answer wrong, which counts in BadAnsWA first; the click on the
    // button then has to take that 1 back and add it to GoodAnsWA.
    page->answerLine()->setText(QStringLiteral("wrold"));
    QTest::keyClick(page->answerLine(), Qt::Key_Return);
    EXPECT_FALSE(diff->isHidden());
    // The typed row is rich text, so the mark on the difference can be found in its markup.
    EXPECT_TRUE(diff->typedRow()->text().contains(QStringLiteral("underline")));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(actions.action("OverruleVerdict1")->isEnabled());
    EXPECT_EQ(actions.action("OverruleVerdict1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
    EXPECT_EQ(value("BadAnsWA", 1), 0);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(actions.action("OverruleVerdict1")->isEnabled());
    // The action is disabled by now, and the counter must stay at 1 whether the action or the
    // cycle turns the request down.
    actions.action("OverruleVerdict1")->trigger(); // the key a second time
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
    EXPECT_EQ(faP()->palette().color(QPalette::WindowText), QColor(0, 128, 0));

    QTest::keyClick(page->answerLine(), Qt::Key_Return); // next question
    EXPECT_EQ(run.currentRecordId(), 2);
    EXPECT_TRUE(diff->isHidden());
}
