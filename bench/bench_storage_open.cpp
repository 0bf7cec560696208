// Opening a data set on a whole pair table of 10k, 100k and 1M records beside the
// bare SQLite step loop that reads the same values on the same connection. Both
// run by turns in one case, so a busy machine weighs on both alike and the ratio
// (the layer's overhead) is there also when the case runs alone. peak_MB is what
// one open adds to the resident set at its height, table_MB the table's pages
// on disk.
#include "support/GeneratedPair.h"
#include "support/PeakMemory.h"

#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every value of every row as text, which is what the data set keeps.
void bareStepLoop(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    size_t bytes = 0;
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            bytes += size_t(sqlite3_column_bytes(stmt, c));
        }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
}

// The pages of the table's own tree (its key index not counted); -1 without dbstat.
double tableMegabytes(sqlite3* db, const QString& table)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sum(pgsize) FROM dbstat WHERE name=?", -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const double bytes = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return bytes < 0 ? -1 : bytes / 1e6;
}

void TSLDataSetOpen(benchmark::State& state)
{
    const int records = int(state.range(0));
    TSLDatabase db;
    db.DBName = generatedPairDatabase(records);
    db.Open();
    const QString table = generatedPairTable(records);
    const QByteArray sql = "SELECT * FROM " + table.toUtf8();
    TSLDataSet ds(&db);
    ds.setSQL(QString::fromUtf8(sql));

    double bare = 0, ours = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        bareStepLoop(db.handle(), sql);
        bare += secondsSince(start);

        start = Clock::now();
        ds.Open();
        benchmark::DoNotOptimize(ds.RecordCount());
        ds.Close();
        const double seconds = secondsSince(start);
        ours += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio_to_bare"] = ours / bare;
    state.counters["bare_ms"] = bare / double(state.iterations()) * 1e3;

    // The page cache is warm by now, so the growth is the data set's own.
    const qint64 resident = PeakMemory::start();
    ds.Open();
    const qint64 growth = PeakMemory::growthSince(resident);
    if (ds.RecordCount() != records)
        state.SkipWithError("the data set does not hold every record");
    ds.Close();
    const double tableMB = tableMegabytes(db.handle(), table);
    state.counters["peak_MB"] = double(growth) / 1e6;
    state.counters["table_MB"] = tableMB;
    state.counters["peak_to_table"] = tableMB > 0 ? double(growth) / 1e6 / tableMB : -1;
}

} // namespace

BENCHMARK(TSLDataSetOpen)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
