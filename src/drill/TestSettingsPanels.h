#pragma once

#include "core/ActivePair.h"

#include <QWidget>
#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class TFlipPanel;
class TestSettings;

// "Výběr": who is tested, how, in which direction, on which lessons and topics,
// with which time limits. Clicks go to TestSettings; its signals set the controls,
// so menu entries and these controls always agree.
class TSelectionPanel : public QWidget {
    Q_OBJECT
public:
    enum Flip { FlipUser, FlipTestType, FlipDirection, FlipLimits, FlipLessons, FlipTopics, FlipCount };

    TSelectionPanel(TestSettings& settings, const ActivePair& pair, QWidget* parent = nullptr);

    void setKeyboardActivator(std::function<void(int localeId)> activate) { keyboard_ = std::move(activate); }
    // The localised default user labels (x_User1, x_User2) for empty names.
    void setLabelLookup(std::function<QString(const QString&)> lookup) { labels_ = std::move(lookup); }
    TFlipPanel* flip(Flip f) const { return flips_[size_t(f)]; }

public slots:
    void setDirectionCaptions(const QString& lp, const QString& pl);
    // The lesson list holds 1 .. count.
    void setLessonCount(int count);
    // Topics without records are disabled (by the statistics refresh).
    void setTopicEnabled(int typeqq, bool enabled);
    // Opens the rename line of a user (0 or 1), as a double-click on the radio does.
    void openRename(int user);
    // The menu's "Změna jména uživatele" and "Vybrané lekce" bring their group into view.
    void User12Click() { showForRename(0); }
    void User22Click() { showForRename(1); }
    void Vybranlekce1Click();

signals:
    // Status-bar panels 0 (user), 1 (topic) and 2 (direction) and the labels beside them.
    void statusPanelText(int panel, const QString& text);
    // The side panel that holds this one comes forward.
    void panelWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showForRename(int user);
    void commitRename(int user);
    void updateUserCaption(int user, const QString& name);
    void updateStatusTexts();
    void setLocked(bool locked);

    TestSettings& s_;
    const ActivePair& pair_;
    std::function<void(int)> keyboard_;
    std::function<QString(const QString&)> labels_;
    std::array<TFlipPanel*, FlipCount> flips_{};
    std::array<QRadioButton*, 2> userRadios_{};
    std::array<QLineEdit*, 2> userEdits_{};
    QRadioButton* BTN_WRITTEN;
    QRadioButton* BTN_SPOKEN;
    QRadioButton* BTN_LP;
    QRadioButton* BTN_PL;
    QRadioButton* BTN_NOLIMIT;
    QRadioButton* BTN_LIMIT;
    QSpinBox* SPIN_TIME_FOR_ANSWER;
    QSpinBox* SPIN_TIME_FOR_READ_ANSWER;
    QRadioButton* BTN_ALLLESSONS;
    QRadioButton* BTN_SELECTEDLESSONS;
    QListWidget* mxFlatListBox2;
    std::array<QRadioButton*, 6> topicRadios_{}; // by typeqq
};

// "Test": the cycle size and the two thresholds of the drill, and the order of
// the records with the daily number of new ones for the Due order.
class TTestParametersPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTestParametersPanel(TestSettings& settings, QWidget* parent = nullptr);

private:
    void pushValues();
    void pushOrder();

    TestSettings& s_;
    QSpinBox* SPIN_CYKL_COUNT;
    QSpinBox* SPIN_MAX_RTEST;
    QSpinBox* SPIN_MAX_BTEST;
    QComboBox* ComboOrder;
    QSpinBox* SPIN_NEW_PER_DAY;
};

// "Podmínky": the five filters of the overview grid, each a check box with its number.
class TConditionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TConditionsPanel(TestSettings& settings, QWidget* parent = nullptr);

private:
    void push(int filter);

    TestSettings& s_;
    std::array<QCheckBox*, 5> boxes_{};
    std::array<QSpinBox*, 5> numbers_{};
};
