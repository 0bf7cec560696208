#include "PageControl.h"

#include <QDockWidget>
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
    setDockSite(dockSite_);
    showFirstPage();
}

void TPageControl::showFirstPage()
{
    for (QDockWidget* d : pages_) {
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
