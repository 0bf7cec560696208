#pragma once

#include <QColor>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class AudioCommands;
class AudioDevice;
class AudioPanel;
class AudioSourcePanel;
class CounterReset;
class DrillPrefs;
class GrammarPanelLogic;
class LessonChart;
class OverviewGrid;
class OverviewPage;
class ProgressReport;
class RecordEditor;
class RecordsPanel;
class SpeechEngine;
class Statistics;
class TForm1;
class TColorsPanel;
class TDrillActions;
class TDrillPage;
class TDrillStatusPanel;
class TGrammarSupplement;
class TGrammarTable;
class TLessonChartGrid;
class TLessonChartView;
class TProgressPage;
class TStatisticsCounts;
class TStatisticsPage;
class TSelectionPanel;
class TestCycle;
class TestSettings;
struct RecordsDialogs;
class QTabWidget;
class QWidget;

// How the window asks and tells the learner. Empty functions mean message boxes;
// tests answer them directly.
struct WindowDialogs {
    std::function<bool(const QString& question)> ask;
    std::function<void(const QString& message)> inform;
    std::function<void(const QString& message)> warn;
    // Picks a file to open, empty when none was chosen; none: the system's file dialog.
    std::function<QString(const QString& title)> openFile;
};

// The subsystems' logic objects and panels, composed into the main window and
// connected to its signals and menus. The window owns one of these; it holds no
// behaviour of its own beyond the connections.
class SubsystemWiring : public QObject {
    Q_OBJECT
public:
    SubsystemWiring(TForm1& window, WindowDialogs dialogs, AudioDevice* audioDevice);
    ~SubsystemWiring() override;

    Statistics& statistics() { return *statistics_; }
    LessonChart& chart() { return *chart_; }
    GrammarPanelLogic& grammar() { return *grammar_; }
    OverviewGrid& grid() { return *grid_; }
    RecordEditor& editor() { return *editor_; }
    CounterReset& counterReset() { return *reset_; }
    AudioCommands& audio() { return *audio_; }
    TestSettings& testSettings() { return *testSettings_; }
    TestCycle& testCycle() { return *cycle_; }

private:
    void buildStatistics();
    void buildRecords();
    void buildAudio();
    void buildSpeech(); // SpeechWiring.cpp
    void buildDrill();
    // The statistics panel's "Progress" page (ProgressWiring.cpp).
    void buildProgress();
    // Each in a file of its own (PairsWiring.cpp, PreviewWiring.cpp, TrackWiring.cpp,
    // MaintenanceWiring.cpp, AboutWiring.cpp, ImportWiring.cpp, BackupWiring.cpp); their state lives in
    // objects parented to this wiring.
    void buildPairs();
    void buildPreview();
    void buildTrackBuilder();
    void buildMaintenance();
    void buildAbout();
    void buildImport();
    void openImport();
    void buildBackup();

    void pairChanged();
    void drillPairChanged();
    // The lesson lists of the editor and the test selection follow the window's count.
    void lessonCountChanged();
    void drillSettingsLoaded();
    void settingsLoaded();
    void languageApplied();
    void applyPanelColours();
    // Runs a refresh; a storage failure is shown instead of leaving the slot.
    void guarded(const std::function<void()>& work);
    RecordsDialogs recordsDialogs() const;
    QString userCaption() const;
    QString directionCaption() const;
    bool statisticsShown() const;
    static void place(QWidget* area, QWidget* content, int stretch = 0);

    TForm1& w_;
    WindowDialogs dialogs_;

    Statistics* statistics_ = nullptr;
    LessonChart* chart_ = nullptr;
    GrammarPanelLogic* grammar_ = nullptr;
    TStatisticsPage* statisticsPage_ = nullptr;
    TStatisticsCounts* statisticsCounts_ = nullptr;
    TLessonChartView* chartView_ = nullptr;
    TLessonChartGrid* chartGrid_ = nullptr;
    TGrammarTable* grammarTable_ = nullptr;
    TGrammarSupplement* supplement_ = nullptr;
    QTabWidget* statisticsTabs_ = nullptr;
    std::unique_ptr<ProgressReport> progressReport_;
    TProgressPage* progressPage_ = nullptr;

    OverviewGrid* grid_ = nullptr;
    RecordEditor* editor_ = nullptr;
    CounterReset* reset_ = nullptr;
    OverviewPage* overviewPage_ = nullptr;
    RecordsPanel* recordsPanel_ = nullptr;

    std::unique_ptr<DrillPrefs> drillPrefs_;
    TestSettings* testSettings_ = nullptr;
    TestCycle* cycle_ = nullptr;
    TDrillPage* drillPage_ = nullptr;
    TDrillActions* drillActions_ = nullptr;
    TSelectionPanel* selection_ = nullptr;
    TColorsPanel* colours_ = nullptr;
    TDrillStatusPanel* drillStatus_ = nullptr;
    QTimer clockTimer_;
    int lessonsShown_ = 0;

    std::unique_ptr<AudioDevice> ownAudioDevice_;
    AudioDevice* audioDevice_ = nullptr;
    AudioCommands* audio_ = nullptr;
    AudioPanel* audioPanel_ = nullptr;
    AudioSourcePanel* audioSource_ = nullptr;
    std::unique_ptr<SpeechEngine> speech_;
};
