#pragma once

#include "ProgressReport.h"

#include <QWidget>
#include <functional>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QValueAxis;
class TestSettings;
struct ActivePair;

// The "Progress" page of the statistics panel: for a chosen user and direction
// of the active pair (the active ones to begin with), the answers of each day
// over the last 30, 90 or 365 days with the share right, and the reviews due in
// the coming two weeks. It reads the report only while it is shown.
class TProgressPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kForecastDays = 14;

    TProgressPage(const ProgressReport& report, const TestSettings& settings, const ActivePair& pair,
                  QWidget* parent = nullptr);

    // Chart titles and series names in the program language (x_ProgressAnswers, ...).
    void setLabelLookup(std::function<QString(const QString&)> lookup) { labels_ = std::move(lookup); }
    // How a storage failure while reading the figures is shown (the page keeps empty charts).
    void setErrorReporter(std::function<void(const QString&)> report) { reportError_ = std::move(report); }

    // What the charts show, for the window's tests.
    const QList<DayAnswers>& answersShown() const { return answers_; }
    const QList<int>& dueShown() const { return due_; }
    QString shareText() const;

public slots:
    // Now when shown, otherwise the next time the page is shown.
    void refresh();
    void setUserName(int user, const QString& name);
    void setDirectionNames(const QString& lp, const QString& pl);
    // The user and direction choices follow the test's.
    void followActive();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void showAnswers(int days);
    void showDue();
    QString label(const char* name) const;

    const ProgressReport& report_;
    const TestSettings& settings_;
    const ActivePair& pair_;
    std::function<QString(const QString&)> labels_;
    std::function<void(const QString&)> reportError_;
    bool stale_ = true;

    QComboBox* user_;
    QComboBox* direction_;
    QComboBox* period_;
    QLabel* share_;
    QChart* answersChart_;
    QLineSeries* right_;
    QLineSeries* wrong_;
    QLineSeries* shareLine_;
    QDateTimeAxis* days_;
    QValueAxis* counts_;
    QValueAxis* percent_;
    QChart* dueChart_;
    QBarSet* dueSet_;
    QBarCategoryAxis* dueDays_;
    QValueAxis* dueCounts_;

    QList<DayAnswers> answers_;
    QList<int> due_;
};
