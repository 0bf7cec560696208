/*
 * Builds the logic objects and panels around the main window once, then keeps them in step with
 * its signals. Events arrive in four slots: a changed pair, a new lesson count, loaded settings
 * and an applied language. Each slot reads the window's current values and pushes them into the
 * statistics, grammar, records, audio and drill objects, so those do not have to watch the window
 * for these changes. Small helpers supply captions, dialogs and error reporting to the builders.
 */
#include "SubsystemWiring.h"
#include "Lang.h"

#include "audio/AudioCommands.h"
#include "audio/SpeechEngine.h"
#include "core/CommandGuard.h"
#include "core/DrillPrefs.h"
#include "drill/Chart.h"
#include "drill/GrammarPanel.h"
#include "drill/ProgressPage.h"
#include "drill/Statistics.h"
#include "drill/StatisticsPanels.h"
#include "drill/TestCycle.h"
#include "records/OverviewGrid.h"
#include "records/RecordEditor.h"
#include "records/RecordsDialogs.h"
#include "storage/SLError.h"

#include <QAction>
#include <QBoxLayout>
#include <QDockWidget>
#include <QMessageBox>

SubsystemWiring::SubsystemWiring(TForm1& window, WindowDialogs dialogs, AudioDevice* audioDevice)
    : w_(window), dialogs_(std::move(dialogs)), audioDevice_(audioDevice)
{
    // The object pointers are null until their builders have run, and the slots use them without a
    // null check. All builders therefore come before the connections below.
    buildStatistics();
    buildRecords();
    buildAudio();
    buildSpeech();
    buildDrill();
    buildProgress();
    buildPairs();
    buildPreview();
    buildTrackBuilder();
    buildMaintenance();
    buildAbout();
    buildImport();
    buildBackup();

    connect(&w_, &TForm1::activePairChanged, this, &SubsystemWiring::pairChanged);
    connect(&w_, &TForm1::lessonsCounted, this, &SubsystemWiring::lessonCountChanged);
    connect(&w_, &TForm1::loaded, this, &SubsystemWiring::settingsLoaded);
    connect(&w_, &TForm1::languageApplied, this, &SubsystemWiring::languageApplied);
}

// Defaulted here and not in the header, because the unique_ptr members hold types that are only
// forward-declared there.
SubsystemWiring::~SubsystemWiring() = default;

void SubsystemWiring::guarded(const std::function<void()>& work)
{
    runCommand(work, [this](const QString& message) { w_.reportError(message); });
}

RecordsDialogs SubsystemWiring::recordsDialogs() const
{
    TForm1* window = &w_;
    RecordsDialogs d =
        RecordsDialogs::messageBoxes(window, [window](const QString& label) { return window->messageText(label); });
    // Each function replaces its message box on its own, so a caller may supply just one and keep
    // the standard boxes for the rest.
    if (dialogs_.ask)
        d.ask = dialogs_.ask;
    if (dialogs_.inform)
        d.inform = dialogs_.inform;
    if (dialogs_.warn)
        d.warn = dialogs_.warn;
    return d;
}

QString SubsystemWiring::userCaption() const
{
    return w_.action(w_.settings().whoq() == 0 ? MenuItem::User11 : MenuItem::User21)->text();
}

QString SubsystemWiring::directionCaption() const
{
    // Only the value 1 selects the right-to-left entry; any other value counts as left to right,
    // as in AudioCommands::playDirect().
    return w_.action(w_.settings().directionq() == 1 ? MenuItem::PLZpravadoleva1 : MenuItem::LPZlevadoprava1)->text();
}

bool SubsystemWiring::statisticsShown() const
{
    // A panel behind another tab still counts as shown; only a closed one does not.
    return !w_.panel(DockPanel::XStat)->isHidden() || !w_.panel(DockPanel::XStatus)->isHidden();
}

void SubsystemWiring::place(QWidget* area, QWidget* content, int stretch)
{
    // Without a box layout the content is only parented to the area, and the stretch has no
    // effect.
    auto* layout = qobject_cast<QBoxLayout*>(area->layout());
    if (layout)
        layout->addWidget(content, stretch);
    else
        content->setParent(area);
}

void SubsystemWiring::pairChanged()
{
    const ActivePair& p = w_.activePair();
    statistics_->setTable(p.table);
    chart_->setTable(p.table);
    grammar_->setPair(p.table, p.grammar);
    supplement_->setVisible(p.grammar == kGrammarSupplement);
    // With short names "CZ" and "EN" the two directions read "CZ-EN" and "EN-CZ", in the same
    // order on both pages.
    statisticsPage_->setDirectionNames(p.l1Short + QStringLiteral("-") + p.l2Short,
                                       p.l2Short + QStringLiteral("-") + p.l1Short);
    progressPage_->setDirectionNames(p.l1Short + QStringLiteral("-") + p.l2Short,
                                     p.l2Short + QStringLiteral("-") + p.l1Short);
    progressPage_->followActive();
    grid_->applyPairLayout();
    // Hands the new table and clip prefixes to the clip store. The next call also withdraws
    // recording permissions when the pair is read-only.
    audio_->loadFromSettings();
    audio_->setReadOnlyPair(p.readOnly);
    drillPairChanged();
    lessonCountChanged();
}

void SubsystemWiring::settingsLoaded()
{
    const Settings& s = w_.settings();
    statisticsPage_->setUserName(0, s.name1());
    statisticsPage_->setUserName(1, s.name2());
    progressPage_->setUserName(0, s.name1());
    progressPage_->setUserName(1, s.name2());
    grammar_->null_captions();
    applyPanelColours();
    audio_->loadFromSettings();
    drillSettingsLoaded();
}

void SubsystemWiring::languageApplied()
{
    // Captions computed from the settings and the pair are not in the text tables.
    const Settings& s = w_.settings();
    statisticsPage_->setUserName(0, s.name1());
    statisticsPage_->setUserName(1, s.name2());
    progressPage_->setUserName(0, s.name1());
    progressPage_->setUserName(1, s.name2());
    progressPage_->refresh(); // chart titles
    // The grid's headings come from message labels; a shown grid takes the new ones now.
    guarded([this] { grid_->refreshsheet(1); });
}
