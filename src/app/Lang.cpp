#include "Lang.h"
#include "DesktopKeys.h"
#include "LoadingRoutine.h"
#include "PageControl.h"
#include "StartupFill.h"
#include "WelcomePanel.h"

#include "core/CommandGuard.h"
#include "drill/Chart.h"
#include "drill/Statistics.h"
#include "localisation/FixedMessages.h"
#include "localisation/MainWindowSlots.h"
#include "pairs/AttachLeftovers.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "storage/SLError.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>

namespace {

// Per user, beside the program's own settings: where the window was, how wide
// the two page sets were, and whether the welcome panel was dismissed.
QSettings windowPlace()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Window"));
}

// Menu items whose commands open a dialog or a print window; the learner's own
// keyboard is activated first.
constexpr MenuItem kDialogCommands[] = {MenuItem::Pidnnovhojazyka1, MenuItem::Zmnanastavenjazyka1,
                                        MenuItem::Smazanjazyka1,    MenuItem::Pipojennovhojazyka1,
                                        MenuItem::Import2,          MenuItem::Vytvoenstopy1,
                                        MenuItem::Nastaventiskrny1, MenuItem::Nastaventiskovstrnky1,
                                        MenuItem::Otzek1,           MenuItem::Odpovd2,
                                        MenuItem::dkupsemnhotestu1, MenuItem::Otzek3,
                                        MenuItem::Odpovd1,          MenuItem::Otzek4,
                                        MenuItem::Odpovd4,          MenuItem::Oprogramu1,
                                        MenuItem::Obnovenzezlohy1};

} // namespace

TForm1::TForm1(TForm1Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), settings_(SLConnection1), language_(SLConnection1)
{
    setObjectName(QStringLiteral("TForm1"));
    language_.setAppliedHandler([this](int number) { look_.apply(number); });
    SLConnection1.DBName = options_.databasePath;
    // The learner's database comes with the installation; the window never makes an empty one.
    SLConnection1.CreateIfMissing = false;
    keyboards_ = options_.keyboards;
    if (!keyboards_) {
        ownKeyboards_ = std::make_unique<XkbKeyboardLayouts>();
        keyboards_ = ownKeyboards_.get();
    }
    if (options_.install)
        installDir_ = options_.install->path();

    buildMenus();
    // Desktop keys: accelerators in every language, F10 for the menu bar, Ctrl+Q to quit.
    connect(this, &TForm1::languageApplied, this, [this] { assignMenuAccelerators(menuBar()); });
    addMenuBarKey(this);
    if (QAction* exit = action(MenuItem::Konec1))
        exit->setShortcut(QKeySequence::Quit);
    if (QAction* guide = action(MenuItem::Pruvodce1)) {
        guide->setShortcut(QKeySequence::HelpContents);
        connect(guide, &QAction::triggered, this, &TForm1::showGuide);
    }
    buildToolBar();
    buildStatusBar();
    buildWorkArea();
    connect(welcome_, &WelcomePanel::dismissed, this,
            [] { windowPlace().setValue(QStringLiteral("welcomeDismissed"), true); });
    buildPanels();
    buildMessageLabels();
    wiring_ = std::make_unique<SubsystemWiring>(*this, options_.dialogs, options_.audioDevice);
    const auto reportFillError = [this](const QString& m) { showError(m); };
    startupFill_ = new StartupFill(*this, reportFillError, this);
    startupFill_->add([this] { return countLessonsAfterStart(); });
    startupFill_->add([this] { return wiring_->statistics().refreshAllInPieces(); });
    startupFill_->add([this] { return wiring_->chart().refChart1InPieces(); });
    connect(startupFill_, &StartupFill::finished, this, &TForm1::filledIn);
    // The built-in texts, until a language is applied.
    applySlotTexts(this, builtInTexts(mainWindowSlotList()));
    connectCommands();
    // Hints stay up for ten seconds.
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTipDuration(10000);

    CHANGE_TIMER.setInterval(1000);
    MenuTimer.setInterval(500);
    connect(&CHANGE_TIMER, &QTimer::timeout, this, &TForm1::CHANGE_TIMERTimer);
    connect(&MenuTimer, &QTimer::timeout, this, &TForm1::MenuTimerTimer);
    resize(1280, 800);

    FormCreate();
    // What an attach killed half-way left behind goes, once per start; a failure
    // to clear it leaves it for the next start.
    if (SLConnection1.Active()) {
        try {
            AttachLeftovers::removeLeftovers(SLConnection1);
        } catch (const TSLError&) {
        }
    }
}

