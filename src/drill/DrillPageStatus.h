#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QSpinBox;
class RunState;
class TClockWidget;
class TRockerSwitch;
class TestCycle;

// "Stav": the active user, topic and direction, the record on screen, the two
// users' test clocks and the start/stop rocker.
class TDrillStatusPanel : public QWidget {
    Q_OBJECT
public:
    TDrillStatusPanel(TestCycle& cycle, RunState& run, QWidget* parent = nullptr);

    TClockWidget* clock(int user) const { return clocks_[size_t(user)]; }

public slots:
    // Panels 0 to 2 of the status bar have their label here as well.
    void setStatusPanelText(int panel, const QString& text);
    void refresh();
    // "Čas": both clocks shown or hidden, stored in TimeE.
    void setClocksShown(bool shown);

private:
    TestCycle& cycle_;
    std::array<QLabel*, 3> labels_{}; // Label1 user, Label3 topic, Label2 direction
    QSpinBox* SPIN_CURRENT_ID;
    std::array<TClockWidget*, 2> clocks_{};
    std::array<QLabel*, 2> clockLabels_{};
    TRockerSwitch* VrRocker1;
};
