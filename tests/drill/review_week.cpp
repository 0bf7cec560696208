// A week of daily tests in the Due order on a generated pair of 10,000 records,
// on a clock of the test's own: what the schedule said would be due is what is
// asked, the daily limit brings in new records, and counters, history and
// schedule agree with each other at the end.
#include "core/ActivePair.h"
#include "core/DrillPrefs.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "drill/ProgressReport.h"
#include "drill/Scheduler.h"
#include "drill/TestCycle.h"
#include "drill/TestSettings.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/GeneratedPair.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

constexpr int kRecords = 10000;
// Seven days at this rate take 560 of the 10,000 records, so new ones cannot run out before the
// week ends.
constexpr int kNewPerDay = 80;

// Reads both counters of every record as a snapshot by Id, with null read as 0. One is taken
// before the week and one after, so that their difference can be held against the history.
QHash<int, std::pair<qint64, qint64>> countersOf(TSLDatabase& db, const QString& table)
{
    QHash<int, std::pair<qint64, qint64>> counters;
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT Id, GoodAnsWA, BadAnsWA FROM %1").arg(table));
    ds.Open();
    for (; !ds.Eof(); ds.Next())
        counters.insert(int(ds.Field(0).AsIntegerOr(0)), {ds.Field(1).AsIntegerOr(0), ds.Field(2).AsIntegerOr(0)});
    return counters;
}

// The query does not filter by pair table, so equal record ids of two pairs would merge into one.
// That holds here because a single pair is drilled.
QSet<int> scheduledRecords(TSLDatabase& db)
{
    QSet<int> ids;
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT record_id FROM tesmoli_schedule WHERE user=0 AND direction=0"));
    ds.Open();
    for (; !ds.Eof(); ds.Next())
        ids.insert(int(ds.Field(0).AsIntegerOr(0)));
    return ids;
}

} // namespace