TForm1::~TForm1()
{
    CHANGE_TIMER.stop();
    MenuTimer.stop();
    // Panels going with the window are not closed by the learner: nothing is stored.
    closed_ = true;
    // The panels refer to the subsystems' logic: they go first. The page sets lose
    // their panels, so a later change of reading direction has nothing to move.
    PageControl1->dockPages({});
    PageControl2->dockPages({});
    for (QDockWidget*& d : docks_) {
        delete d;
        d = nullptr;
    }
    delete takeCentralWidget();
    wiring_.reset();
}

QWidget* TForm1::panelArea(DockPanel dock) const
{
    return panel(dock)->widget();
}

QWidget* TForm1::settingsPage(int index) const
{
    return NxPageControl1->widget(index);
}

void TForm1::showSettingsPage(int index)
{
    if (index >= 0 && index < NxPageControl1->count())
        NxPageControl1->setCurrentIndex(index);
}

void TForm1::setSettingsPage(int index, QWidget* page)
{
    QWidget* old = NxPageControl1->widget(index);
    if (!old)
        return;
    const QString caption = NxPageControl1->tabText(index);
    NxPageControl1->removeTab(index);
    NxPageControl1->insertTab(index, page, caption);
    delete old;
}

void TForm1::removeSettingsPage(int index)
{
    delete NxPageControl1->widget(index);
}

QLabel* TForm1::statusPanel(int index) const
{
    return statusPanels_.value(index);
}

QString TForm1::messageText(const QString& label) const
{
    QLabel* l = messageLabels_.value(label);
    return l ? l->text() : language_.text(label);
}

void TForm1::showError(const QString& shown, QWidget* over)
{
    const QString message = localisedMessage(shown, [this](const QString& key) { return language_.text(key); });
    if (options_.showError)
        options_.showError(message);
    else
        QMessageBox::critical(over ? over : isVisible() ? this : nullptr, QStringLiteral("Tesmoli"), message);
}

void TForm1::showNotice(const QString& shown)
{
    const QString message = localisedMessage(shown, [this](const QString& key) { return language_.text(key); });
    if (options_.dialogs.inform)
        options_.dialogs.inform(message);
    else
        QMessageBox::information(isVisible() ? this : nullptr, QStringLiteral("Tesmoli"), message);
}

void TForm1::activateL1Keyboard()
{
    // A layout that cannot be activated is simply not switched.
    keyboards_->activate(pair_.l1Keyboard);
}

void TForm1::activateKeyboard(int localeId)
{
    keyboards_->activate(localeId);
}

