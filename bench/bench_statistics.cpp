// The full statistics refresh on a generated pair, beside the bare scans that
// count the same numbers: one COUNT statement per number, and one statement for all.
#include "core/Settings.h"
#include "drill/Statistics.h"
#include "drill/StatisticsCounts.h"
#include "storage/SLDB.h"
#include "support/OpenedPair.h"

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

void BM_STATUSREFRESH_ALL(benchmark::State& state)
{
    OpenedPair p(int(state.range(0)), choose);
    Statistics stats(p.db, p.settings);
    stats.setTable(p.table);
    for (auto _ : state) {
        stats.STATUSREFRESH_ALL();
        benchmark::DoNotOptimize(stats.cache().totalPair);
    }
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

// The pair scan of the refresh (totals, both counts of the four right counters and
// the topics), straight through SQLite: the part no refresh can do without.
void BM_BarePairScan(benchmark::State& state)
{
    OpenedPair p(int(state.range(0)), choose);
    StatisticsCountScan scan(wholePairCondition());
    scan.addTotal(QStringLiteral("TP"));
    for (const char* r : {"GoodAnsWA", "GoodAnsWAF", "GoodAnsQS", "GoodAnsQSF"})
        scan.addCounter(QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r), QLatin1String(r), 5);
    for (int typeq = 0; typeq < 5; ++typeq)
        scan.addCount(QStringLiteral("T%1").arg(typeq), {QStringLiteral("Typeq=?"), {typeq}});
    const SqlClause st = scan.statement(p.table);
    const QByteArray sql = st.text.toLatin1();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(p.db.handle(), sql.constData(), int(sql.size()), &stmt, nullptr);
        for (int i = 0; i < st.params.size(); ++i)
            sqlite3_bind_int64(stmt, i + 1, std::get<qint64>(st.params[i].v));
        sqlite3_step(stmt);
        benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
    }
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

BENCHMARK(BM_STATUSREFRESH_ALL)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCountPerNumber)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePairScan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCountStar)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
