#pragma once

#include <QWidget>
#include <array>

class CounterReset;
class OverviewGrid;
class RecordEditor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Content of the "Zápis" side panel: the mode choice, the loaded record's topic
// and lesson, the defaults of new records, the row spacing and the counter reset.
class RecordsPanel : public QWidget {
    Q_OBJECT
public:
    RecordsPanel(RecordEditor& editor, OverviewGrid& grid, CounterReset& reset, QWidget* parent = nullptr);

    // While the print preview stands over the grid, the mode switches and the row
    // spacing wait; writable says whether write mode may come back with them.
    void setEditControlsEnabled(bool enabled, bool writable);
    bool writeModeChosen() const;

public slots:
    // The main window appends a lesson to its own list too.
    void refreshLessons();
    void applyResetState();

private:
    void applyEditorState();

    RecordEditor& editor_;
    OverviewGrid& grid_;
    CounterReset& reset_;
    QRadioButton* readMode_ = nullptr;
    QRadioButton* writeMode_ = nullptr;
    QGroupBox* currentGroup_ = nullptr;
    QGroupBox* newGroup_ = nullptr;
    std::array<QRadioButton*, 5> currentTopics_{}; // by Typeq code 0..4
    std::array<QRadioButton*, 5> newTopics_{};
    QListWidget* lessons_ = nullptr;
    QSpinBox* newLesson_ = nullptr;
    QLabel* rowSpacingLabel_ = nullptr;
    QSpinBox* rowSpacing_ = nullptr;
    QPushButton* resetStart_ = nullptr;
    QLabel* passwordPrompt_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* unlock_ = nullptr;
    QPushButton* resetRight_ = nullptr;
    QPushButton* resetWrong_ = nullptr;
    QPushButton* lock_ = nullptr;
};
