// The review schedule's memory model against a small reference written here
// straight from the published FSRS-5 formulas and default parameters, over
// review sequences; and what a verdict stores.
#include "drill/Scheduler.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/TempInstall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// ---- reference: the published formulas, kept apart from the program's code ----

const double W[19] = {0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
                      1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};

struct Ref {
    double s = 0, d = 0;
};

double clamp10(double d)
{
    return d < 1 ? 1 : d > 10 ? 10 : d;
}

double d0(int g)
{
    return clamp10(W[4] - std::exp(W[5] * (g - 1)) + 1);
}

double recall(double t, double s)
{
    return std::pow(1 + 19.0 / 81.0 * t / s, -0.5);
}

// Days until recall falls to 0.9: S / FACTOR * (0.9^(1/DECAY) - 1), rounded, 1..36500.
int refInterval(double s)
{
    const double days = s / (19.0 / 81.0) * (std::pow(0.9, 1 / -0.5) - 1);
    const long r = std::lround(days);
    return r < 1 ? 1 : r > 36500 ? 36500 : int(r);
}

Ref refReview(const std::optional<Ref>& before, int elapsedDays, int g)
{
    if (!before)
        return {W[g - 1], d0(g)};
    const double s = before->s, d = before->d;
    double next = 0;
    if (elapsedDays == 0) {
        next = s * std::exp(W[17] * (g - 3 + W[18]));
    } else {
        const double r = recall(elapsedDays, s);
        if (g == 1) {
            next = W[11] * std::pow(d, -W[12]) * (std::pow(s + 1, W[13]) - 1) * std::exp(W[14] * (1 - r));
            next = std::min(next, s / std::exp(W[17] * W[18]));
        } else {
            const double factor = (g == 2 ? W[15] : 1) * (g == 4 ? W[16] : 1);
            next = s * (1 + std::exp(W[8]) * (11 - d) * std::pow(s, -W[9]) * (std::exp(W[10] * (1 - r)) - 1) * factor);
        }
    }
    const double damped = d - W[6] * (g - 3) * (10 - d) / 9;
    return {std::max(next, 0.01), clamp10(W[7] * d0(4) + (1 - W[7]) * damped)};
}

// ---- the sequences ----

constexpr int kOnDue = -1; // review on the day the schedule gives

struct Step {
    int dayAfterLast; // whole days after the previous review, or kOnDue
    int grade;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

const Sequence kSequences[] = {
    {"good every time it is due", {{0, 3}, {kOnDue, 3}, {kOnDue, 3}, {kOnDue, 3}, {kOnDue, 3}}},
    {"easy every time it is due", {{0, 4}, {kOnDue, 4}, {kOnDue, 4}}},
    {"hard every time it is due", {{0, 2}, {kOnDue, 2}, {kOnDue, 2}, {kOnDue, 2}}},
    {"wrong, then good the same day and on", {{0, 1}, {0, 3}, {kOnDue, 3}, {kOnDue, 3}}},
    {"a lapse after two good ones, relearnt the same day", {{0, 3}, {kOnDue, 3}, {kOnDue, 1}, {0, 3}, {kOnDue, 3}}},
    {"reviewed long after it was due", {{0, 3}, {40, 3}, {200, 4}}},
    {"reviewed early, the day after", {{0, 3}, {1, 3}, {1, 3}}},
    {"massed practice on one day", {{0, 3}, {0, 3}, {0, 2}, {0, 3}, {kOnDue, 3}}},
    {"forgotten twice after long gaps", {{0, 4}, {60, 1}, {0, 3}, {90, 1}, {0, 2}, {kOnDue, 3}}},
};

} // namespace

// Every review of every sequence: the stability and difficulty the program
// stores and the day it makes the record due are the reference's.
TEST(ReviewScheduler, SequencesGiveThePublishedModelsIntervals)
{
    const QDateTime start(QDate(2024, 3, 4), QTime(9, 30));
    for (const Sequence& seq : kSequences) {
        SCOPED_TRACE(seq.name);
        std::optional<ScheduleEntry> entry;
        std::optional<Ref> ref;
        QDateTime at = start;
        QDate dueDay;
        for (size_t i = 0; i < seq.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step step = seq.steps[i];
            int elapsed = step.dayAfterLast;
            if (elapsed == kOnDue)
                elapsed = int(at.date().daysTo(dueDay));
            at = QDateTime(at.date().addDays(elapsed), QTime(9 + int(i % 8), 30));
            entry = Scheduler::advance(entry, Grade(step.grade), at);
            ref = refReview(ref, elapsed, step.grade);

            EXPECT_NEAR(entry->memory.stability, ref->s, 1e-9);
            EXPECT_NEAR(entry->memory.difficulty, ref->d, 1e-9);
            EXPECT_EQ(entry->lastReview, at);
            EXPECT_EQ(entry->reps, int(i) + 1);
            if (step.grade == 1) {
                EXPECT_EQ(entry->due, at.addSecs(Scheduler::kRelearnMinutes * 60));
                dueDay = at.date();
            } else {
                dueDay = at.date().addDays(refInterval(ref->s));
                EXPECT_EQ(entry->due, dueDay.startOfDay());
            }
        }
    }
}

