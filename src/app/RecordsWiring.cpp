// Overview grid, record editor and counter reset in the main window.
#include "Lang.h"
#include "LanguageLook.h"
#include "SubsystemWiring.h"

#include "drill/Statistics.h"
#include "localisation/MainWindowSlots.h"
#include "records/CounterReset.h"
#include "records/OverviewGrid.h"
#include "records/OverviewPage.h"
#include "records/RecordEditor.h"
#include "records/RecordsPanel.h"
#include "records/ResetPassword.h"

#include <QAction>
#include <QLocale>
#include <QSettings>

namespace {

// SystemScope reads the machine-wide settings, not those of the current user. The group is opened
// first, so ResetPassword looks up its keys inside "Settings".
ResetPassword installedResetPassword()
{
    QSettings s(QSettings::SystemScope, QStringLiteral("Tesmoli"), QStringLiteral("Application"));
    s.beginGroup(QStringLiteral("Settings"));
    return ResetPassword::fromSettings(s);
}

// Typeq of a record to the topic choice whose menu entry carries it.
int topicChoiceOf(int typeq)
{
    // Typeq 0 maps to choice 5 and other values stay as they are, so 3 gives 3. Choice 0 is thus
    // never the result for a record.
    return typeq == 0 ? 5 : typeq;
}

} // namespace

// Builds the grid first, because the editor works on it, then the counter reset, and last the
// panel that takes all three. statistics_ is a signal source below, so buildStatistics() must have
// run before.
void SubsystemWiring::buildRecords()
{
    TSLDatabase& db = w_.database();
    grid_ = new OverviewGrid(db, w_.settings(), w_.runState(), w_.activePair(), recordsDialogs(), this);
    editor_ = new RecordEditor(db, w_.settings(), w_.activePair(), *grid_, recordsDialogs(), this);
    reset_ = new CounterReset(db, w_.settings(), w_.activePair(), installedResetPassword(), recordsDialogs(), this);
    // The captions are callbacks, so the reset gets the user and direction that hold when it asks,
    // not those at start-up.
    reset_->userCaption = [this] { return userCaption(); };
    reset_->directionCaption = [this] { return directionCaption(); };
    // The grid is rebuilt only while it can be seen; the drill page comes first.
    grid_->setOverviewShown(false);

    overviewPage_ = new OverviewPage(*grid_, *editor_);
    place(w_.overviewPage(), overviewPage_, 1);
    overviewPage_->activateL1Keyboard = [this] { w_.activateL1Keyboard(); };
    recordsPanel_ = new RecordsPanel(*editor_, *grid_, *reset_);
    place(w_.panelArea(DockPanel::XDatabase), recordsPanel_, 1);
    editor_->activateKeyboard = [this](int localeId) { w_.activateKeyboard(localeId); };

    // The full status refresh rebuilds the grid as well.
    auto fullRefresh = [this] { guarded([this] { statistics_->STATUSREFRESH_ALL(); }); };
    connect(editor_, &RecordEditor::statusRefreshAll, this, fullRefresh);
    connect(editor_, &RecordEditor::recordInserted, this,
            [this] { guarded([this] { statistics_->recountAfterInsert(); }); });
    connect(reset_, &CounterReset::statusRefreshAll, this, fullRefresh);
    // This is the way from the statistics to the grid: a status refresh started by the editor or
    // the reset comes back here as a request to rebuild the sheet.
    connect(statistics_, &Statistics::overviewRefreshRequested, this,
            [this] { guarded([this] { grid_->refreshsheet(0); }); });
    connect(editor_, &RecordEditor::overviewShowRequested, &w_, &TForm1::showOverviewPanel);
    connect(editor_, &RecordEditor::topicEntriesEnabled, this, [this](int typeq) {
        // Typeq 0 enables choices 0 and 5, typeq 3 enables 0 and 3. Entries are only switched on
        // here; switching off comes from topicAvailabilityChanged, connected in buildStatistics().
        for (int choice : {0, topicChoiceOf(typeq)})
            w_.action(kTopicMenuItems[choice])->setEnabled(true);
    });

    // The window asks for the widths here and hands widths back through columnWidthsSet. Both
    // directions use the column number as the index, so the count of 14 must change in all of
    // these places together.
    w_.setColumnWidthsProvider([this] {
        std::array<int, 14> widths{};
        for (int c = 0; c < 14; ++c)
            widths[size_t(c)] = grid_->columnWidth(c);
        return widths;
    });
    connect(&w_, &TForm1::columnWidthsSet, this, [this](const std::array<int, 14>& widths) {
        for (int c = 0; c < 14; ++c)
            grid_->noteColumnWidth(c, widths[size_t(c)]);
    });
    connect(&w_, &TForm1::recordEditorResetRequested, editor_, &RecordEditor::resetToIdle);
    connect(&w_, &TForm1::overviewPanelShown, this, [this] {
        // The flag goes first, since a grid marked as hidden is not rebuilt; the refresh then
        // catches up with what changed while the drill page was in front.
        grid_->setOverviewShown(true);
        guarded([this] { grid_->refreshsheet(0); });
    });
    connect(&w_, &TForm1::drillPanelShown, this, [this] { grid_->setOverviewShown(false); });
    // Text columns sort in the alphabet of the program language.
    connect(&w_, &TForm1::languageApplied, this, [this](int number) {
        grid_->model()->setCollationLocale(QLocale(QLatin1String(languageLookOf(number).qtLocale)));
    });

    // "Nulování počitadel" first brings the "Zápis" panel forward.
    connect(w_.action(MenuItem::Nulovnpotadel1), &QAction::triggered, this, [this] {
        w_.showPanel(DockPanel::XDatabase);
        reset_->start();
    });
}
