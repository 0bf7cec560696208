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
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Menu item and tool button of each drill command.
struct DrillCommand {
    const char* action;
    const char* button;
};
const DrillCommand kCommands[] = {{"Start1", "SpeedButton6"},           {"Stop1", "SpeedButton5"},
                                  {"Zobrazenvsledku1", "SpeedButton4"}, {"Vdljsem1", "SpeedButton3"},
                                  {"Nevdljsem1", "SpeedButton1"},       {"Dalotzka1", "SpeedButton2"},
                                  {"OverruleVerdict1", nullptr}};

} // namespace

void SubsystemWiring::buildDrill()
{
    TSLDatabase& db = w_.database();
    auto labels = [window = &w_](const QString& label) { return window->messageText(label); };
    auto keyboard = [this](int localeId) { w_.activateKeyboard(localeId); };

    testSettings_ = new TestSettings(w_.settings(), this);
    testSettings_->setLabelLookup(labels);
    drillPrefs_ = std::make_unique<DrillPrefs>(db, w_.settings());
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
    place(w_.panelArea(QStringLiteral("XNastaveni")), new TTestParametersPanel(*testSettings_), 1);
    place(w_.panelArea(QStringLiteral("XCond")), new TConditionsPanel(*testSettings_), 1);
    colours_ = new TColorsPanel(w_.settings());
    place(w_.panelArea(QStringLiteral("XColors")), colours_, 1);
    drillStatus_ = new TDrillStatusPanel(*cycle_, w_.runState());
    place(w_.panelArea(QStringLiteral("XStatus")), drillStatus_, 1);

    // The window's menu items and tool buttons run the commands and follow their state.
    drillActions_ = new TDrillActions(*cycle_, this);
    for (const DrillCommand& c : kCommands) {
        QAction* item = w_.action(QLatin1String(c.action));
        if (!item)
            continue;
        drillActions_->bind(item, QLatin1String(c.action));
        if (QAction* own = drillActions_->action(QLatin1String(c.action)))
            item->setShortcut(own->shortcut());
        if (auto* button = c.button ? w_.findChild<QToolButton*>(QLatin1String(c.button)) : nullptr) {
            connect(button, &QToolButton::clicked, item, &QAction::trigger);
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
    auto menuCall = [this](MenuItem name, auto call) {
        if (QAction* a = w_.action(name))
            connect(a, &QAction::triggered, this, call);
    };
    auto check = [this](MenuItem name) {
        if (QAction* a = w_.action(name))
            a->setChecked(true);
    };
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
        testSettings_->chooseSelectedLessons();
        w_.showSettingsPage(0);
        selection_->Vybranlekce1Click();
    });
    menuCall(MenuItem::User12, [this] {
        w_.showSettingsPage(0);
        selection_->User12Click();
    });
    menuCall(MenuItem::User22, [this] {
        w_.showSettingsPage(0);
        selection_->User22Click();
    });
    for (int topic = 0; topic < 6; ++topic)
        menuCall(kTopicMenuItems[topic], [this, topic] { testSettings_->chooseTopic(topic); });

    connect(testSettings_, &TestSettings::userChanged, this,
            [check](int user) { check(user == 1 ? MenuItem::User21 : MenuItem::User11); });
    connect(testSettings_, &TestSettings::userRenamed, this, [this](int user, const QString& name) {
        static const char* const items[2][3] = {{"User11", "User12", "E11"}, {"User21", "User22", "E21"}};
        for (const char* n : items[user == 1 ? 1 : 0])
            if (QAction* a = w_.action(QLatin1String(n)))
                a->setText(name);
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
        if (typeqq >= 0 && typeqq < 6)
            check(kTopicMenuItems[typeqq]);
    });
    // A running test locks the choices that change the record set, in the menus too.
    connect(testSettings_, &TestSettings::lockChanged, this, [this](bool locked) {
        for (const char* name : {"Uivatel1", "Zmnajmnauivatele1", "Typtestu1", "Smr1", "Tma1", "Lekce1"})
            if (QMenu* m = w_.menu(QLatin1String(name)))
                m->menuAction()->setEnabled(!locked);
        if (QAction* a = w_.action(MenuItem::Nulovnpotadel1))
            a->setEnabled(!locked);
    });

    connect(selection_, &TSelectionPanel::statusPanelText, this, [this](int panel, const QString& text) {
        w_.statusPanel(panel)->setText(text);
        drillStatus_->setStatusPanelText(panel, text);
    });
    connect(selection_, &TSelectionPanel::panelWanted, &w_, &TForm1::showPanel);
    connect(statistics_, &Statistics::topicAvailabilityChanged, selection_, &TSelectionPanel::setTopicEnabled);
    connect(editor_, &RecordEditor::lessonAdded, this, [this](int lesson) {
        lessonsShown_ = std::max(lessonsShown_, lesson);
        selection_->setLessonCount(lessonsShown_);
    });
    connect(editor_, &RecordEditor::topicEntriesEnabled, this, [this](int typeq) {
        selection_->setTopicEnabled(0, true);
        selection_->setTopicEnabled(typeq == 0 ? 5 : typeq, true);
    });

    // The road of a question: status, grammar, statistics, chart and clips.
    connect(cycle_, &TestCycle::statusTextChanged, this,
            [this](int panel, const QString& text) { w_.statusPanel(panel)->setText(text); });
    connect(cycle_, &TestCycle::verdictGiven, this, [this](int id, bool) {
        guarded([this, id] { grammar_->grammq(id); });
        guarded([this] { statistics_->STATUSREFRESH_ACTIVE(); });
    });
    // An overruled verdict moved the record's counters: the statistics follow them.
    connect(cycle_, &TestCycle::verdictOverruled, this,
            [this] { guarded([this] { statistics_->STATUSREFRESH_ACTIVE(); }); });
    connect(cycle_, &TestCycle::chartRefreshRequested, this, [this] { guarded([this] { chart_->refChart1(); }); });
    connect(cycle_, &TestCycle::grammarCleared, grammar_, &GrammarPanelLogic::null_captions);
    connect(cycle_, &TestCycle::playQuestionClips, this,
            [this](int id) { audio_->playQuestionClips(id, testSettings_->direction()); });
    connect(cycle_, &TestCycle::playAnswerClips, this,
            [this](int id) { audio_->playAnswerClips(id, testSettings_->direction()); });
    connect(cycle_, &TestCycle::drillPageRequested, &w_, &TForm1::showDrillPanel);
    connect(&w_, &TForm1::stopTestRequested, this, [this] {
        if (cycle_->running())
            cycle_->stop();
    });
    connect(drillPage_->markerBox(), &QCheckBox::clicked, this,
            [this](bool on) { guarded([this, on] { grid_->setCurrentMarker(on); }); });

    // The user clocks of the statistics page follow the test.
    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        for (User u : {User::First, User::Second})
            if (TClockWidget* clock = statisticsPage_->clock(int(u)))
                clock->setSeconds(cycle_->elapsedSeconds(u));
    });
    connect(cycle_, &TestCycle::testStarted, &clockTimer_, qOverload<>(&QTimer::start));
    connect(cycle_, &TestCycle::testStopped, &clockTimer_, &QTimer::stop);

    // Colours of the drill, grammar, chart and statistics panels.
    connect(colours_, &TColorsPanel::coloursChanged, this, [this](const PanelColours& c) {
        drillPage_->applyColours(c);
        applyPanelColours();
    });

    // Font choices: the menu entries, the grid's popup, the entry lines and the supplement box.
    connect(&w_, &TForm1::dialogRequested, this, [this](const QString& item) {
        static const QHash<QString, FontTarget> targets = {{QStringLiteral("Otzek1"), FontTarget::Question},
                                                           {QStringLiteral("Odpovd2"), FontTarget::Answer},
                                                           {QStringLiteral("dkupsemnhotestu1"), FontTarget::AnswerLine},
                                                           {QStringLiteral("Otzek3"), FontTarget::SheetQuestion},
                                                           {QStringLiteral("Odpovd1"), FontTarget::SheetAnswer},
                                                           {QStringLiteral("Otzek4"), FontTarget::EntryQuestion},
                                                           {QStringLiteral("Odpovd4"), FontTarget::EntryAnswer}};
        // The window has already switched to the learner's own keyboard.
        if (auto it = targets.find(item); it != targets.end())
            guarded([this, target = *it] { drillPage_->chooseFont(target); });
    });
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
        if (slot >= 4)
            guarded([this] { grid_->refreshsheet(1); });
    });

    // "Čas" and the two indicators.
    if (QAction* a = w_.action(MenuItem::Cas1))
        connect(a, &QAction::triggered, this, [this](bool on) {
            drillStatus_->setClocksShown(on);
            for (int u = 0; u < 2; ++u)
                if (TClockWidget* clock = statisticsPage_->clock(u))
                    clock->setVisible(on);
        });
    if (QAction* a = w_.action(MenuItem::Indiktorsprvnchodpovd1))
        connect(a, &QAction::triggered, drillPage_, [this](bool on) { drillPage_->setIndicatorShown(1, on); });
    if (QAction* a = w_.action(MenuItem::Indiktorchybnchodpovd1))
        connect(a, &QAction::triggered, drillPage_, [this](bool on) { drillPage_->setIndicatorShown(2, on); });
}

