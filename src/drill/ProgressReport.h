#pragma once

#include "Scheduler.h"
#include "core/Selection.h"

#include <QDate>
#include <QList>
#include <optional>

class TSLDatabase;

// The verdicts of one day.
struct DayAnswers {
    QDate day;
    int right = 0; // hard, good and easy
    int wrong = 0; // again
};

// What the "Progress" page shows of one pair, user and direction: the answers
// of each recent day from the history, and the reviews the schedule holds for
// the coming days. Days are the learner's local days.
class ProgressReport {
public:
    explicit ProgressReport(TSLDatabase& db, ReviewClock clock = systemReviewClock());
    void setClock(ReviewClock clock) { clock_ = std::move(clock); }

    // One entry a day for the last `days` days, today last, days without answers too.
    QList<DayAnswers> answersPerDay(const ReviewKey& who, int days) const;
    // The share of right verdicts over the last `days` entries of a list from
    // answersPerDay; none without a verdict.
    static std::optional<double> shareRight(const QList<DayAnswers>& perDay, int days);

    // Reviews due on each of the coming `days` days, today first; today counts
    // whatever is overdue too. Only records the drill still asks (both counters
    // below their thresholds) count.
    QList<int> dueForecast(const ReviewKey& who, const DrillLimits& limits, int days) const;

private:
    TSLDatabase& db_;
    ReviewClock clock_;
};
