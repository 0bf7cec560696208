#pragma once

#include "core/ActivePair.h"
#include "storage/SLValue.h"

#include <QString>

// The record scope the learner chose, as the statistics and the lesson chart read
// it at the moment of a refresh.
struct StatisticsScope {
    QString table;               // the active pair's vocabulary table
    bool selectedLesson = false; // cless
    int lesson = 1;              // clesson
    int topic = 0;               // typeqq: 0 all, 1..4, 5 other
    int threshold = 5;           // notestrght: right answers that fulfil a record
};

// A condition over the vocabulary table with its bound values, in order.
struct SqlCondition {
    QString sql;
    SLParams params;
};

// Column and clause choices shared by the statistics and the chart. The drill's
// own selection helpers cover the same ground; these stay private to the counts.
namespace StatisticsSelection {

// The right counter of a user (0 or 1) in a direction: GoodAnsWA, GoodAnsWAF, GoodAnsQS, GoodAnsQSF.
QString rightCounter(int user, Direction direction);

// The record Typeq of a topic choice: 1..4 as they are, 5 ("other") is 0; -1 for "all".
int recordTypeq(int topic);

// The lesson-and-topic condition of the scope; `topic` overrides the scope's topic.
SqlCondition scopeCondition(const StatisticsScope& scope, int topic);
inline SqlCondition scopeCondition(const StatisticsScope& scope)
{
    return scopeCondition(scope, scope.topic);
}

// The whole pair: every record whose Typeq is not 999.
SqlCondition wholePairCondition();

} // namespace StatisticsSelection
