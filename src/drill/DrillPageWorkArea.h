#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QStackedWidget;
class QWidget;
class TestCycle;

// Switches the work area between the drill page and the overview page. Leaving
// the drill for the overview stops a running test; every drill command brings
// the drill page back to the front.
class TDrillWorkArea : public QObject {
    Q_OBJECT
public:
    TDrillWorkArea(QStackedWidget* area, QWidget* drillPage, QWidget* overviewPage, TestCycle& cycle,
                   QObject* parent = nullptr);

    bool drillShown() const;

public slots:
    void Panelotzekaodpovd1Click(); // the drill page
    void Panelpehledatisku1Click(); // the overview page
    // Navigation bar: 0 drill, 1 overview, 2 overview with the print preview.
    void NxOutlookBar1Select(int item);

signals:
    void drillShownChanged(bool shown); // the menu check marks follow it
    void overviewRefreshRequested();
    // Item 1 leaves the print preview, item 2 opens it.
    void printPreviewWanted(bool on);
    // The header above the work area takes the chosen item's caption.
    void headerWanted(int item);

private:
    QPointer<QStackedWidget> area_;
    QPointer<QWidget> drill_;
    QPointer<QWidget> overview_;
    TestCycle& cycle_;
};
