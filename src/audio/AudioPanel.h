#pragma once

#include <QWidget>
#include <array>

class AudioCommands;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFlipPanel;

// The audio page of the settings notebook: "Audio otázky" (L1, L2) and "Audio odpovědi"
// (R1, R2, R3), per slot a play button, an allow-play box, an allow-record switch and
// record and save buttons. It shows the state of AudioCommands and forwards clicks.
class AudioPanel : public QWidget {
    Q_OBJECT
public:
    explicit AudioPanel(AudioCommands& commands, QWidget* parent = nullptr);

    TFlipPanel* questionPanel() const { return question_; }
    TFlipPanel* answerPanel() const { return answer_; }

public slots:
    void refresh();

private:
    AudioCommands& c_;
    TFlipPanel* question_ = nullptr;
    TFlipPanel* answer_ = nullptr;
    std::array<QPushButton*, 5> play_{};
    std::array<QCheckBox*, 5> allowPlay_{};
    std::array<QToolButton*, 5> allowRec_{};
    std::array<QPushButton*, 5> rec_{};
    std::array<QPushButton*, 5> save_{};
};

// The "Setup" flip panel's audio source: disk or CD/DVD, and the drive.
class AudioSourcePanel : public QWidget {
    Q_OBJECT
public:
    explicit AudioSourcePanel(AudioCommands& commands, QWidget* parent = nullptr);

public slots:
    void refresh();

private:
    AudioCommands& c_;
    QRadioButton* disk_ = nullptr;
    QRadioButton* dvd_ = nullptr;
    QComboBox* drive_ = nullptr;
};
