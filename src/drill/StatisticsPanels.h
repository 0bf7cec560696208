#pragma once

#include "Statistics.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>
#include <array>

class TClockWidget;
class TGradientPanel;
class TLevelBar;

// The "Statistika" side panel: one group box per user with its elapsed-time clock
// and two panels of four level bars (right once and fulfilled, in the selection
// and in the pair), one panel per direction. It mirrors what Statistics shows.
class TStatisticsPage : public QWidget {
    Q_OBJECT
public:
    explicit TStatisticsPage(const Statistics& statistics, QWidget* parent = nullptr);

    // Bar 1..16 as numbered on the panels.
    TLevelBar* levelBar(int number) const { return bars_[size_t(number - 1)]; }
    TClockWidget* clock(int user) const { return clocks_[size_t(user)]; }
    // The user's part of the page, shown or hidden from the view menu.
    QWidget* userPanel(int user) const { return userPanels_[size_t(user)]; }
    QProgressBar* progressBar() const { return progress_; }

public slots:
    // The group box caption is a blank followed by the name.
    void setUserName(int user, const QString& name);
    // The two direction names (shown in lower case above the bar panels of each user).
    void setDirectionNames(const QString& lp, const QString& pl);
    void setPanelColours(QColor background, bool gradient, QColor start, QColor end);
    void showBars();

private:
    const Statistics& statistics_;
    TGradientPanel* background_;
    std::array<QWidget*, 2> userPanels_{};
    std::array<QGroupBox*, 2> users_{};
    std::array<TClockWidget*, 2> clocks_{};
    std::array<QLabel*, 4> directionCaptions_{};
    std::array<TLevelBar*, 16> bars_{};
    QProgressBar* progress_;
};

// The groups "Počet v testu" (xQ8..xQ10) and "Počet v jazyce" (xQ11..xQ13) of
// the test-parameter page, with the hidden number fields A1..B3 beside them.
class TStatisticsCounts : public QWidget {
    Q_OBJECT
public:
    explicit TStatisticsCounts(const Statistics& statistics, QWidget* parent = nullptr);

public slots:
    void showNumbers();

private:
    const Statistics& statistics_;
    std::array<QLabel*, 6> values_{};
    std::array<QLineEdit*, 6> fields_{};
};