void TForm1::connectCommands()
{
    for (MenuItem item : kDialogCommands)
        connect(action(item), &QAction::triggered, this, [this, item] {
            activateL1Keyboard();
            emit dialogRequested(item);
        });
    connect(action(MenuItem::Konec1), &QAction::triggered, this, &QWidget::close);

    for (int n = 1; n <= programLanguageNames().size(); ++n) {
        connect(menu_.languageItem(n), &QAction::triggered, this, [this, n] { APPLNGCHNG(n); });
        connect(menu_.offeredLanguageItem(n), &QAction::triggered, this, [this, n] { toggleLanguageOffered(n); });
    }

    for (const SidePanel& p : sidePanels()) {
        const DockPanel dock = p.dock;
        connect(action(p.menuItem), &QAction::triggered, this, [this, dock] { togglePanel(dock); });
        // A panel closed by its own close box, or shown by a subsystem, is seen at once.
        connect(panel(dock), &QDockWidget::visibilityChanged, this, [this, p] { followPanel(p); });
    }
    connect(action(MenuItem::Dokovn1), &QAction::toggled, this, &TForm1::setDocking);

    connect(action(MenuItem::Panelotzekaodpovd1), &QAction::triggered, this, &TForm1::showDrillPanel);
    connect(action(MenuItem::Panelpehledatisku1), &QAction::triggered, this, &TForm1::showOverviewPanel);
    connect(toolButton(ToolButton::DrillArea), &QToolButton::clicked, this, &TForm1::showDrillPanel);
    connect(toolButton(ToolButton::OverviewArea), &QToolButton::clicked, this, &TForm1::showOverviewPanel);
    connect(NxOutlookBar1, &TNavigationBar::itemClicked, this, [this](int row) {
        if (row == 0) {
            // The big "Test" button on the test page already shown starts a test.
            const bool shown = workArea_->currentWidget() == drillPage_;
            showDrillPanel();
            QAction* start = action(MenuItem::Start1);
            if (shown && start && start->isEnabled())
                start->trigger();
        } else if (row >= 1) {
            showOverviewPanel();
        }
        renewComposedTexts();
    });
    connect(NxPageControl1, &QTabWidget::currentChanged, this, [this] { renewComposedTexts(); });

    connect(CHANGE_LANGUAGE_LISTBOX, &QListWidget::itemClicked, this, &TForm1::CHANGE_LANGUAGE_LISTBOXClick);
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    // The clocks, the indicators and the users' statistics belong to the drill's
    // panels: their entries are wired with them (SubsystemWiring).
}

// ---------------------------------------------------------------- loading

void TForm1::FormCreate()
{
    maxRecordingTime_ = 60000;
    if (options_.install)
        installDir_ = options_.install->path();

    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(0xA6, 0xCA, 0xF0));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);

    LoadingRoutine routine(SLConnection1, settings_, language_);
    routine.onError = [this](const QString& m) { showError(m); };
    // Counting the lessons reads the whole pair: at start-up that waits until the window is up.
    routine.lessonsLater = !shownOnce_;
    const LoadingResult r = routine.run(this);
    if (r.languageRead)
        applyLanguageMenu(r.languages);
    if (r.languageApplied) {
        renewComposedTexts();
        statusPanel(1)->clear();
        statusPanel(3)->clear();
        emit languageApplied(language_.number());
    }
    if (r.openedReadOnly) {
        // SQLite writes its journal beside the file: a writable file in a folder that
        // cannot be written opens for reading only as well, and the folder is to mend.
        const QFileInfo file(SLConnection1.DBName);
        const bool folder = file.isWritable();
        showNotice(fixedMessage(folder ? "x_DbFolderReadOnly" : "x_DbReadOnly") +
                   QDir::toNativeSeparators(folder ? file.absolutePath() : file.absoluteFilePath()));
    }

    Settings::LoadingGuard loadingFlag(settings_);
    pairs_ = r.pairs;
    {
        const QSignalBlocker b1(ComboBox1);
        const QSignalBlocker b2(CHANGE_LANGUAGE_LISTBOX);
        ComboBox1->clear();
        CHANGE_LANGUAGE_LISTBOX->clear();
        for (const PairListEntry& p : pairs_) {
            ComboBox1->addItem(p.name);
            CHANGE_LANGUAGE_LISTBOX->addItem(p.name);
        }
    }
    if (!r.complete) {
        pair_ = r.active.pair;
        return;
    }
    applyLoadedSettings();
    applyActivePair(r.active);
    selectStoredLesson();
    applyReadOnly();
    emit activePairChanged();
    emit loaded();
    if (!shownOnce_)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::applyLanguageMenu(const LanguageSettings& languages)
{
    for (int n = 1; n <= programLanguageNames().size(); ++n) {
        const bool offered = languages.offered(n);
        menu_.languageItem(n)->setVisible(offered);
        menu_.offeredLanguageItem(n)->setChecked(offered);
    }
    menu_.checkLanguage(LoadingRoutine::menuLanguage(language_.number() ? language_.number() : languages.current));
}

