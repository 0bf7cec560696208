/*
 * Keeps a schedule row for each key beside a history of its verdicts. review reads the current
 * row, moves it on with advance, stores it and logs the verdict. amendLast instead replays the
 * key's whole history through advance with the last grade exchanged, so both paths share one
 * calculation. Nothing here commits.
 */
#include "Scheduler.h"

#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/TrainerTables.h"

#include <algorithm>

namespace {

QDateTime fromSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

Grade gradeFromVerdict(qint64 verdict)
{
    // Out-of-range numbers go to the nearest grade: 0 becomes 1 and 9 becomes 4.
    return Grade(std::clamp<qint64>(verdict, 1, 4));
}

SLParams keyParams(const ReviewKey& key)
{
    // The order must match the WHERE clauses and the key columns of both INSERT statements, since
    // the values are bound by position.
    return {key.table.toLatin1(), key.recordId, int(key.user), int(key.direction)};
}

} // namespace

ReviewClock systemReviewClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

Scheduler::Scheduler(TSLDatabase& db, ReviewClock clock) : db_(db), clock_(std::move(clock)) {}

std::optional<ScheduleEntry> Scheduler::entry(const ReviewKey& key) const
{
    if (!TrainerTables::present(db_))
        return std::nullopt;
    TSLDataSet ds(&db_);
    ds.setSQL(QStringLiteral("SELECT stability, difficulty, due, last_review, first_review, reps, lapses "
                             "FROM tesmoli_schedule WHERE pair_table=? AND record_id=? AND user=? AND direction=?"),
              keyParams(key));
    ds.Open();
    if (ds.Eof())
        return std::nullopt;
    ScheduleEntry e;
    e.memory = {ds.Field(0).AsFloat().value_or(0), ds.Field(1).AsFloat().value_or(0)};
    e.due = fromSeconds(ds.Field(2).AsIntegerOr(0));
    e.lastReview = fromSeconds(ds.Field(3).AsIntegerOr(0));
    e.firstReview = fromSeconds(ds.Field(4).AsIntegerOr(0));
    e.reps = int(ds.Field(5).AsIntegerOr(0));
    e.lapses = int(ds.Field(6).AsIntegerOr(0));
    return e;
}

ScheduleEntry Scheduler::advance(const std::optional<ScheduleEntry>& before, Grade grade, const QDateTime& at,
                                 const FsrsModel& model)
{
    ScheduleEntry e;
    if (!before) {
        e.memory = model.first(grade);
        e.firstReview = at;
        e.reps = 1;
    } else {
        // Counts calendar days, not spans of 24 hours: 23:50 to 00:10 the next night is 1, while
        // 08:00 to 22:00 is 0. A clock set back gives 0 instead of a negative number.
        const int elapsed = std::max<qint64>(0, before->lastReview.date().daysTo(at.date()));
        // The copy carries over firstReview, reps and lapses; it has to come before the new memory
        // is set, or it would overwrite it.
        e = *before;
        e.memory = model.next(before->memory, elapsed, grade);
        ++e.reps;
        // Forgetting what had been kept over a day; a same-day slip is still learning.
        if (grade == Grade::Again && elapsed > 0)
            ++e.lapses;
    }
    e.lastReview = at;
    // A grade of Again at 14:00 is due at 14:10. Any other grade with an interval of 3 days, given
    // on the 1st at 14:00, is due when the 4th begins, whatever the hour of the answer.
    e.due = grade == Grade::Again ? at.addSecs(kRelearnMinutes * 60)
                                  : at.date().addDays(FsrsModel::intervalDays(e.memory.stability)).startOfDay();
    return e;
}

void Scheduler::store(const ReviewKey& key, const ScheduleEntry& e)
{
    // A replaced row loses its old values, so every field of the entry is written each time.
    db_.ExecSQL(QStringLiteral("INSERT OR REPLACE INTO tesmoli_schedule (pair_table, record_id, user, direction, "
                               "stability, difficulty, due, last_review, first_review, reps, lapses) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                keyParams(key) + SLParams{e.memory.stability, e.memory.difficulty, e.due.toSecsSinceEpoch(),
                                          e.lastReview.toSecsSinceEpoch(), e.firstReview.toSecsSinceEpoch(), e.reps,
                                          e.lapses});
}

ScheduleEntry Scheduler::review(const ReviewKey& key, Grade grade, const ReviewDetails& details)
{
    // Must come first: store and the history INSERT need the tables to exist.
    TrainerTables::ensure(db_);
    // One moment serves both the schedule and the history row, so a later replay in amendLast
    // works from the same time, to the second.
    const QDateTime at = now();
    const ScheduleEntry e = advance(entry(key), grade, at, model_);
    store(key, e);
    db_.ExecSQL(QStringLiteral("INSERT INTO tesmoli_history (answered_at, pair_table, record_id, user, direction, "
                               "test_type, verdict, answer_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                SLParams{at.toSecsSinceEpoch()} + keyParams(key) +
                    SLParams{details.written ? 1 : 0, int(grade), std::max<qint64>(0, details.answerMs)});
    return e;
}

std::optional<ScheduleEntry> Scheduler::amendLast(const ReviewKey& key, Grade grade)
{
    if (!TrainerTables::present(db_))
        return std::nullopt;
    TSLDataSet ds(&db_);
    // The replay needs the verdicts in the order they were given; Id settles those that share a
    // second.
    ds.setSQL(QStringLiteral("SELECT Id, answered_at, verdict FROM tesmoli_history "
                             "WHERE pair_table=? AND record_id=? AND user=? AND direction=? ORDER BY answered_at, Id"),
              keyParams(key));
    ds.Open();
    if (ds.Eof())
        return std::nullopt;
    std::optional<ScheduleEntry> e;
    qint64 lastId = 0;
    for (; !ds.Eof(); ds.Next()) {
        // RecNo is taken as counting from 0, so of three rows only number 2 gets the new grade.
        // The others keep their stored verdict, and a missing one counts as 3.
        const bool last = ds.RecNo() == ds.RecordCount() - 1;
        lastId = ds.Field(0).AsIntegerOr(0);
        const Grade given = last ? grade : gradeFromVerdict(ds.Field(2).AsIntegerOr(3));
        e = advance(e, given, fromSeconds(ds.Field(1).AsIntegerOr(0)), model_);
    }
    ds.Close();
    db_.ExecSQL(QStringLiteral("UPDATE tesmoli_history SET verdict=? WHERE Id=?"), {int(grade), lastId});
    // e holds a value here, because the check for an empty history guarantees at least one pass of
    // the loop.
    store(key, *e);
    return e;
}
