#pragma once

#include "Chart.h"

#include <QTableWidget>
#include <QWidget>

class QAction;
class QBarCategoryAxis;
class QStackedBarSeries;
class QGraphicsSimpleTextItem;
class QBarSet;
class QChart;
class QChartView;
class QMenu;
class QValueAxis;

// The "Diagram" side panel: the lesson chart fchPLessons, two bar series drawn
// over each other (right once in maroon, fulfilled in light blue), each bar
// marked with its value and the lessons on the bottom axis. The fulfilled share
// never exceeds the right-once share, so a stack of the fulfilled share and the
// difference draws exactly the two overlapping bars.
class TLessonChartView : public QWidget {
    Q_OBJECT
public:
    explicit TLessonChartView(QWidget* parent = nullptr);

    QChartView* chartView() const { return view_; }
    // Series1 (maroon) and Series2 (light blue) as the chart shows them.
    const QList<LessonChartBar>& bars() const { return bars_; }
    QColor series1Colour() const;
    QColor series2Colour() const;
    // The value marks above the bars, Series1's then Series2's.
    QStringList valueLabels() const;
    QBarCategoryAxis* lessonAxis() const { return axisX_; }
    QMenu* popupMenu() const { return menu_; }

public slots:
    void showChart(const LessonChartData& data);
    void setPanelColours(QColor background, bool gradient, QColor start, QColor end);
    // "Kopírovat diagram: Bitmapa".
    void copyBitmap();

private slots:
    void placeLabels();

signals:
    // The metafile copies, the print preview and "Uložit diagram jako..." are
    // served by the print preview control; the menu only asks for them.
    void copyMetafileRequested(bool enhanced);
    void printPreviewRequested();
    void saveAsRequested();

private:
    QChart* chart_;
    QChartView* view_;
    QStackedBarSeries* series_;
    QBarSet* set1_; // the part of the right-once share above the fulfilled one
    QBarSet* set2_; // the fulfilled share
    QList<LessonChartBar> bars_;
    QList<QGraphicsSimpleTextItem*> labels_;
    QBarCategoryAxis* axisX_;
    QValueAxis* axisY_;
    QMenu* menu_;
};

// The "Data" page grid GridView1: lesson, total, right once, fulfilled.
class TLessonChartGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TLessonChartGrid(QWidget* parent = nullptr);

public slots:
    void showChart(const LessonChartData& data);
};