void TForm1::applyLoadedSettings()
{
    const Settings& s = settings_;
    // The panels these entries show follow the settings when the drill's panels load them.
    check(MenuItem::E11, s.StaE1());
    check(MenuItem::E21, s.StaE2());
    check(MenuItem::Cas1, s.TimeE());
    check(MenuItem::Indiktorsprvnchodpovd1, s.Ind1());
    check(MenuItem::Indiktorchybnchodpovd1, s.Ind2());
    statusPanel(5)->setText(QStringLiteral("100"));
    statusPanel(6)->setText(QStringLiteral("0"));
    statusPanel(7)->setText(QStringLiteral("0"));

    // User names into the menus that carry them.
    menu_.setUserName(0, s.name1());
    menu_.setUserName(1, s.name2());
    check(s.whoq() == 0 ? MenuItem::User11 : MenuItem::User21);
    statusPanel(0)->setText(s.whoq() == 0 ? s.name1() : s.name2());

    check(s.limitq() == 0 ? MenuItem::Bezlimitu1 : MenuItem::Limit1);
    check(s.wrotedq() == 1 ? MenuItem::Pisem1 : MenuItem::Mluven1);
    check(s.directionq() == 1 ? MenuItem::PLZpravadoleva1 : MenuItem::LPZlevadoprava1);
    check(MenuItem::Povolenpehrvnhlavnhozznamu1, s.voice1_1());
    check(MenuItem::Povolenpehrvndoplkovhozznamu1, s.voice1_2());
    check(MenuItem::Povolenpehrvnhlavnhozznamu2, s.voice2_1());
    check(MenuItem::Povolenpehrvndoplkovhozznamu11, s.voice2_2());
    check(MenuItem::Povolenpehrvndoplkovhozznamu21, s.voice2_3());
    check(s.cless() == 1 ? MenuItem::Vybranlekce1 : MenuItem::Vechnylekce1);
    const int topic = s.typeqq() >= 0 && s.typeqq() <= 5 ? s.typeqq() : 0;
    check(kTopicMenuItems[topic]);
    statusPanel(1)->setText(action(kTopicMenuItems[topic])->text());
    check(s.cdd() == 1 ? MenuItem::AudiozdrojzCD1 : MenuItem::Audiozdrojzdisku1);
    const MenuItem questionLayouts[3] = {MenuItem::Centrovantext1, MenuItem::Zalamovantext1,
                                         MenuItem::Multilingulntext1};
    const MenuItem answerLayouts[3] = {MenuItem::Centrovantext2, MenuItem::Zalamovantext2, MenuItem::Multilingulntext2};
    if (s.PanelQ() >= 0 && s.PanelQ() <= 2)
        check(questionLayouts[s.PanelQ()]);
    if (s.PanelA() >= 0 && s.PanelA() <= 2)
        check(answerLayouts[s.PanelA()]);
    check(MenuItem::Panelpkaz1, s.OutBar());
}

QString TForm1::directionCaption(Direction d) const
{
    return d == Direction::LP ? pair_.l1Short + QStringLiteral("-") + pair_.l2Short
                              : pair_.l2Short + QStringLiteral("-") + pair_.l1Short;
}

void TForm1::selectStoredLesson()
{
    // One beyond the lessons leaves none selected.
    selectedLesson_ = settings_.clesson() - 1 < lessons_ ? settings_.clesson() - 1 : -1;
    if (lessons_ == 0)
        selectedLesson_ = -1;
}

