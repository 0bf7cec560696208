// The full statistics refresh on a generated pair, beside the bare scans that
// count the same numbers: one statement for all of them (the floor the ratio is
// taken to), one COUNT statement per number, and a plain count as the floor of any scan.
#include "core/Settings.h"
#include "drill/Statistics.h"
#include "storage/SLDB.h"
#include "support/BareRatio.h"
#include "support/OpenedPair.h"
#include "support/PairSizes.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The selection this benchmark measures.
void choose(Settings& s)
{
    s.setCless(1);
    s.setClesson(3);
    s.setTypeqq(1);
    s.setNotestrght(5);
}

long long scalar(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

// Every number of the refresh in one plain statement, counted by CASE expressions
// in SQLite's own interpreter: what the refresh's aggregate of our own replaces.
QByteArray oneStatementForAll(const QString& table, int* countsOut = nullptr)
{
    const QByteArray pair = "Typeq<>999";
    const QByteArray scope = "Lesson=3 AND Typeq=1";
    QList<QByteArray> counts = {pair, scope, "Lesson=3"};
    for (int typeq = 0; typeq < 5; ++typeq)
        counts << "Lesson=3 AND Typeq=" + QByteArray::number(typeq);
    for (const char* r : {"GoodAnsWA", "GoodAnsWAF", "GoodAnsQS", "GoodAnsQSF"})
        for (const QByteArray& where : {pair, scope})
            counts << where + " AND " + r + ">0" << where + " AND " + r + ">=5";
    QByteArray sql = "SELECT ";
    for (const QByteArray& c : counts)
        sql += "count(CASE WHEN " + c + " THEN 1 END), ";
    sql.chop(2);
    sql += " FROM " + table.toLatin1() + " WHERE GoodAnsWA IS NOT NULL";
    if (countsOut)
        *countsOut = int(counts.size());
    return sql;
}

void BM_STATUSREFRESH_ALL(benchmark::State& state)
{
    OpenedPair p(int(state.range(0)), choose);
    Statistics stats(p.db, p.settings);
    stats.setTable(p.table);
    int counts = 0;
    const QByteArray bare = oneStatementForAll(p.table, &counts);
    BareRatio ratio(state);
    for (auto _ : state) {
        ratio.ours([&] {
            stats.STATUSREFRESH_ALL();
            benchmark::DoNotOptimize(stats.cache().totalPair);
        });
        ratio.bare([&] { benchmark::DoNotOptimize(scalar(p.db.handle(), bare)); });
    }
    state.counters["counts"] = counts;
}

// The refresh as 26 separate statements: six topics, then per user the two totals
// and the right-once and fulfilled counts of both directions in selection and pair.
void BM_BareCountPerNumber(benchmark::State& state)
{
    OpenedPair p(int(state.range(0)), choose);
    const QByteArray t = p.table.toLatin1();
    const QByteArray head = "SELECT COUNT(GoodAnsWA) as CNT FROM " + t + " WHERE ";
    const QByteArray scope = "Lesson=3 AND Typeq=1";
    const QByteArray pair = "Typeq<>999";
    QList<QByteArray> statements;
    for (const char* topic : {"", " AND Typeq=1", " AND Typeq=2", " AND Typeq=3", " AND Typeq=4", " AND Typeq=0"})
        statements << head + "Lesson=3" + topic;
    for (const char* user : {"WA", "QS"}) {
        statements << head + scope << head + pair;
        for (const char* f : {"", "F"}) {
            const QByteArray r = QByteArray("GoodAns") + user + f;
            statements << head + scope + " AND " + r + ">0" << head + scope + " AND " + r + ">=5"
                       << head + pair + " AND " + r + ">0" << head + pair + " AND " + r + ">=5";
        }
    }
    for (auto _ : state)
        for (const QByteArray& sql : statements)
            benchmark::DoNotOptimize(scalar(p.db.handle(), sql));
    state.counters["statements"] = double(statements.size());
}

// The plain scan of the table: the floor of any count over it.
void BM_BareCountStar(benchmark::State& state)
{
    OpenedPair p(int(state.range(0)), choose);
    const QByteArray sql = "SELECT count(GoodAnsWA) FROM " + p.table.toLatin1() + " WHERE Typeq<>999";
    for (auto _ : state)
        benchmark::DoNotOptimize(scalar(p.db.handle(), sql));
}

} // namespace

BENCHMARK(BM_STATUSREFRESH_ALL)->Apply(pairSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCountPerNumber)->Apply(pairSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCountStar)->Apply(pairSizes)->Unit(benchmark::kMillisecond);
