#pragma once

#include "Fsrs.h"
#include "core/Selection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TSLDatabase;

// "Now" for everything that schedules or records reviews; tests put in their own.
using ReviewClock = std::function<QDateTime()>;
ReviewClock systemReviewClock();

// Whose memory of which record: the schedule keeps one per user and direction.
struct ReviewKey {
    QString table; // the pair's table (lnglist.tableq)
    int recordId = 0;
    User user = User::First;
    Direction direction = Direction::LP;
};

// One row of tesmoli_schedule.
struct ScheduleEntry {
    MemoryState memory;
    QDateTime due;
    QDateTime lastReview;
    QDateTime firstReview;
    int reps = 0;
    int lapses = 0;
};

// What a verdict's history row keeps beside the key and the grade.
struct ReviewDetails {
    bool written = false; // the test type
    qint64 answerMs = 0;  // from the question to the answer being shown
};

// The review schedule and the answer history of every pair: each verdict moves
// the record's schedule row on by the memory model and adds a history row.
// Both writes join the caller's transaction; the caller commits them together
// with the counter they belong to.
//
// A record answered wrong comes back in the same session, kRelearnMinutes later
// at the earliest; any other verdict makes it due at the start of the day the
// model gives (the chance of recall falling to 90 %).
class Scheduler {
public:
    static constexpr int kRelearnMinutes = 10;

    explicit Scheduler(TSLDatabase& db, ReviewClock clock = systemReviewClock());

    void setClock(ReviewClock clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }

    // The key's schedule row; none before its first verdict (or without the tables).
    std::optional<ScheduleEntry> entry(const ReviewKey& key) const;

    // One verdict given now: the schedule row moves on and a history row is added.
    ScheduleEntry review(const ReviewKey& key, Grade grade, const ReviewDetails& details = {});

    // Gives the key's last stored verdict another grade (a checked answer that
    // the learner overrules) and computes the schedule again from the history,
    // as if that grade had been given then. None when the key has no verdict yet.
    std::optional<ScheduleEntry> amendLast(const ReviewKey& key, Grade grade);

    // The schedule after one more verdict at `at`, from the one before (none for
    // a record's first verdict).
    static ScheduleEntry advance(const std::optional<ScheduleEntry>& before, Grade grade, const QDateTime& at,
                                 const FsrsModel& model = FsrsModel());

private:
    void store(const ReviewKey& key, const ScheduleEntry& entry);

    TSLDatabase& db_;
    ReviewClock clock_;
    FsrsModel model_;
};