// The first verdict alone: the four initial stabilities as whole days.
TEST(ReviewScheduler, FirstVerdictSchedulesByItsGrade)
{
    const QDateTime at(QDate(2024, 3, 4), QTime(20, 0));
    struct Case {
        Grade grade;
        QDateTime due;
    } cases[] = {{Grade::Again, at.addSecs(600)},
                 {Grade::Hard, QDate(2024, 3, 5).startOfDay()},
                 {Grade::Good, QDate(2024, 3, 7).startOfDay()},
                 {Grade::Easy, QDate(2024, 3, 20).startOfDay()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.grade));
        const ScheduleEntry e = Scheduler::advance(std::nullopt, c.grade, at);
        EXPECT_EQ(e.due, c.due);
        EXPECT_EQ(e.firstReview, at);
        EXPECT_EQ(e.lapses, 0);
    }
}

// Only forgetting what had been kept over a day is a lapse.
TEST(ReviewScheduler, LapsesCountForgettingAfterADay)
{
    const QDateTime day1(QDate(2024, 3, 4), QTime(10, 0));
    std::optional<ScheduleEntry> e = Scheduler::advance(std::nullopt, Grade::Again, day1);
    e = Scheduler::advance(e, Grade::Again, day1.addSecs(900));
    EXPECT_EQ(e->lapses, 0);
    e = Scheduler::advance(e, Grade::Good, day1.addSecs(1800));
    e = Scheduler::advance(e, Grade::Again, day1.addDays(2));
    EXPECT_EQ(e->lapses, 1);
    EXPECT_EQ(e->reps, 4);
    EXPECT_EQ(e->firstReview, day1);
}

// A database of its own: the schedule needs no pair table.
class ReviewStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.valid());
        db.DBName = install.dbPath();
        db.Open();
    }
    TempInstall install;
    TSLDatabase db;
    QDateTime now{QDate(2024, 5, 6), QTime(8, 0)};
};

// A verdict keeps its schedule row and history row; an overruled last verdict
// is replaced, not added: the schedule is then as if it had been given so.
TEST_F(ReviewStore, OverruledVerdictIsReplacedInTheScheduleAndHistory)
{
    Scheduler scheduler(db, [this] { return now; });
    const ReviewKey key{QStringLiteral("tst"), 1, User::Second, Direction::PL};
    EXPECT_FALSE(scheduler.entry(key));

    scheduler.review(key, Grade::Good, {true, 2500});
    db.Commit();
    const QDateTime first = now;
    now = now.addDays(3);
    scheduler.review(key, Grade::Again, {true, 4000});
    db.Commit();
    const std::optional<ScheduleEntry> amended = scheduler.amendLast(key, Grade::Hard);
    db.Commit();

    const ScheduleEntry expected =
        Scheduler::advance(Scheduler::advance(std::nullopt, Grade::Good, first), Grade::Hard, now);
    ASSERT_TRUE(amended);
    const std::optional<ScheduleEntry> stored = scheduler.entry(key);
    ASSERT_TRUE(stored);
    for (const ScheduleEntry* e : {&*amended, &*stored}) {
        EXPECT_NEAR(e->memory.stability, expected.memory.stability, 1e-9);
        EXPECT_NEAR(e->memory.difficulty, expected.memory.difficulty, 1e-9);
        EXPECT_EQ(e->due, expected.due);
        EXPECT_EQ(e->reps, 2);
        EXPECT_EQ(e->lapses, 0);
    }
    // Another user's or direction's memory of the record is apart.
    EXPECT_FALSE(scheduler.entry({QStringLiteral("tst"), 1, User::Second, Direction::LP}));
    EXPECT_FALSE(scheduler.entry({QStringLiteral("tst"), 1, User::First, Direction::PL}));

    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT answered_at, pair_table, record_id, user, direction, test_type, verdict, "
                             "answer_ms FROM tesmoli_history ORDER BY Id"));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 2);
    const qint64 rows[2][8] = {{first.toSecsSinceEpoch(), 0, 1, 1, 1, 1, 3, 2500},
                               {now.toSecsSinceEpoch(), 0, 1, 1, 1, 1, 2, 4000}};
    for (const auto& row : rows) {
        for (int c = 0; c < 8; ++c)
            if (c != 1) {
                EXPECT_EQ(ds.Field(c).AsIntegerOr(-1), row[c]) << c;
            }
        EXPECT_EQ(ds.Field(1).AsString(), QStringLiteral("tst"));
        ds.Next();
    }
}
