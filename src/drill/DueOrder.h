#pragma once

#include "RecordOrder.h"

#include <QSet>

// The review schedule's order: first the records due now, most overdue first;
// then records without a schedule yet (new ones, in table order) while fewer
// than the daily limit have been brought in today for this user and direction;
// then records due later today (answered wrong a little while ago). Only records
// the drill may ask count (scope and thresholds). A record passed over without a
// verdict is not offered again in this test.
class DueOrder : public RecordOrder {
public:
    bool next(const DrillRequest& request, DrillRecord& record) override;
    void judged(int recordId) override;
    void reset() override;

    // New records brought in today (their first verdict is from today).
    static int newToday(const DrillRequest& request);

private:
    SqlClause notPassedOver() const;

    QSet<int> passedOver_;
    int offered_ = 0;
    bool offeredJudged_ = false;
};
