#pragma once

#include "LanguageLook.h"
#include "MainMenu.h"
#include "SubsystemWiring.h"
#include "ToolButton.h"
#include "core/ActivePair.h"
#include "core/PairSwitch.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "localisation/DockPanel.h"
#include "localisation/MenuItem.h"
#include "localisation/ProgramLanguage.h"
#include "storage/SLDB.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class AudioDevice;
class InstallSettings;
class KeyboardLayouts;
class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class TNavigationBar;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolButton;
struct SidePanel;
class StartupFill;
class TPageControl;
class WelcomePanel;

struct TForm1Options {
    QString databasePath;                     // the database file (DBName of SLConnection1)
    const InstallSettings* install = nullptr; // "Path"; none: empty
    KeyboardLayouts* keyboards = nullptr;     // none: the X keyboard layouts
    // How a failure is shown; none: a message box.
    std::function<void(const QString&)> showError;
    // Questions and notices of the subsystems; none: message boxes.
    WindowDialogs dialogs;
    AudioDevice* audioDevice = nullptr; // none: the system's sound card
    // The learner's own program keeps its window's place and panel widths across
    // starts (beside the widths the settings row stores); test windows do not.
    bool rememberWindow = false;
    // The date and time the database backups go by; none: the system clock.
    std::function<QDateTime()> clock;
};

// The main window. It builds the frame (menus, tool bar, status bar, work area,
// side panels), runs the loading routine, the reload and the shutdown, keeps the
// active pair and the program language, and hands the rest to the panels the
// subsystems provide: they read the shared state from here and hear the signals.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(TForm1Options options, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shared state.
    TSLDatabase& database() { return SLConnection1; }
    Settings& settings() { return settings_; }
    RunState& runState() { return runState_; }
    ProgramLanguage& programLanguage() { return language_; }
    const ActivePair& activePair() const { return pair_; }
    const QList<PairListEntry>& pairList() const { return pairs_; }
    int lessonCount() const { return lessons_; }
    // Index of the selected test lesson, -1 when none. The lesson list and the track
    // builder both choose it; an index beyond the lessons selects none.
    int selectedLesson() const { return selectedLesson_; }
    void setSelectedLesson(int index) { selectedLesson_ = index >= 0 && index < lessons_ ? index : -1; }
    QString installDir() const { return installDir_; }
    int maxRecordingTime() const { return maxRecordingTime_; }
    bool loading() const { return settings_.loading(); }
    // What start-up reads from the whole active pair (the lessons, the statistics,
    // the lesson chart) comes after the window's first paint; true once it is in.
    bool isFilledIn() const;

    // Where the subsystems put their panels.
    QWidget* panelArea(DockPanel dock) const;
    QDockWidget* panel(DockPanel dock) const { return docks_[size_t(dock)]; }
    QWidget* drillPage() const { return drillPage_; }
    QWidget* overviewPage() const { return overviewPage_; }
    QWidget* settingsPage(int index) const;
    void showSettingsPage(int index);
    // A subsystem's page takes the place (and the caption) of a notebook page.
    void setSettingsPage(int index, QWidget* page);
    void removeSettingsPage(int index);
    // The menu bar's entries (a missing one ends the program with its name).
    const MainMenu& mainMenu() const { return menu_; }
    QAction* action(MenuItem item) const { return menu_.action(item); }
    QMenu* menu(MenuItem item) const { return menu_.menu(item); }
    QToolButton* toolButton(ToolButton button) const { return toolButtons_[size_t(button) - 1]; }
    TNavigationBar* navigationBar() const { return NxOutlookBar1; }
    QLabel* statusPanel(int index) const;

    // The localised text of a message label (x_...), as its hidden label holds it.
    QString messageText(const QString& label) const;

    // The overview column widths kept for the active pair. The grid, once it
    // exists, reports its widths here (or through the provider) so that they
    // are saved when the pair is left and at close.
    const std::array<int, 14>& columnWidths() const { return pair_.columnWidths; }
    void setColumnWidths(const std::array<int, 14>& widths)
    {
        pair_.columnWidths = widths;
        emit columnWidthsSet(widths);
    }
    void setColumnWidthsProvider(std::function<std::array<int, 14>()> provider)
    {
        widthsProvider_ = std::move(provider);
    }

    // The keyboard layouts the window switches (the system's, or a test's fake).
    KeyboardLayouts& keyboards() { return *keyboards_; }
    // The first language's keyboard, before a dialog opens and at close.
    void activateL1Keyboard();
    // Any keyboard layout by locale identifier; a failed activation is ignored.
    void activateKeyboard(int localeId);

    // The subsystems composed into the window.
    SubsystemWiring& subsystems() { return *wiring_; }
    // Shows a failure the way the window shows every failure.
    void reportError(const QString& message) { showError(message); }
    // The same, in front of the dialog the failure happened in.
    void reportErrorIn(QWidget* dialog, const QString& message) { showError(message, dialog); }

    QDateTime now() const { return options_.clock ? options_.clock() : QDateTime::currentDateTime(); }
    // Runs replace with the database closed (a running test stopped first), opens
    // the database again and reloads the whole window from it. False when replace
    // failed; its failure is shown and the database is reloaded as it was.
    bool reloadWithReplacedDatabase(const std::function<void()>& replace);