bool TForm1::countLessonsAfterStart()
{
    if (!lessonsPending_ || closed_ || !SLConnection1.Active())
        return false;
    PairLoad load;
    load.pair = pair_;
    LoadingRoutine routine(SLConnection1, settings_, language_);
    // A failure is told once; the lessons then stay uncounted.
    routine.onError = [this](const QString& m) {
        lessonsPending_ = false;
        showError(m);
    };
    if (!routine.countLessonsLater(load, lessonPieces_)) {
        // The file is damaged and closed again: the window goes on without a
        // pair, as when the loading routine finds the damage, and reads no more.
        startupFill_->cancel();
        pair_ = ActivePair{};
        lessons_ = 0;
        selectStoredLesson();
        emit activePairChanged();
        return false;
    }
    if (!load.lessonsCounted)
        return lessonsPending_;
    lessonsPending_ = false;
    lessons_ = load.lessons;
    if (load.lessonsBeyond)
        tellLessonsBeyond();
    selectStoredLesson();
    emit lessonsCounted();
    return false;
}

bool TForm1::isFilledIn() const
{
    return startupFill_ && startupFill_->done();
}

void TForm1::applyActivePair(const PairLoad& load)
{
    pair_ = load.pair;
    lessons_ = load.lessons;
    lessonsPending_ = load.position >= 0 && !load.lessonsCounted;
    if (load.lessonsBeyond)
        tellLessonsBeyond();
    {
        const QSignalBlocker b1(ComboBox1);
        const QSignalBlocker b2(CHANGE_LANGUAGE_LISTBOX);
        ComboBox1->setCurrentIndex(load.position);
        CHANGE_LANGUAGE_LISTBOX->setCurrentRow(load.position);
    }
    if (load.position < 0)
        return;
    action(MenuItem::LPZlevadoprava1)->setText(pair_.l1MenuCaption);
    action(MenuItem::PLZpravadoleva1)->setText(pair_.l2MenuCaption);
    const Direction d = settings_.directionq() == 1 ? Direction::PL : Direction::LP;
    statusPanel(2)->setText(directionCaption(d).toLower());
}

void TForm1::tellLessonsBeyond()
{
    // Once per pair and run; after the window is up, as at start-up it is not shown yet.
    if (lessonsBeyondTold_.contains(pair_.table))
        return;
    lessonsBeyondTold_.insert(pair_.table);
    const QString message = messageText(QStringLiteral("x_LessonsBeyond")).arg(pair_.name);
    QTimer::singleShot(0, this, [this, message] {
        if (options_.dialogs.warn)
            options_.dialogs.warn(message);
        else
            QMessageBox::warning(this, QStringLiteral("Tesmoli"), message);
    });
}

void TForm1::applyReadOnly()
{
    for (MenuItem n : kAllowRecordMenuItems) {
        QAction* a = action(n);
        if (pair_.readOnly)
            a->setChecked(false);
        a->setEnabled(!pair_.readOnly);
    }
}

void TForm1::renewCaption()
{
    setWindowTitle(QStringLiteral("Tesmoli - ") + pair_.name);
    // The application's own title; a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Tesmoli"));
}

void TForm1::renewComposedTexts()
{
    const QString test = toolButton(ToolButton::DrillArea)->text();
    const QString overview = toolButton(ToolButton::OverviewArea)->text();
    const QString preview = language_.text(QStringLiteral("PrintPreviewText"));
    NxOutlookBar1->setItemText(0, test);
    NxOutlookBar1->setItemText(1, overview);
    NxOutlookBar1->setItemText(2, preview);
    const int row = NxOutlookBar1->currentIndex();
    mxFlatPanel1->setText(row == 2 ? preview : workArea_->currentWidget() == overviewPage_ ? overview : test);
    NxHeaderPanel1->setText(NxPageControl1->tabText(NxPageControl1->currentIndex()));
}

