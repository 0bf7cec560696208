#pragma once

#include "core/ActivePair.h"

#include <QList>
#include <QObject>
#include <QString>

class Settings;
class TSLDatabase;

// One lesson of the chart: counts from the join table, shares in whole percent.
struct LessonChartRow {
    double lesson = 0;
    double total = 0;
    double rightOnce = 0;
    double fulfilled = 0;
    bool operator==(const LessonChartRow&) const = default;
};

struct LessonChartBar {
    double lesson = 0;
    double rightOncePercent = 0; // Series1
    double fulfilledPercent = 0; // Series2
    bool operator==(const LessonChartBar&) const = default;
};

struct LessonChartData {
    QList<LessonChartBar> bars; // in lesson order
    QList<LessonChartRow> grid; // in lesson order
};

// The inputs of the chart: the pair's table, the active user's right counter in
// the active direction, the topic choice (0 all .. 5 other) and the threshold.
struct LessonChartQuery {
    QString table;
    QString rightCounter;
    int topic = 0;
    int threshold = 5;
};

// Fills the chart work tables lngc1..lngc4 and lngch from the pair's table, one
// committed statement per step, and reads the bars and the grid rows back.
// All lessons are covered whatever the lesson choice. Throws TSLError.
LessonChartData computeLessonChart(TSLDatabase& db, const LessonChartQuery& query);

// The main window's chart refresh: reads the choices from the settings when it
// runs and hands the result to the chart view and the data grid.
class LessonChart : public QObject {
    Q_OBJECT
public:
    LessonChart(TSLDatabase& db, const Settings& settings, QObject* parent = nullptr);

    void setTable(const QString& table) { table_ = table; }
    const LessonChartData& data() const { return data_; }
    LessonChartQuery query() const;

public slots:
    void refChart1();

signals:
    void chartChanged(const LessonChartData& data);

private:
    TSLDatabase& db_;
    const Settings& settings_;
    QString table_;
    LessonChartData data_;
};