public slots:
    void FormCreate();
    void FormShow();
    void CHANGE_TIMERTimer();
    void MenuTimerTimer();
    // The reload after a pair dialog: the loading routine again, statistics, caption.
    void reload();

    void APPLNGCHNG(int number);
    void LANGSET();
    void toggleLanguageOffered(int number);

    void CHANGE_LANGUAGE_LISTBOXClick();
    void ComboBox1Change(int index);
    void switchToPair(int position);

    void togglePanel(DockPanel dock);
    void showPanel(DockPanel dock);
    void setDocking(bool on);
    void showDrillPanel();
    void showOverviewPanel();

signals:
    // After each run of the loading routine, while the loading flag is still set:
    // panels push the stored settings into their controls without writing.
    void loaded();
    void shown();
    // A new active pair (start-up, reload, switch): fonts, directions, widths, lessons.
    void activePairChanged();
    // The active pair's lessons, left out by start-up, were counted after the first paint.
    void lessonsCounted();
    // See isFilledIn().
    void filledIn();
    void languageApplied(int number);
    void stopTestRequested();
    void statisticsRefreshRequested();
    void chartRefreshRequested();
    void previewRefreshRequested();
    void recordEditorResetRequested();
    void drillPanelShown();
    // Widths given from outside the grid; the grid takes them over.
    void columnWidthsSet(const std::array<int, 14>& widths);
    void overviewPanelShown();
    // A menu command that opens a dialog, after the L1 keyboard was activated.
    void dialogRequested(MenuItem item);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildWorkArea();
    void buildPanels();
    void buildMessageLabels();
    void connectCommands();

    void applyLoadedSettings();
    void applyLanguageMenu(const LanguageSettings& languages);
    void applyActivePair(const PairLoad& load);
    void applyReadOnly();
    void applyPanelVisibility();
    void renewComposedTexts();
    void renewCaption();
    void check(MenuItem item, bool on = true) { menu_.check(item, on); }
    void setPanelVisible(QDockWidget* dock, bool visible);
    // The panel's menu check, its lang column and (for "Stav") the status bar follow
    // whether the panel is shown; false when the column could not be written.
    bool followPanel(const SidePanel& panel);
    void saveWidths();
    void saveWindowPlace() const;
    void restoreWindowPlace();
    void showGuide();
    void showError(const QString& message, QWidget* over = nullptr);
    // A notice that is no failure, shown the same way in the program language.
    void showNotice(const QString& message);
    void tellLessonsBeyond();
    // The stored lesson of the test, none when it lies beyond the lessons.
    void selectStoredLesson();
    // One piece of the lessons start-up left uncounted; true while more remains.
    bool countLessonsAfterStart();
    QString directionCaption(Direction d) const;

    TForm1Options options_;
    TSLDatabase SLConnection1;
    Settings settings_;
    RunState runState_;
    ProgramLanguage language_;
    LanguageLook look_;
    std::unique_ptr<KeyboardLayouts> ownKeyboards_;
    KeyboardLayouts* keyboards_ = nullptr;

    ActivePair pair_;
    QList<PairListEntry> pairs_;
    int lessons_ = 0;
    bool lessonsPending_ = false; // start-up left them for countLessonsAfterStart
    LessonCountInPieces lessonPieces_;
    int selectedLesson_ = -1;
    QString installDir_;
    int maxRecordingTime_ = 60000;
    std::function<std::array<int, 14>()> widthsProvider_;
    bool shownOnce_ = false;
    bool closed_ = false;
    bool panelsApplied_ = false;      // FormShow has shown the panels as stored
    QSet<QString> lessonsBeyondTold_; // pairs whose lessons beyond the lists the learner was told of
    bool docksMirrored_ = false;
    WelcomePanel* welcome_ = nullptr;

    QTimer CHANGE_TIMER;
    QTimer MenuTimer;
    std::unique_ptr<SubsystemWiring> wiring_;
    StartupFill* startupFill_ = nullptr;

    MainMenu menu_;
    std::array<QDockWidget*, kDockPanelCount> docks_{};
    std::array<QToolButton*, kToolButtonCount> toolButtons_{};
    QHash<QString, QLabel*> messageLabels_;
    QList<QLabel*> statusPanels_;
    TPageControl* PageControl1 = nullptr;
    TPageControl* PageControl2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* CHANGE_LANGUAGE_LISTBOX = nullptr;
    TNavigationBar* NxOutlookBar1 = nullptr;
    QTabWidget* NxPageControl1 = nullptr;
    QLabel* NxHeaderPanel1 = nullptr;
    QLabel* mxFlatPanel1 = nullptr;
    QStackedWidget* workArea_ = nullptr;
    QWidget* drillPage_ = nullptr;
    QWidget* overviewPage_ = nullptr;
};
