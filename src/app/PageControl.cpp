/*
 * Keeps a list of dock widgets together as tabs on one side of the main window and can swap them
 * to the other side. dockPages supplies the list; before it has run, the other methods loop over
 * nothing. The dockSite_ switch decides how freely the panels move, and both docking and mirroring
 * end by applying it again through setDockSite.
 */
#include "PageControl.h"

#include <QDockWidget>
#include <QHash>
#include <QMainWindow>

TPageControl::TPageControl(QMainWindow* window, Qt::DockWidgetArea area, const QString& name)
    : QObject(window), window_(window), area_(area)
{
    setObjectName(name);
}

void TPageControl::dockPages(const QList<QDockWidget*>& panels)
{
    pages_ = panels;
    QDockWidget* first = nullptr;
    for (QDockWidget* d : panels) {
        d->setFloating(false);
        window_->addDockWidget(area_, d);
        if (first)
            window_->tabifyDockWidget(first, d);
        else
            first = d;
    }
    // An earlier setDockSite reached only the panels listed at that time, so the stored switch is
    // applied to the new ones.
    setDockSite(dockSite_);
    showFirstPage();
}

void TPageControl::showFirstPage()
{
    for (QDockWidget* d : pages_) {
        // isHidden rather than isVisible, so that a page is found even before the window itself is
        // shown.
        if (!d->isHidden()) {
            d->raise();
            return;
        }
    }
}

void TPageControl::setDockSite(bool on)
{
    dockSite_ = on;
    const QDockWidget::DockWidgetFeatures fixed = QDockWidget::DockWidgetClosable;
    const QDockWidget::DockWidgetFeatures movable =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    for (QDockWidget* d : pages_) {
        d->setFeatures(on ? movable : fixed);
        d->setAllowedAreas(on ? Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea : area_);
    }
}

namespace {

Qt::DockWidgetArea opposite(Qt::DockWidgetArea a)
{
    switch (a) {
    case Qt::LeftDockWidgetArea:
        return Qt::RightDockWidgetArea;
    case Qt::RightDockWidgetArea:
        return Qt::LeftDockWidgetArea;
    default:
        return a;
    }
}

} // namespace

void TPageControl::mirror()
{
    area_ = opposite(area_);
    // Allowed areas first, or the move to the other side is refused.
    for (QDockWidget* d : pages_)
        d->setAllowedAreas(Qt::AllDockWidgetAreas);
    // The page in front, before any move changes which one is.
    QDockWidget* front = nullptr;
    for (QDockWidget* d : pages_)
        if (!front && !d->isFloating() && d->isVisible())
            front = d;
    // Keyed by target side, because movable panels may sit on both. With A and B on the left and C
    // on the right, A is docked right, B joins A as a tab, and C is docked left.
    QHash<Qt::DockWidgetArea, QDockWidget*> firstIn;
    for (QDockWidget* d : pages_) {
        if (d->isFloating())
            continue;
        const Qt::DockWidgetArea to = opposite(window_->dockWidgetArea(d));
        // Straight into the tab group: docked one under the other first, the
        // panels would add up their heights and stretch the window.
        if (QDockWidget* first = firstIn.value(to)) {
            window_->tabifyDockWidget(first, d);
        } else {
            window_->addDockWidget(to, d);
            firstIn.insert(to, d);
        }
    }
    // Narrows the allowed areas again, now to the swapped area_ when docking is off.
    setDockSite(dockSite_);
    if (front)
        front->raise();
    else
        showFirstPage();
}
