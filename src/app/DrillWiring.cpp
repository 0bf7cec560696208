// Test settings, test cycle and the drill's panels in the main window.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "audio/AudioCommands.h"
#include "core/DrillPrefs.h"
#include "drill/ChartPanel.h"
#include "drill/DrillPage.h"
#include "drill/DrillPageActions.h"
#include "drill/DrillPageStatus.h"
#include "drill/GrammarPanel.h"
#include "drill/QAPanelColors.h"
#include "drill/StatisticsPanels.h"
#include "drill/TestCycle.h"
#include "drill/TestSettings.h"
#include "drill/TestSettingsPanels.h"
#include "localisation/MainWindowSlots.h"
#include "records/OverviewGrid.h"
#include "records/OverviewPage.h"
#include "records/RecordEditor.h"
#include "widgets/ClockWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <optional>

namespace {

// Menu item and tool button of each drill command.
struct DrillCommand {
    MenuItem item;
    // Empty for a command that has a menu item but no tool button, as with OverruleVerdict1.
    std::optional<ToolButton> button;
};
const DrillCommand kCommands[] = {{MenuItem::Start1, ToolButton::StartTest},
                                  {MenuItem::Stop1, ToolButton::StopTest},
                                  {MenuItem::Zobrazenvsledku1, ToolButton::ShowAnswer},
                                  {MenuItem::Vdljsem1, ToolButton::RightAnswer},
                                  {MenuItem::Nevdljsem1, ToolButton::WrongAnswer},
                                  {MenuItem::Dalotzka1, ToolButton::NextQuestion},
                                  {MenuItem::OverruleVerdict1, std::nullopt}};

} // namespace