// ---------------------------------------------------------------- showing

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    renewCaption();
    showDrillPanel();
    QList<QDockWidget*> left, right;
    for (const SidePanel& p : sidePanels())
        (p.left ? left : right).append(panel(p.dock));
    // Page order of the two page sets.
    auto panels = [this](std::initializer_list<DockPanel> docks) {
        QList<QDockWidget*> list;
        for (DockPanel d : docks)
            list.append(panel(d));
        return list;
    };
    using enum DockPanel;
    PageControl1->dockPages(panels({XVyber, XNastaveni, XAudio, XGramm, XData}));
    PageControl2->dockPages(panels({XStat, XDatabase, XCond, XDiagram, XStatus, XColors}));
    resizeDocks({panel(XVyber), panel(XStat)}, {330, 290}, Qt::Horizontal);
    // The lessons, the statistics and the chart read the whole pair: they come
    // right after the first paint, so a large pair does not hold the window back.
    startupFill_->start();

    applyPanelVisibility();
    panelsApplied_ = true;
    check(MenuItem::Dokovn1, false);
    setDocking(false);
    PageControl1->showFirstPage();
    PageControl2->showFirstPage();
    restoreWindowPlace();
    // The learner's first starts greet with the welcome panel until it is dismissed.
    if (options_.rememberWindow && !windowPlace().value(QStringLiteral("welcomeDismissed")).toBool())
        welcome_->show();

    runState_.resetChangeSignal();
    CHANGE_TIMER.start();
    MenuTimer.start();
    emit shown();
}

void TForm1::applyPanelVisibility()
{
    // Restoring the stored panel state writes nothing.
    Settings::LoadingGuard loadingFlag(settings_);
    for (const SidePanel& p : sidePanels()) {
        const bool shown = settings_.panelShown(p.column) != 0;
        check(p.menuItem, shown);
        setPanelVisible(panel(p.dock), shown);
    }
    statusBar()->setVisible(settings_.StatusE() != 0);
}

void TForm1::setPanelVisible(QDockWidget* dock, bool visible)
{
    if (visible) {
        dock->show();
        dock->raise();
    } else {
        dock->hide();
    }
}

void TForm1::setDocking(bool on)
{
    PageControl1->setDockSite(on);
    PageControl2->setDockSite(on);
}

void TForm1::togglePanel(DockPanel dock)
{
    using enum DockPanel;
    for (const SidePanel& p : sidePanels()) {
        if (p.dock != dock)
            continue;
        const bool show = panel(dock)->isHidden();
        setPanelVisible(panel(dock), show);
        check(p.menuItem, show);
        if (dock == XStatus)
            statusBar()->setVisible(show);
        if (!(settings_.loading() && dock == XGramm))
            settings_.setPanelShown(p.column, show);
        if (show && (dock == XData || dock == XDiagram))
            emit chartRefreshRequested();
        if (show && (dock == XStatus || dock == XStat))
            emit statisticsRefreshRequested();
        return;
    }
}

void TForm1::showPanel(DockPanel dock)
{
    if (panel(dock)->isHidden())
        togglePanel(dock);
    else
        panel(dock)->raise();
}

void TForm1::showDrillPanel()
{
    workArea_->setCurrentWidget(drillPage_);
    check(MenuItem::Panelotzekaodpovd1);
    {
        const QSignalBlocker b(NxOutlookBar1);
        NxOutlookBar1->setCurrentIndex(0);
    }
    mxFlatPanel1->setText(toolButton(ToolButton::DrillArea)->text());
    emit drillPanelShown();
}

void TForm1::showOverviewPanel()
{
    workArea_->setCurrentWidget(overviewPage_);
    check(MenuItem::Panelpehledatisku1);
    if (NxOutlookBar1->currentIndex() == 0) {
        const QSignalBlocker b(NxOutlookBar1);
        NxOutlookBar1->setCurrentIndex(1);
    }
    mxFlatPanel1->setText(toolButton(ToolButton::OverviewArea)->text());
    emit stopTestRequested();
    emit overviewPanelShown();
}

// ---------------------------------------------------------------- timers

void TForm1::CHANGE_TIMERTimer()
{
    if (closed_ || !runState_.takeChange())
        return;
    reload();
}

