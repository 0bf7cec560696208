/*
 * Counts verdicts and due reviews per local day for one pair, user and direction. Both queries let
 * SQLite group the rows by local date, and each date is turned into a list index by its distance
 * from the first day. The lists are filled with zeros beforehand, so days without rows need no
 * handling, and they are returned that way when the trainer tables are not present. What counts as
 * today comes from the clock, not from the database.
 */
#include "ProgressReport.h"

#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/TrainerTables.h"

#include <algorithm>

namespace {

// Both queries put the day in column 0 as ISO text, which this relies on.
QDate dayOf(const TSLDataSet& ds)
{
    return QDate::fromString(ds.Field(0).AsString(), Qt::ISODate);
}

} // namespace

ProgressReport::ProgressReport(TSLDatabase& db, ReviewClock clock) : db_(db), clock_(std::move(clock)) {}

QList<DayAnswers> ProgressReport::answersPerDay(const ReviewKey& who, int days) const
{
    const QDate today = clock_().date();
    // Today is one of the days: for 30 the list starts 29 days back. With 0 the first day is
    // tomorrow and the list stays empty.
    const QDate first = today.addDays(1 - days);
    QList<DayAnswers> perDay;
    for (QDate d = first; d <= today; d = d.addDays(1))
        perDay.append({d, 0, 0});
    if (perDay.isEmpty() || !TrainerTables::present(db_))
        return perDay;
    TSLDataSet ds(&db_);
    // A comparison yields 0 or 1 in SQLite, so each sum counts the rows that match.
    ds.setSQL(QStringLiteral("SELECT date(answered_at, 'unixepoch', 'localtime') AS day, sum(verdict>1) AS R, "
                             "sum(verdict=1) AS W FROM tesmoli_history WHERE pair_table=? AND user=? AND "
                             "direction=? AND answered_at>=? GROUP BY day"),
              {who.table.toLatin1(), int(who.user), int(who.direction), first.startOfDay().toSecsSinceEpoch()});
    ds.Open();
    for (; !ds.Eof(); ds.Next()) {
        const qint64 index = first.daysTo(dayOf(ds));
        // The query has no upper limit, so an answer dated after the clock's today can appear; it
        // falls outside the list and is skipped.
        if (index < 0 || index >= perDay.size())
            continue;
        perDay[index].right = int(ds.Field(1).AsIntegerOr(0));
        perDay[index].wrong = int(ds.Field(2).AsIntegerOr(0));
    }
    return perDay;
}

std::optional<double> ProgressReport::shareRight(const QList<DayAnswers>& perDay, int days)
{
    int right = 0, all = 0;
    for (qsizetype i = std::max<qsizetype>(0, perDay.size() - days); i < perDay.size(); ++i) {
        right += perDay[i].right;
        all += perDay[i].right + perDay[i].wrong;
    }
    // No verdicts means no share, which differs from a share of 0 where every answer was wrong.
    if (all == 0)
        return std::nullopt;
    return double(right) / all;
}

QList<int> ProgressReport::dueForecast(const ReviewKey& who, const DrillLimits& limits, int days) const
{
    QList<int> counts(std::max(days, 0), 0);
    if (counts.isEmpty() || !TrainerTables::present(db_))
        return counts;
    const QDate today = clock_().date();
    TSLDataSet ds(&db_);
    // The join leaves out schedule rows whose record is not in the pair's table. Table and counter
    // names are put into the text, the values are bound.
    ds.setSQL(QStringLiteral("SELECT date(due, 'unixepoch', 'localtime') AS day, count(*) AS CNT "
                             "FROM tesmoli_schedule JOIN %1 ON record_id=ID WHERE pair_table=? AND user=? AND "
                             "direction=? AND %2<? AND %3<? AND due<? GROUP BY day")
                  .arg(SLIdentifier::quoted(who.table), rightCounter(who.user, who.direction),
                       wrongCounter(who.user, who.direction)),
              {who.table.toLatin1(), int(who.user), int(who.direction), limits.maxRight, limits.maxWrong,
               today.addDays(days).startOfDay().toSecsSinceEpoch()});
    ds.Open();
    for (; !ds.Eof(); ds.Next()) {
        // A review three days overdue gives -3 and is raised to 0. Several day groups can
        // therefore meet at index 0, which is why the counts are added up and not assigned.
        const qint64 index = std::max<qint64>(0, today.daysTo(dayOf(ds)));
        if (index < counts.size())
            counts[index] += int(ds.Field(1).AsIntegerOr(0));
    }
    return counts;
}
