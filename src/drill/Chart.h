#pragma once

#include "ChartScan.h"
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

// Fills the chart work tables lngc1..lngc4 and lngch from the pair's table, one
// committed statement per step, and reads the bars and the grid rows back.
// All lessons are covered whatever the lesson choice. Throws TSLError.
LessonChartData computeLessonChart(TSLDatabase& db, const LessonChartQuery& query);
// The same from a scan of the pair already read.
LessonChartData computeLessonChart(TSLDatabase& db, const LessonChartScan& scan);

// The main window's chart refresh: reads the choices from the settings when it
// runs and hands the result to the chart view and the data grid.
class LessonChart : public QObject {
    Q_OBJECT
public:
    LessonChart(TSLDatabase& db, const Settings& settings, QObject* parent = nullptr);

    void setTable(const QString& table) { table_ = table; }
    const LessonChartData& data() const { return data_; }
    LessonChartQuery query() const;

    // How many rows a piece of refChart1InPieces holds at most.
    void setRowsPerPiece(qint64 rows) { pieced_.setRowsPerPiece(rows); }

public slots:
    void refChart1();
    // refChart1 reading one piece of the pair per call, for the start-up fill-in;
    // true while more remains. A refChart1 meanwhile leaves nothing to do; a
    // change of the choices or of the data starts the reading over.
    bool refChart1InPieces();

signals:
    void chartChanged(const LessonChartData& data);

private:
    TSLDatabase& db_;
    const Settings& settings_;
    QString table_;
    LessonChartData data_;
    quint64 charts_ = 0;
    PiecedCount<LessonChartQuery, LessonChartScan> pieced_;
};
