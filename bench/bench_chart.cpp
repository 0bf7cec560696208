// The lesson chart on a generated pair, beside the bare grouped scans that give
// the same per-lesson counts without the work tables.
#include "core/Settings.h"
#include "drill/Chart.h"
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
    s.setWhoq(0);
    s.setDirectionq(0);
    s.setTypeqq(0);
    s.setNotestrght(5);
}

// The three grouped scans of the chain as plain SELECTs, rows read and dropped.
void bareGroupedScans(sqlite3* db, const QString& table)
{
    const QByteArray base = "SELECT Lesson, count(GoodAnsWA) FROM " + table.toLatin1() + " WHERE Typeq<999";
    const QByteArray statements[3] = {base + " GROUP BY Lesson", base + " AND GoodAnsWA > 0 GROUP BY Lesson",
                                      base + " AND GoodAnsWA >= 5 GROUP BY Lesson"};
    for (const QByteArray& sql : statements) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
    }
}

void BM_refChart1(benchmark::State& state)
{
    OpenedPair p(int(state.range(0)), choose);
    LessonChart chart(p.db, p.settings);
    chart.setTable(p.table);
    BareRatio ratio(state);
    for (auto _ : state) {
        ratio.ours([&] {
            chart.refChart1();
            benchmark::DoNotOptimize(chart.data().bars.size());
        });
        ratio.bare([&] { bareGroupedScans(p.db.handle(), p.table); });
    }
}

// The ten committed writes of the chain on their own (empty work tables), the
// cost of committing each step. It does not grow with the pair, so one size does.
void BM_BareWorkTableCommits(benchmark::State& state)
{
    OpenedPair p(int(state.range(0)), choose);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            p.db.ExecSQL(QStringLiteral("DELETE from lngch"));
            p.db.Commit();
        }
    }
}

} // namespace

BENCHMARK(BM_refChart1)->Apply(pairSizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWorkTableCommits)->Arg(10000)->Unit(benchmark::kMillisecond);