TEST(ReviewWeek, DueCountsHistoryAndCountersAgreeOverAWeek)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.db"));
    ASSERT_TRUE(QFile::copy(generatedPairDatabase(kRecords), path));
    // QFile::copy carries over the source's permissions, so write access is set explicitly before
    // the database is opened.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QString table = generatedPairTable(kRecords);

    TSLDatabase db;
    db.DBName = path;
    db.Open();
    // A week of commits in a few seconds; what is stored is the same.
    db.Commit();
    // SQLite does not change this setting inside a transaction, which is why the commit comes
    // first.
    db.ExecSQL(QStringLiteral("PRAGMA synchronous=OFF"), {}, false);
    Settings settings(db);
    settings.load();
    const ActivePair pair = loadActivePair(db, table);
    ASSERT_EQ(pair.table, table);
    DrillPrefs prefs(db, settings);
    TestSettings testSettings(settings);
    testSettings.setDrillPrefs(&prefs);
    testSettings.chooseUser(0);
    testSettings.chooseDirection(0);
    testSettings.chooseAllLessons();
    testSettings.chooseTopic(0);
    testSettings.chooseOrder(int(DrillOrder::Due));
    testSettings.setNewPerDay(kNewPerDay);
    RunState run;
    TestCycle cycle(db, testSettings, pair, run);
    QDateTime now(QDate(2024, 9, 2), QTime(8, 0));
    // The clock captures the variable by reference, as the report's does below, so one assignment
    // to it moves both.
    cycle.setClock([&now] { return now; });
    ProgressReport report(db, [&now] { return now; });
    const ReviewKey who{table, 0, User::First, Direction::LP};
    const DrillLimits limits = testSettings.drillLimits();

    const QHash<int, std::pair<qint64, qint64>> before = countersOf(db, table);
    int verdicts = 0;
    std::optional<int> dueTomorrow;
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        now = QDateTime(QDate(2024, 9, 2).addDays(day), QTime(8, 0));
        // Taken before the day's first question: a record brought in today must still count as new
        // when it is asked again later, although it has a schedule row by then.
        const QSet<int> scheduled = scheduledRecords(db);
        QSet<int> reviewed, brought;
        QHash<int, int> asks;
        int right = 0, wrong = 0;
        cycle.start();
        cycle.VrTimerMainTimer();
        while (cycle.running()) {
            const int id = run.currentRecordId();
            // The count runs over the whole week and stops a cycle that would never finish.
            ASSERT_LT(verdicts, 20000);
            (scheduled.contains(id) ? reviewed : brought).insert(id);
            // At 20 seconds a question, the ten-minute relearning delay of a wrong answer spans 30
            // questions.
            now = now.addSecs(20);
            cycle.showAnswer();
            // A fifth of the records is forgotten once a day, the first time asked.
            if (asks[id]++ == 0 && (id + day) % 5 == 0) {
                // Record 13 fails on day 2, since 13 + 2 divides by 5. The count in asks makes its
                // next answer that day right, so no record fails twice in one day and the day can
                // end.
                cycle.judgeWrong();
                ++wrong;
            } else {
                cycle.judgeRight();
                ++right;
            }
            ++verdicts;
            cycle.next();
        }
        if (dueTomorrow) {
            EXPECT_EQ(reviewed.size(), *dueTomorrow);
        }
        // Keeps the comparison with the forecast from passing with zero on both sides.
        if (day > 0) {
            EXPECT_GT(reviewed.size(), 0);
        }
        EXPECT_EQ(brought.size(), kNewPerDay);

        // Asked while the clock still stands on the finished day: entry 0 is that day and entry 1
        // the next, kept for the following turn of the loop.
        const QList<int> forecast = report.dueForecast(who, limits, 8);
        EXPECT_EQ(forecast[0], 0); // a test ends when nothing is due today
        dueTomorrow = forecast[1];
        const QList<DayAnswers> perDay = report.answersPerDay(who, 7);
        EXPECT_EQ(perDay.last().day, now.date());
        // These count verdicts, not records: a record forgotten and then relearnt adds one to each
        // side.
        EXPECT_EQ(perDay.last().right, right);
        EXPECT_EQ(perDay.last().wrong, wrong);
    }

    // Each verdict is one history row and one step of one counter.
    TSLDataSet ds(&db);
    // A comparison yields 0 or 1 in SQLite, so the sums count the right verdicts (grades above 1)
    // and the wrong ones (grade 1).
    ds.setSQL(QStringLiteral("SELECT record_id, sum(verdict>1), sum(verdict=1), count(*) FROM tesmoli_history "
                             "WHERE pair_table=? AND user=0 AND direction=0 GROUP BY record_id"),
              {table.toLatin1()});
    ds.Open();
    const QHash<int, std::pair<qint64, qint64>> after = countersOf(db, table);
    int rows = 0, records = 0;
    for (; !ds.Eof(); ds.Next(), ++records) {
        const int id = int(ds.Field(0).AsIntegerOr(0));
        rows += int(ds.Field(3).AsIntegerOr(0));
        EXPECT_EQ(after[id].first - before[id].first, ds.Field(1).AsIntegerOr(-1)) << id;
        EXPECT_EQ(after[id].second - before[id].second, ds.Field(2).AsIntegerOr(-1)) << id;
    }
    EXPECT_EQ(rows, verdicts);
    EXPECT_EQ(records, 7 * kNewPerDay);
    qint64 changed = 0;
    // Goes over every record of the pair, so a counter that moved without a history row would show
    // in the total.
    for (auto it = after.begin(); it != after.end(); ++it)
        changed += it->first - before[it.key()].first + it->second - before[it.key()].second;
    EXPECT_EQ(changed, verdicts);

    // The schedule is what the history gives when it is replayed.
    std::map<int, std::optional<ScheduleEntry>> replayed;
    // The order matters because each review builds on the state the last one left; Id settles
    // answers stored with the same second.
    ds.setSQL(QStringLiteral("SELECT record_id, answered_at, verdict FROM tesmoli_history WHERE pair_table=? "
                             "ORDER BY record_id, answered_at, Id"),
              {table.toLatin1()});
    ds.Open();
    for (; !ds.Eof(); ds.Next()) {
        // A record's first row creates an empty entry here, which advance takes as a first review.
        std::optional<ScheduleEntry>& e = replayed[int(ds.Field(0).AsIntegerOr(0))];
        e = Scheduler::advance(e, Grade(ds.Field(2).AsIntegerOr(3)),
                               QDateTime::fromSecsSinceEpoch(ds.Field(1).AsIntegerOr(0)));
    }
    // With equal sizes, finding every replayed record below also rules out schedule rows that have
    // no history.
    ASSERT_EQ(scheduledRecords(db).size(), qsizetype(replayed.size()));
    Scheduler scheduler(db);
    for (const auto& [id, expected] : replayed) {
        const std::optional<ScheduleEntry> stored = scheduler.entry({table, id, User::First, Direction::LP});
        ASSERT_TRUE(stored) << id;
        EXPECT_EQ(stored->due, expected->due) << id;
        EXPECT_EQ(stored->reps, expected->reps) << id;
        EXPECT_NEAR(stored->memory.stability, expected->memory.stability, 1e-9) << id;
    }
}
