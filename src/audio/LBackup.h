#pragma once

#include "TrackBuilder.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableView;
class TLevelBar;
class TrackBuilderList;

// What the dialog copies from the main window each time it is shown.
struct TXBackupContext {
    ActivePair pair;
    TrackOptions options; // its selectedLessons is ignored: the dialog keeps its own
    QString user1, user2;
    int selectedLesson = -1; // the main window's lesson index
    QString installRoot, installPath;
    QString trackTitle; // the text of x_WAV
};

// The audio track dialog: a working copy of the record choice, a count of the
// clips ("&Test") and the build of a track ("&Uložit"). Nothing chosen here is
// written to the settings.
class TXBackup : public QDialog {
    Q_OBJECT
public:
    explicit TXBackup(TSLDatabase& db, QWidget* parent = nullptr);
    ~TXBackup() override;

    // Read on every showing.
    std::function<TXBackupContext()> context;
    // Puts the texts of the program language on the dialog.
    std::function<void(QObject* root)> applyLanguage;
    // The track's file name, or empty for cancel; empty function: a save dialog.
    std::function<QString(const QString& title)> chooseFile;
    // Failures and the notice; empty functions: message boxes.
    std::function<void(const QString& message)> showError;
    std::function<void(const QString& message)> showNotice;
    // Where a CD/DVD drive letter is mounted; empty: the drives of the machine.
    std::function<QString(const QString& letter)> driveResolver;
    // The learner picked a lesson (list index); it is the one selected at the next
    // showing, as the main window's remembered lesson.
    std::function<void(int index)> lessonChosen;

    // The choices as the controls hold them now.
    TrackOptions options() const;
    const TrackCount& lastCount() const { return count_; }
    const TrackResult& lastResult() const { return result_; }
    QTimer& noticeTimer() { return VrTimer1; }

    static QString noticeText();

public slots:
    void FormShow();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void VrTimer1Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void applyOptions(const TrackOptions& o);
    void fillLessons(int selected);
    void showCount(const TrackCount& count);
    void updateEnabled();
    void error(const QString& message);
    TrackBuilder builder() const;
    bool runGuarded(const std::function<void()>& work);
    // The storage or wave error of the work, empty when it succeeded.
    static QString failureOf(const std::function<void()>& work);
    // The dialog's size within the screen and its place centred on the main window.
    void placeOnScreen();

    TSLDatabase& db_;
    TXBackupContext ctx_;
    TrackCount count_;
    TrackResult result_;
    QTimer VrTimer1;

    QTabWidget* tabs_ = nullptr;
    QWidget* TabSheet1 = nullptr;
    QScrollArea* choices_ = nullptr; // the first page's panels, scrolled on a small screen
    QWidget* TabSheet2 = nullptr;
    QRadioButton* BTN_LP = nullptr;
    QRadioButton* BTN_PL = nullptr;
    std::array<QRadioButton*, 6> topics_{}; // all, words, phrases, grammar, exercises, other
    QRadioButton* BTN_AUDIO_FROM_DISC = nullptr;
    QRadioButton* BTN_AUDIO_FROM_DVD = nullptr;
    QComboBox* mxFlatDriveComboBox1 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QRadioButton* BTN_1USER = nullptr;
    QRadioButton* BTN_2USER = nullptr;
    QRadioButton* BTN_ALLLESSONS = nullptr;
    QRadioButton* BTN_SELECTEDLESSONS = nullptr;
    QListWidget* mxFlatListBox2 = nullptr;
    std::array<QSpinBox*, TrackCountSlotCount> outCounts_{}; // OUT_L1 ... OUT_R3
    std::array<QRadioButton*, 4> waitAnswer_{};              // AUD_WAIT_NONE, _1, _5, _10
    std::array<QRadioButton*, 4> waitQuestion_{};            // AUD_PAIR_NONE, _1, _5, _10
    std::array<QCheckBox*, TrackPositionCount> allowPlay_{}; // AUDIO_ALLOWPLAY_L1 ... R3
    std::array<QCheckBox*, 5> filterBoxes_{};                // mxFlatCheckBox8 ... 12
    std::array<QSpinBox*, 5> filterNumbers_{};               // mxFlatFloatSpinEdit10 ... 14
    QLineEdit* OUT_TB = nullptr;
    QLabel* LabelTotal = nullptr;
    QLabel* ProgressCancel = nullptr;
    TLevelBar* VrLevelBar2 = nullptr;
    QTableView* GridViewXP5 = nullptr;
    TrackBuilderList* list_ = nullptr;
    qint64 levelScale_ = 1; // frames per level-bar step when the total exceeds an int
};
