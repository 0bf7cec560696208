#pragma once

#include <QList>
#include <QObject>

class QDockWidget;
class QMainWindow;

// A page set of side panels: the panels docked as tabs into one side of the
// main window. Docking on makes the panels movable between the page sets.
class TPageControl : public QObject {
    Q_OBJECT
public:
    TPageControl(QMainWindow* window, Qt::DockWidgetArea area, const QString& name);

    Qt::DockWidgetArea area() const { return area_; }
    const QList<QDockWidget*>& pages() const { return pages_; }

    // Docks the panels as tabs of this page set, in order, the first one in front.
    void dockPages(const QList<QDockWidget*>& panels);
    void showFirstPage();

    // The page set moves to the other side of the window (a change of reading
    // direction); panels the learner floated stay where they are.
    void mirror();

    // Docking on: the panels can be dragged and floated; off: they stay where they are.
    void setDockSite(bool on);
    bool dockSite() const { return dockSite_; }

private:
    QMainWindow* window_;
    Qt::DockWidgetArea area_;
    QList<QDockWidget*> pages_;
    bool dockSite_ = false;
};
