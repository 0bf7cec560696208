/*
 * Asks the drill's records in random order from a queue of ids. next takes ids from the queue and
 * reads each record afresh; when the queue runs out, refill runs the drill query and shuffles its
 * ids.
 */
#include "ShuffleOrder.h"

#include "storage/SLDataSet.h"

#include <utility>

void ShuffleOrder::refill(const DrillRequest& r)
{
    queue_.clear();
    position_ = 0;
    const SqlClause q = drillQuery(r.scope, r.user, r.direction, r.limits);
    TSLDataSet ds(&r.db, QStringLiteral("SLQueryDrill"));
    ds.setSQL(q.text, q.params);
    ds.Open();
    for (; !ds.Eof(); ds.Next())
        queue_ << int(ds.Field(9).AsIntegerOr(0));
    // Fisher-Yates shuffle: each place from the last down to 1 swaps with a random place from 0 to
    // itself, which makes all orders equally likely.
    for (qsizetype i = queue_.size() - 1; i > 0; --i)
        std::swap(queue_[i], queue_[qsizetype(random_.bounded(quint32(i + 1)))]);
    // Moves a repeated record away from the front. With 5 ids, bounded(4) gives 0 to 3, so the
    // partner is place 1 to 4. A single record has to repeat.
    if (queue_.size() > 1 && queue_.first() == last_)
        std::swap(queue_[0], queue_[1 + qsizetype(random_.bounded(quint32(queue_.size() - 1)))]);
}

bool ShuffleOrder::fetch(const DrillRequest& r, int id, DrillRecord& record) const
{
    SqlClause q = drillSelect(r.scope, r.user, r.direction, r.limits);
    // The drill's own conditions still apply, so a record that no longer meets them yields no row
    // and next passes over it.
    q += {QStringLiteral(" AND ID=?"), {id}};
    return firstDrillRecord(r.db, q, record);
}

bool ShuffleOrder::next(const DrillRequest& r, DrillRecord& record)
{
    bool refilled = false;
    for (;;) {
        while (position_ < queue_.size()) {
            const int id = queue_[position_++];
            if (fetch(r, id, record)) {
                last_ = id;
                return true;
            }
        }
        // One refill per call is the limit; without it, ids that all fail to load would keep the
        // loop running forever.
        if (refilled)
            return false;
        refill(r);
        refilled = true;
        if (queue_.isEmpty())
            return false;
    }
}

void ShuffleOrder::reset()
{
    queue_.clear();
    position_ = 0;
    last_ = 0;
}
