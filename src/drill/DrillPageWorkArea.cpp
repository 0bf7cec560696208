/*
 * Brings the drill or the overview page to the front of a stacked widget and tells the rest of the
 * window by signals. The pages are held by QPointer, so each switch does nothing once its page or
 * the stack is gone.
 */
#include "DrillPageWorkArea.h"

#include "TestCycle.h"

#include <QStackedWidget>

TDrillWorkArea::TDrillWorkArea(QStackedWidget* area, QWidget* drillPage, QWidget* overviewPage, TestCycle& cycle,
                               QObject* parent)
    : QObject(parent), area_(area), drill_(drillPage), overview_(overviewPage), cycle_(cycle)
{
    connect(&cycle_, &TestCycle::drillPageRequested, this, &TDrillWorkArea::Panelotzekaodpovd1Click);
}

bool TDrillWorkArea::drillShown() const
{
    return area_ && drill_ && area_->currentWidget() == drill_;
}

void TDrillWorkArea::Panelotzekaodpovd1Click()
{
    if (!area_ || !drill_)
        return;
    const bool was = drillShown();
    area_->setCurrentWidget(drill_);
    area_->raise();
    // Repeated requests during a test stay silent; only a real switch is announced.
    if (!was)
        emit drillShownChanged(true);
}

void TDrillWorkArea::Panelpehledatisku1Click()
{
    if (!area_ || !overview_)
        return;
    area_->setCurrentWidget(overview_);
    area_->raise();
    // The test is stopped before the overview is asked to refresh.
    if (cycle_.running())
        cycle_.stop();
    emit overviewRefreshRequested();
    emit drillShownChanged(false);
}

void TDrillWorkArea::NxOutlookBar1Select(int item)
{
    switch (item) {
    case 0:
        Panelotzekaodpovd1Click();
        break;
    case 1:
        // The preview is closed before the switch, but item 2 opens it after the overview is in
        // front.
        emit printPreviewWanted(false);
        Panelpehledatisku1Click();
        break;
    case 2:
        Panelpehledatisku1Click();
        emit printPreviewWanted(true);
        break;
    default:
        return;
    }
    emit headerWanted(item);
}
