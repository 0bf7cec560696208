#pragma once

#include "Chart.h"

#include <QImage>
#include <QTableWidget>
#include <QWidget>
#include <functional>

class QAction;
class QBarCategoryAxis;
class QStackedBarSeries;
class QGraphicsSimpleTextItem;
class QBarSet;
class QChart;
class QChartView;
class QPrinter;
class QMenu;
class QValueAxis;

// How the chart's commands ask the learner; empty functions mean the standard
// dialogs, tests answer them directly.
struct ChartCommandDialogs {
    // The chosen file name, empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& fileName, const QString& filter)>
        saveFileName;
    // Shows `printer`'s preview; `paint` draws the chart onto whichever printer
    // the preview or its print command hands it.
    std::function<void(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)> printPreview;
    std::function<void(const QString& message)> warn;
};

// The "Diagram" side panel: the lesson chart fchPLessons, two bar series drawn
// over each other (right once in maroon, fulfilled in light blue), each bar
// marked with its value and the lessons on the bottom axis. The fulfilled share
// never exceeds the right-once share, so a stack of the fulfilled share and the
// difference draws exactly the two overlapping bars.
class TLessonChartView : public QWidget {
    Q_OBJECT
public:
    explicit TLessonChartView(QWidget* parent = nullptr);

    void setDialogs(ChartCommandDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // Switches to the first language's keyboard before a dialog opens.
    void setKeyboardActivator(std::function<void()> activate) { activateL1Keyboard_ = std::move(activate); }
    // The window's localised texts by label name; the save dialog's title is Label4's.
    void setMessageText(std::function<QString(const QString& label)> text) { messageText_ = std::move(text); }

    // The chart as drawn at the view's size.
    QImage chartImage() const;
    // Draws the chart scaled into `printer`'s page, keeping its proportions.
    void printChart(QPrinter* printer) const;
    // Writes the chart as an enhanced metafile; false with `error` set when it cannot.
    bool saveChart(const QString& path, QString* error = nullptr) const;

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
    // "Kopírovat diagram: Metasoubor" / "... Rozšířený metasoubor": the metafile
    // and the bitmap beside it, for programs that paste only pictures.
    void copyMetafile(bool enhanced);
    // "Tisk diagramu / předloha tisku...".
    void printPreview();
    // "Uložit diagram jako...".
    void saveAs();

private slots:
    void placeLabels();

private:
    void warn(const QString& message) const;

    ChartCommandDialogs dialogs_;
    std::function<void()> activateL1Keyboard_;
    std::function<QString(const QString&)> messageText_;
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