// Creates the drill's objects in order of dependency, since the cycle needs the settings and the
// page needs both, and then connects them to the window and the other subsystems. The editor,
// statistics, grammar logic, supplement box and overview page are used directly as widgets or
// connection ends, so they must exist before this runs. The chart, grid, audio and statistics page
// are reached only when a signal arrives.
void SubsystemWiring::buildDrill()
{
    TSLDatabase& db = w_.database();
    auto labels = [window = &w_](const QString& label) { return window->messageText(label); };
    auto keyboard = [this](int localeId) { w_.activateKeyboard(localeId); };

    testSettings_ = new TestSettings(w_.settings(), this);
    testSettings_->setLabelLookup(labels);
    drillPrefs_ = std::make_unique<DrillPrefs>(db, w_.settings());
    // Only a plain pointer is handed over; drillPrefs_ keeps ownership and has to stay alive as
    // long as the settings may use it.
    testSettings_->setDrillPrefs(drillPrefs_.get());
    cycle_ = new TestCycle(db, *testSettings_, w_.activePair(), w_.runState(), this);
    cycle_->setLabelLookup(labels);

    drillPage_ = new TDrillPage(db, *testSettings_, *cycle_, w_.activePair());
    drillPage_->setKeyboardActivator(keyboard);
    place(w_.drillPage(), drillPage_, 1);
    place(w_.drillPage(), supplement_);

    selection_ = new TSelectionPanel(*testSettings_, w_.activePair());
    selection_->setKeyboardActivator(keyboard);
    selection_->setLabelLookup(labels);
    place(w_.settingsPage(0), selection_, 1);
    place(w_.panelArea(DockPanel::XNastaveni), new TTestParametersPanel(*testSettings_), 1);
    place(w_.panelArea(DockPanel::XCond), new TConditionsPanel(*testSettings_), 1);
    colours_ = new TColorsPanel(w_.settings());
    place(w_.panelArea(DockPanel::XColors), colours_, 1);
    drillStatus_ = new TDrillStatusPanel(*cycle_, w_.runState());
    place(w_.panelArea(DockPanel::XStatus), drillStatus_, 1);

    // The window's menu items and tool buttons run the commands and follow their state.
    drillActions_ = new TDrillActions(*cycle_, this);
    for (const DrillCommand& c : kCommands) {
        QAction* item = w_.action(c.item);
        drillActions_->bind(item, menuItemName(c.item));
        // The menu item takes over the shortcut of the drill's own action. Where there is no such
        // action, the item keeps the shortcut it has.
        if (QAction* own = drillActions_->action(menuItemName(c.item)))
            item->setShortcut(own->shortcut());
        if (c.button) {
            QToolButton* button = w_.toolButton(*c.button);
            // The button triggers the menu item instead of calling the cycle, so both take one
            // path and a disabled item blocks both.
            connect(button, &QToolButton::clicked, item, &QAction::trigger);
            // enabledChanged reports changes only, so the button's starting state has to be copied
            // by hand before it can follow the item.
            button->setEnabled(item->isEnabled());
            connect(item, &QAction::enabledChanged, button, &QWidget::setEnabled);
        }
    }

    // Refreshes the choices ask for.
    connect(testSettings_, &TestSettings::chartRefreshRequested, this,
            [this] { guarded([this] { chart_->refChart1(); }); });
    connect(testSettings_, &TestSettings::statisticsRefreshRequested, this,
            [this] { guarded([this] { statistics_->STATUSREFRESH_ALL(); }); });
    connect(testSettings_, &TestSettings::statisticsRedisplayRequested, this,
            [this] { guarded([this] { statistics_->STATUSREFRESH_ALL_VIRTUAL(); }); });
    connect(testSettings_, &TestSettings::overviewRefreshRequested, this,
            [this] { guarded([this] { grid_->refreshsheet(0); }); });
    connect(testSettings_, &TestSettings::recordEditingLeaveRequested, editor_, &RecordEditor::resetToIdle);
    // The lesson chosen in the list is the one the track builder offers next.
    connect(testSettings_, &TestSettings::lessonChanged, &w_, &TForm1::setSelectedLesson);

    // Menu mirrors of the choices: the menu calls the choice, the choice checks the menu.
    const MainMenu& menu = w_.mainMenu();
    auto menuCall = [this, &menu](MenuItem item, auto call) {
        // QAction emits triggered when the user picks an entry or trigger() is called, but not on
        // setChecked(). Checking an entry to mirror a choice through setChecked() therefore does
        // not call that choice again.
        connect(menu.action(item), &QAction::triggered, this, call);
    };
    auto check = [&menu](MenuItem item) { menu.check(item); };
    menuCall(MenuItem::User11, [this] { testSettings_->chooseUser(0); });
    menuCall(MenuItem::User21, [this] { testSettings_->chooseUser(1); });
    menuCall(MenuItem::Pisem1, [this] { testSettings_->chooseTestType(true); });
    menuCall(MenuItem::Mluven1, [this] { testSettings_->chooseTestType(false); });
    menuCall(MenuItem::LPZlevadoprava1, [this] { testSettings_->chooseDirection(0); });
    menuCall(MenuItem::PLZpravadoleva1, [this] { testSettings_->chooseDirection(1); });
    menuCall(MenuItem::Bezlimitu1, [this] { testSettings_->chooseLimits(false); });
    menuCall(MenuItem::Limit1, [this] { testSettings_->chooseLimits(true); });
    menuCall(MenuItem::Vechnylekce1, [this] { testSettings_->chooseAllLessons(); });
    menuCall(MenuItem::Vybranlekce1, [this] {
        // The choice is made before the settings page opens, so the selection panel's handler runs
        // with selected lessons already in force.
        testSettings_->chooseSelectedLessons();
        w_.showSettingsPage(0);
        selection_->Vybranlekce1Click();
    });
    // Unlike User11 and User21, which switch the user directly, User12 and User22 open settings
    // page 0, where the selection panel sits, and pass the click on to that panel.
    menuCall(MenuItem::User12, [this] {
        w_.showSettingsPage(0);
        selection_->User12Click();
    });
    menuCall(MenuItem::User22, [this] {
        w_.showSettingsPage(0);
        selection_->User22Click();
    });
    // The topic is captured by value, so each of the six entries keeps its own number, 0 to 5,
    // after the loop has ended.
    for (int topic = 0; topic < 6; ++topic)
        menuCall(kTopicMenuItems[topic], [this, topic] { testSettings_->chooseTopic(topic); });

    // In this mirror and the direction one below, 1 checks the second entry and any other value
    // falls back to the first.
    connect(testSettings_, &TestSettings::userChanged, this,
            [check](int user) { check(user == 1 ? MenuItem::User21 : MenuItem::User11); });
    connect(testSettings_, &TestSettings::userRenamed, this, [this](int user, const QString& name) {
        w_.mainMenu().setUserName(user, name);
        statisticsPage_->setUserName(user, name);
    });
    connect(testSettings_, &TestSettings::testTypeChanged, this,
            [check](bool written) { check(written ? MenuItem::Pisem1 : MenuItem::Mluven1); });
    connect(testSettings_, &TestSettings::directionChanged, this,
            [check](int d) { check(d == 1 ? MenuItem::PLZpravadoleva1 : MenuItem::LPZlevadoprava1); });
    connect(testSettings_, &TestSettings::limitsChanged, this,
            [check](bool on) { check(on ? MenuItem::Limit1 : MenuItem::Bezlimitu1); });
    connect(testSettings_, &TestSettings::lessonsChanged, this,
            [check](bool selected) { check(selected ? MenuItem::Vybranlekce1 : MenuItem::Vechnylekce1); });
    connect(testSettings_, &TestSettings::topicChanged, this, [check](int typeqq) {
        // The range test guards the array index: a topic outside 0 to 5 leaves the menu's check
        // marks as they were.
        if (typeqq >= 0 && typeqq < 6)
            check(kTopicMenuItems[typeqq]);
    });
    // A running test locks the choices that change the record set, in the menus too.
    connect(testSettings_, &TestSettings::lockChanged, this, [this](bool locked) {
        using enum MenuItem;
        // The signal says locked while the menus want enabled, hence the negation. The same
        // handler releases them again when the lock ends.
        w_.mainMenu().setMenusEnabled({Uivatel1, Zmnajmnauivatele1, Typtestu1, Smr1, Tma1, Lekce1}, !locked);
        w_.action(Nulovnpotadel1)->setEnabled(!locked);
    });

    // The selection panel's texts go to the window's status panel and to the drill's own status
    // panel. The cycle's status texts, connected further down, are passed from here to the window
    // only.
    connect(selection_, &TSelectionPanel::statusPanelText, this, [this](int panel, const QString& text) {
        w_.statusPanel(panel)->setText(text);
        drillStatus_->setStatusPanelText(panel, text);
    });
    connect(selection_, &TSelectionPanel::panelWanted, this, [this] { w_.showPanel(DockPanel::XVyber); });
    connect(statistics_, &Statistics::topicAvailabilityChanged, selection_, &TSelectionPanel::setTopicEnabled);
    connect(editor_, &RecordEditor::lessonAdded, this, [this](int lesson) {
        // The count can only grow here: with 7 lessons shown, a record added to lesson 3 leaves 7,
        // and one added to lesson 8 makes it 8. lessonCountChanged() sets it afresh.
        lessonsShown_ = std::max(lessonsShown_, lesson);
        selection_->setLessonCount(lessonsShown_);
    });
    connect(editor_, &RecordEditor::topicEntriesEnabled, this, [this](int typeq) {
        // Topic 0 is enabled each time along with the record's own topic, and a record type of 0
        // stands for topic 5 in the panel. So type 3 enables topics 0 and 3, and type 0 enables 0
        // and 5.
        selection_->setTopicEnabled(0, true);
        selection_->setTopicEnabled(typeq == 0 ? 5 : typeq, true);
    });

    // The road of a question: status, grammar, statistics, chart and clips.
    connect(cycle_, &TestCycle::statusTextChanged, this,
            [this](int panel, const QString& text) { w_.statusPanel(panel)->setText(text); });
    connect(cycle_, &TestCycle::verdictGiven, this, [this](int id, bool) {
        // The two steps are guarded separately, so that trouble in the grammar lookup does not
        // keep the statistics from being refreshed.
        guarded([this, id] { grammar_->grammq(id); });
        guarded([this] { statistics_->STATUSREFRESH_ACTIVE(); });
    });
    // An overruled verdict moved the record's counters: the statistics follow them.
    connect(cycle_, &TestCycle::verdictOverruled, this,
            [this] { guarded([this] { statistics_->STATUSREFRESH_ACTIVE(); }); });
    connect(cycle_, &TestCycle::chartRefreshRequested, this, [this] { guarded([this] { chart_->refChart1(); }); });
    connect(cycle_, &TestCycle::grammarCleared, grammar_, &GrammarPanelLogic::null_captions);
    // The direction is read when the clips are asked for, not when the connection is made, so a
    // later change of direction is respected.
    connect(cycle_, &TestCycle::playQuestionClips, this,
            [this](int id) { audio_->playQuestionClips(id, testSettings_->direction()); });
    connect(cycle_, &TestCycle::playAnswerClips, this,
            [this](int id) { audio_->playAnswerClips(id, testSettings_->direction()); });
    connect(cycle_, &TestCycle::drillPageRequested, &w_, &TForm1::showDrillPanel);
    // Other parts ask for a stop through this signal without knowing whether a test runs;
    // openImport() does so before it reads the pair. With no test running, the request does
    // nothing.
    connect(&w_, &TForm1::stopTestRequested, this, [this] {
        if (cycle_->running())
            cycle_->stop();
    });
    connect(drillPage_->markerBox(), &QCheckBox::clicked, this,
            [this](bool on) { guarded([this, on] { grid_->setCurrentMarker(on); }); });

    // The user clocks of the statistics page follow the test.
    clockTimer_.setInterval(1000);
    // Each tick shows the cycle's own elapsed seconds instead of adding one to the clock, so a
    // late or lost tick causes no lasting error.
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        for (User u : {User::First, User::Second})
            if (TClockWidget* clock = statisticsPage_->clock(int(u)))
                clock->setSeconds(cycle_->elapsedSeconds(u));
    });
    // QTimer::start also has overloads taking an interval; qOverload<>() picks the one without
    // arguments, which keeps the 1000 ms set above.
    connect(cycle_, &TestCycle::testStarted, &clockTimer_, qOverload<>(&QTimer::start));
    connect(cycle_, &TestCycle::testStopped, &clockTimer_, &QTimer::stop);

    // Colours of the drill, grammar, chart and statistics panels.
    connect(colours_, &TColorsPanel::coloursChanged, this, [this](const PanelColours& c) {
        drillPage_->applyColours(c);
        applyPanelColours();
    });

    // Font choices: the menu entries, the grid's popup, the entry lines and the supplement box.
    connect(&w_, &TForm1::dialogRequested, this, [this](MenuItem item) {
        // dialogRequested serves other dialogs too, such as the import. An item that is not in
        // this table matches nothing and is left to its own handler.
        static const std::pair<MenuItem, FontTarget> targets[] = {{MenuItem::Otzek1, FontTarget::Question},
                                                                  {MenuItem::Odpovd2, FontTarget::Answer},
                                                                  {MenuItem::dkupsemnhotestu1, FontTarget::AnswerLine},
                                                                  {MenuItem::Otzek3, FontTarget::SheetQuestion},
                                                                  {MenuItem::Odpovd1, FontTarget::SheetAnswer},
                                                                  {MenuItem::Otzek4, FontTarget::EntryQuestion},
                                                                  {MenuItem::Odpovd4, FontTarget::EntryAnswer}};
        // The window has already switched to the learner's own keyboard.
        for (const auto& [entry, target] : targets)
            if (entry == item)
                guarded([this, target] { drillPage_->chooseFont(target); });
    });
    // The grid and entry lines report a font slot, while chooseFont() wants a target. Which slot a
    // target uses depends on the test direction, so the four targets are tried with the current
    // direction until one gives the slot. The first match opens the dialog, and a slot that none
    // of them uses is ignored.
    auto chooseSlot = [this](int slot) {
        for (FontTarget t :
             {FontTarget::SheetQuestion, FontTarget::SheetAnswer, FontTarget::EntryQuestion, FontTarget::EntryAnswer})
            if (fontSlotFor(t, testSettings_->direction()) == slot) {
                w_.activateL1Keyboard();
                guarded([this, t] { drillPage_->chooseFont(t); });
                return;
            }
    };
    connect(overviewPage_, &OverviewPage::gridFontRequested, this, chooseSlot);
    connect(overviewPage_, &OverviewPage::editFontRequested, this, chooseSlot);
    connect(supplement_, &TGrammarSupplement::fontDialogRequested, this, [this] {
        w_.activateL1Keyboard();
        guarded([this] { drillPage_->chooseFont(FontTarget::Question); });
    });
    // The grid and the entry lines read their fonts when the grid is rebuilt.
    connect(drillPage_, &TDrillPage::fontSlotWritten, this, [this](int slot) {
        // Slots 0 to 3 need no rebuild of the grid, so writing slot 3 does nothing here while
        // writing slot 4 refreshes the sheet.
        if (slot >= 4)
            guarded([this] { grid_->refreshsheet(1); });
    });

    // "Čas", the two indicators and the users' statistics.
    connect(menu.action(MenuItem::Cas1), &QAction::triggered, this, [this](bool on) {
        drillStatus_->setClocksShown(on);
        for (int u = 0; u < 2; ++u)
            statisticsPage_->clock(u)->setVisible(on);
    });
    connect(menu.action(MenuItem::Indiktorsprvnchodpovd1), &QAction::triggered, drillPage_,
            [this](bool on) { drillPage_->setIndicatorShown(1, on); });
    connect(menu.action(MenuItem::Indiktorchybnchodpovd1), &QAction::triggered, drillPage_,
            [this](bool on) { drillPage_->setIndicatorShown(2, on); });
    connect(menu.action(MenuItem::E11), &QAction::triggered, this, [this](bool on) {
        statisticsPage_->userPanel(0)->setVisible(on);
        // Stored as 1 or 0, the form drillSettingsLoaded() compares against when it restores the
        // panel.
        w_.settings().setStaE1(on ? 1 : 0);
    });
    connect(menu.action(MenuItem::E21), &QAction::triggered, this, [this](bool on) {
        statisticsPage_->userPanel(1)->setVisible(on);
        w_.settings().setStaE2(on ? 1 : 0);
    });
}

