/*
 * Debounces the search text: a change restarts a single-shot timer, and a timeout or an emptied
 * line hands the latest text to the model.
 */
#include "OverviewSearch.h"

#include "OverviewModel.h"

OverviewSearch::OverviewSearch(OverviewModel& model, QObject* parent) : QObject(parent), model_(model)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &OverviewSearch::apply);
}

void OverviewSearch::prepare()
{
    model_.prepareSearch();
}

void OverviewSearch::setTyped(const QString& text)
{
    typed_ = text;
    if (text.isEmpty())
        apply();
    else
        settle_.start();
}

void OverviewSearch::apply()
{
    // An emptied line comes here with the timer perhaps still running; without the stop, apply()
    // would run a second time.
    settle_.stop();
    model_.setSearchText(typed_);
    emit applied();
}