void SubsystemWiring::drillSettingsLoaded()
{
    // Called under the loading flag: the controls follow the stored values and write nothing.
    guarded([this] { drillPrefs_->load(); });
    testSettings_->announceAll();
    colours_->loadFromSettings();
    const Settings& s = w_.settings();
    drillPage_->setQuestionLayout(s.PanelQ());
    drillPage_->setAnswerLayout(s.PanelA());
    drillStatus_->setClocksShown(s.TimeE() == 1);
    for (int u = 0; u < 2; ++u)
        if (TClockWidget* clock = statisticsPage_->clock(u))
            clock->setVisible(s.TimeE() == 1);
    drillPage_->setIndicatorShown(1, s.Ind1() == 1);
    drillPage_->setIndicatorShown(2, s.Ind2() == 1);
}

void SubsystemWiring::drillPairChanged()
{
    const ActivePair& p = w_.activePair();
    if (cycle_->running())
        cycle_->stop();
    selection_->setDirectionCaptions(p.l1Short + QStringLiteral("-") + p.l2Short,
                                     p.l2Short + QStringLiteral("-") + p.l1Short);
    drillPage_->applyFonts(p);
}

void SubsystemWiring::lessonCountChanged()
{
    editor_->setLessonCount(w_.lessonCount());
    lessonsShown_ = w_.lessonCount();
    selection_->setLessonCount(lessonsShown_);
}