void SubsystemWiring::drillSettingsLoaded()
{
    // Called under the loading flag: the controls follow the stored values and write nothing.
    guarded([this] { drillPrefs_->load(); });
    // The preferences are loaded first, so what is announced to the menus and panels rests on the
    // stored values and not on those from before the load.
    testSettings_->announceAll();
    colours_->loadFromSettings();
    const Settings& s = w_.settings();
    drillPage_->setQuestionLayout(s.PanelQ());
    drillPage_->setAnswerLayout(s.PanelA());
    // Only a stored 1 counts as on; any other number hides the clocks. The same test applies to
    // the user panels and indicators below. These are set directly because the menu handlers made
    // in buildDrill() answer only to a triggered entry, and those for the user panels would write
    // the settings.
    drillStatus_->setClocksShown(s.TimeE() == 1);
    for (int u = 0; u < 2; ++u)
        statisticsPage_->clock(u)->setVisible(s.TimeE() == 1);
    statisticsPage_->userPanel(0)->setVisible(s.StaE1() == 1);
    statisticsPage_->userPanel(1)->setVisible(s.StaE2() == 1);
    drillPage_->setIndicatorShown(1, s.Ind1() == 1);
    drillPage_->setIndicatorShown(2, s.Ind2() == 1);
}

void SubsystemWiring::drillPairChanged()
{
    const ActivePair& p = w_.activePair();
    // A running test is stopped before the captions and fonts change, so that it does not go on
    // with questions from the previous pair.
    if (cycle_->running())
        cycle_->stop();
    // With short names "EN" and "CS" the two captions read "EN-CS" and "CS-EN".
    selection_->setDirectionCaptions(p.l1Short + QStringLiteral("-") + p.l2Short,
                                     p.l2Short + QStringLiteral("-") + p.l1Short);
    drillPage_->applyFonts(p);
}

void SubsystemWiring::lessonCountChanged()
{
    editor_->setLessonCount(w_.lessonCount());
    // Takes the window's count as it is, so the number shown can also fall here, unlike in the
    // lessonAdded handler.
    lessonsShown_ = w_.lessonCount();
    selection_->setLessonCount(lessonsShown_);
}