void TForm1::reload()
{
    FormCreate();
    panel(DockPanel::XVyber)->raise();
    emit statisticsRefreshRequested();
    renewCaption();
}

bool TForm1::reloadWithReplacedDatabase(const std::function<void()>& replace)
{
    if (closed_)
        return false;
    emit stopTestRequested();
    const auto report = [this](const QString& message) { showError(message); };
    const bool replaced = runCommand(
        [&] {
            SLConnection1.CloseDataSets();
            SLConnection1.Close();
            replace();
        },
        report);
    if (!runCommand([this] { SLConnection1.Open(); }, report))
        return false;
    // Everything the window shows comes from the database now in place, the
    // panels' visibility and the record editor as well.
    applyPanelVisibility();
    PageControl1->showFirstPage();
    PageControl2->showFirstPage();
    reload();
    emit recordEditorResetRequested();
    emit chartRefreshRequested();
    emit previewRefreshRequested();
    return replaced;
}

void TForm1::MenuTimerTimer()
{
    for (const SidePanel& p : sidePanels())
        if (!followPanel(p))
            return;
}

bool TForm1::followPanel(const SidePanel& p)
{
    // Before the stored panel state is applied, the panels only appear with the window.
    if (closed_ || !panelsApplied_)
        return false;
    QAction* item = action(p.menuItem);
    const bool shown = !panel(p.dock)->isHidden();
    if (item->isChecked() == shown)
        return true;
    item->setChecked(shown);
    if (p.dock == DockPanel::XStatus)
        statusBar()->setVisible(shown);
    return runCommand([&] { settings_.setPanelShown(p.column, shown); },
                      [this](const QString& message) { showError(message); });
}

// ---------------------------------------------------------------- language

void TForm1::APPLNGCHNG(int number)
{
    if (!runCommand([&] { language_.APPLNGCHNG(number, this); },
                    [this](const QString& message) { showError(message); })) {
        // The mark stays on the language whose texts are shown.
        menu_.checkLanguage(language_.number());
        return;
    }
    menu_.checkLanguage(number);
    // Texts computed from settings and the pair are not part of the tables.
    menu_.setUserName(0, settings_.name1());
    menu_.setUserName(1, settings_.name2());
    if (!pair_.table.isEmpty()) {
        action(MenuItem::LPZlevadoprava1)->setText(pair_.l1MenuCaption);
        action(MenuItem::PLZpravadoleva1)->setText(pair_.l2MenuCaption);
    }
    renewComposedTexts();
    statusPanel(1)->clear();
    statusPanel(3)->clear();
    emit languageApplied(number);
}

void TForm1::LANGSET()
{
    runCommand([this] { applyLanguageMenu(::LANGSET(SLConnection1)); },
               [this](const QString& message) { showError(message); });
}

void TForm1::toggleLanguageOffered(int number)
{
    QAction* item = menu_.offeredLanguageItem(number);
    // The action has already toggled its own mark: the new mark is the new state.
    runCommand([&] { setLanguageOffered(SLConnection1, number, item->isChecked()); },
               [this](const QString& message) { showError(message); });
    LANGSET();
}

// ---------------------------------------------------------------- pair switch

void TForm1::CHANGE_LANGUAGE_LISTBOXClick()
{
    switchToPair(CHANGE_LANGUAGE_LISTBOX->currentRow());
}

void TForm1::ComboBox1Change(int index)
{
    if (settings_.loading())
        return;
    {
        const QSignalBlocker b(CHANGE_LANGUAGE_LISTBOX);
        CHANGE_LANGUAGE_LISTBOX->setCurrentRow(index);
    }
    switchToPair(index);
}

void TForm1::saveWidths()
{
    if (widthsProvider_)
        pair_.columnWidths = widthsProvider_();
}

