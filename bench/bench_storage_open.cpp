// Opening a data set on a whole 100k-record pair table against the bare SQLite
// step loop that reads the same values: the ratio is the layer's overhead.
#include "support/GeneratedPair.h"

#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <chrono>

namespace {

constexpr int kRecords = 100000;
double bareSeconds = 0;

void BM_BareSqliteStepLoop(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(generatedPairDatabase(kRecords).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = "SELECT * FROM " + generatedPairTable(kRecords).toUtf8();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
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
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bareSeconds = total / double(state.iterations());
    sqlite3_close(db);
}

void BM_TSLDataSetOpen(benchmark::State& state)
{
    TSLDatabase db;
    db.DBName = generatedPairDatabase(kRecords);
    db.Open();
    TSLDataSet ds(&db);
    ds.setSQL("SELECT * FROM " + generatedPairTable(kRecords));
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ds.Open();
        benchmark::DoNotOptimize(ds.RecordCount());
        ds.Close();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (bareSeconds > 0)
        state.counters["ratio_to_bare"] = total / double(state.iterations()) / bareSeconds;
}

} // namespace

BENCHMARK(BM_BareSqliteStepLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TSLDataSetOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
