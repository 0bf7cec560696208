/*
 * Chooses the next record to ask by trying up to three queries in turn and taking the first hit.
 * The queries share the drill's own conditions and leave out the records passed over in this test.
 * The caller reports a verdict through judged before calling next again; otherwise the offered
 * record counts as passed over.
 */
#include "DueOrder.h"

#include "storage/Identifier.h"
#include "storage/SLDataSet.h"
#include "storage/TrainerTables.h"

#include <QStringList>

namespace {

// The records with a schedule row for the request's user and direction; the
// pair's own columns (ID, counters) keep their unqualified names beside it.
SqlClause scheduledFrom(const DrillRequest& r)
{
    // The table name is part of the SQL text as a quoted identifier, since only values can be
    // bound. The parameters must stay in the order of the question marks.
    return {QStringLiteral("SELECT %1 FROM %2 JOIN tesmoli_schedule ON pair_table=? AND record_id=ID AND user=? "
                           "AND direction=? WHERE ")
                .arg(drillColumns(r.direction), SLIdentifier::quoted(r.scope.table)),
            {r.scope.table.toLatin1(), int(r.user), int(r.direction)}};
}

SqlClause dueBefore(const DrillRequest& r, const QDateTime& moment, bool inclusive)
{
    SqlClause q = scheduledFrom(r);
    q += drillConditions(r.scope, r.user, r.direction, r.limits);
    q += {inclusive ? QStringLiteral(" AND due<=?") : QStringLiteral(" AND due<?"), {moment.toSecsSinceEpoch()}};
    return q;
}

} // namespace

// The day starts at local midnight. Without the schedule table nothing has been reviewed, so the
// count is 0.
int DueOrder::newToday(const DrillRequest& r)
{
    if (!TrainerTables::present(r.db))
        return 0;
    TSLDataSet ds(&r.db);
    ds.setSQL(QStringLiteral("SELECT count(*) AS CNT FROM tesmoli_schedule WHERE pair_table=? AND user=? AND "
                             "direction=? AND first_review>=?"),
              {r.scope.table.toLatin1(), int(r.user), int(r.direction), r.now.date().startOfDay().toSecsSinceEpoch()});
    ds.Open();
    return int(ds.Field(0).AsIntegerOr(0));
}

// Empty when nothing was passed over. Two ids give " AND ID NOT IN (?, ?)" with two parameters.
SqlClause DueOrder::notPassedOver() const
{
    SqlClause c;
    if (passedOver_.isEmpty())
        return c;
    QStringList marks;
    for (int id : passedOver_) {
        marks << QStringLiteral("?");
        c.params << id;
    }
    c.text = QStringLiteral(" AND ID NOT IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    return c;
}

bool DueOrder::next(const DrillRequest& r, DrillRecord& record)
{
    // Must run before the exclusion clause is built, so that the record just skipped is already in
    // it.
    if (offered_ != 0 && !offeredJudged_)
        passedOver_.insert(offered_);
    offered_ = 0;
    // Before the first verdict of all there is no schedule: every record is new.
    const bool scheduled = TrainerTables::present(r.db);
    const SqlClause passed = notPassedOver();
    const QString earliestFirst = QStringLiteral(" ORDER BY due, ID LIMIT 1");

    bool found = false;
    if (scheduled) {
        SqlClause dueNow = dueBefore(r, r.now, true);
        dueNow += passed;
        dueNow.text += earliestFirst;
        found = firstDrillRecord(r.db, dueNow, record);
    }
    // With a limit of 20 and 20 brought in today, this step is skipped.
    if (!found && newToday(r) < r.newPerDay) {
        SqlClause fresh = drillSelect(r.scope, r.user, r.direction, r.limits);
        // Left out without the table, because the query would fail on it.
        if (scheduled)
            fresh += {QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM tesmoli_schedule WHERE pair_table=? AND "
                                     "record_id=ID AND user=? AND direction=?)"),
                      {r.scope.table.toLatin1(), int(r.user), int(r.direction)}};
        fresh += passed;
        fresh.text += QStringLiteral(" LIMIT 1");
        found = firstDrillRecord(r.db, fresh, record);
    }
    if (!found && scheduled) {
        // The limit is the next midnight, itself excluded.
        SqlClause laterToday = dueBefore(r, r.now.date().addDays(1).startOfDay(), false);
        laterToday += passed;
        laterToday.text += earliestFirst;
        found = firstDrillRecord(r.db, laterToday, record);
    }
    if (found) {
        offered_ = record.id;
        offeredJudged_ = false;
    }
    return found;
}

// A verdict on some other record does not save the offered one from being passed over.
void DueOrder::judged(int recordId)
{
    if (recordId == offered_)
        offeredJudged_ = true;
}

void DueOrder::reset()
{
    passedOver_.clear();
    offered_ = 0;
    offeredJudged_ = false;
}