void TForm1::switchToPair(int position)
{
    if (position < 0 || position >= pairs_.size())
        return;
    check(MenuItem::Vechno1);
    statusPanel(1)->setText(action(MenuItem::Vechno1)->text());
    emit stopTestRequested();
    saveWidths();
    PairLoad load;
    if (!runCommand([&] { load = switchPair(SLConnection1, settings_, pair_.table, pair_.columnWidths, position); },
                    [this](const QString& message) { showError(message); }))
        return;
    if (load.position < 0)
        return;
    applyActivePair(load);
    selectedLesson_ = lessons_ > 0 ? 0 : -1;
    emit activePairChanged();
    emit recordEditorResetRequested();
    emit statisticsRefreshRequested();
    emit chartRefreshRequested();
    emit previewRefreshRequested();
    applyReadOnly();
    renewCaption();
}

// ---------------------------------------------------------------- shutdown

void TForm1::showGuide()
{
    QStringList lines;
    for (int n = 1; n <= 5; ++n)
        lines << language_.text(QStringLiteral("x_Guide%1").arg(n));
    QMessageBox box(QMessageBox::Information, language_.text(QStringLiteral("x_GuideTitle")),
                    lines.join(QStringLiteral("\n\n")), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("GuideBox"));
    box.exec();
}

void TForm1::saveWindowPlace() const
{
    if (!options_.rememberWindow)
        return;
    QSettings s = windowPlace();
    s.setValue(QStringLiteral("geometry"), saveGeometry());
    // The width of each panel's side with its tab bar: the size resizeDocks() shares out.
    auto sideWidth = [this](QDockWidget* dock) {
        return dockWidgetArea(dock) == Qt::RightDockWidgetArea ? width() - dock->x() : dock->geometry().right() + 1;
    };
    s.setValue(QStringLiteral("panelWidths"),
               QList<QVariant>{sideWidth(panel(DockPanel::XVyber)), sideWidth(panel(DockPanel::XStat))});
}

void TForm1::restoreWindowPlace()
{
    if (!options_.rememberWindow)
        return;
    const QSettings s = windowPlace();
    // Only a place that still lies on a screen of this desktop is taken.
    restoreGeometry(s.value(QStringLiteral("geometry")).toByteArray());
    const QList<QVariant> widths = s.value(QStringLiteral("panelWidths")).toList();
    if (widths.size() != 2 || widths[0].toInt() <= 50 || widths[1].toInt() <= 50)
        return;
    // The widths once the restored size is laid out, not before.
    QTimer::singleShot(0, this, [this, left = widths[0].toInt(), right = widths[1].toInt()] {
        resizeDocks({panel(DockPanel::XVyber), panel(DockPanel::XStat)}, {left, right}, Qt::Horizontal);
    });
}

void TForm1::changeEvent(QEvent* event)
{
    // Qt mirrors layouts but not the dock areas: the side panels change sides here.
    if (event->type() == QEvent::LayoutDirectionChange) {
        const bool mirrored = layoutDirection() == Qt::RightToLeft;
        if (mirrored != docksMirrored_) {
            docksMirrored_ = mirrored;
            // Docking the panels anew must not change the window's size.
            const QRect before = geometry();
            PageControl1->mirror();
            PageControl2->mirror();
            if (!isMaximized() && !isFullScreen())
                setGeometry(before);
        }
    }
    QMainWindow::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        startupFill_->cancel();
        // Exit ends the program: no dialog stays open (or runs its own loop) behind the window.
        for (QDialog* d : findChildren<QDialog*>())
            if (d->isVisible())
                d->reject();
        CHANGE_TIMER.stop();
        MenuTimer.stop();
        activateL1Keyboard();
        saveWidths();
        saveWindowPlace();
        if (SLConnection1.Active() && !pair_.table.isEmpty()) {
            runCommand([this] { saveColumnWidths(SLConnection1, pair_.table, pair_.columnWidths); },
                       [this](const QString& message) { showError(message); });
        }
        SLConnection1.CloseDataSets();
        SLConnection1.Close();
    }
    QMainWindow::closeEvent(event);
}
