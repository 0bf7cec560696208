// The overview rebuild, a sort by a text column and an export of all rows,
// each beside the bare SQLite query that reads the same rows.
#include "core/ActivePair.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "records/ExportWriter.h"
#include "records/OverviewGrid.h"
#include "storage/SLDB.h"
#include "support/GeneratedPair.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kRecords = 100000;

struct Overview {
    TSLDatabase db;
    std::unique_ptr<Settings> settings;
    RunState run;
    ActivePair pair;
    std::unique_ptr<OverviewGrid> grid;

    Overview()
    {
        db.DBName = generatedPairDatabase(kRecords);
        db.Open();
        settings = std::make_unique<Settings>(db);
        settings->load();
        Settings::LoadingGuard quiet(*settings);
        settings->setCless(0);
        settings->setTypeqq(0);
        settings->setMinGood(0);
        settings->setMinBad(0);
        settings->setMaxGood(0);
        settings->setMaxBad(0);
        settings->setRCLimit(0);
        pair = loadActivePair(db, generatedPairTable(kRecords));
        grid = std::make_unique<OverviewGrid>(db, *settings, run, pair, RecordsDialogs{});
    }
    static Overview& instance()
    {
        static Overview o;
        return o;
    }
};

void BareRowQuery(benchmark::State& state)
{
    Overview& o = Overview::instance();
    // The same columns and rows the rebuild reads.
    const QByteArray sql = "SELECT Id, L1, L2, Lesson, Typeq, markerq, baseq, q1, q2, q3, basew, q4, q5, GoodAnsWA, "
                           "BadAnsWA FROM " +
                           generatedPairTable(kRecords).toLatin1() + " WHERE Typeq<>999 ORDER BY ID";
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(o.db.handle(), sql.constData(), -1, &stmt, nullptr);
        qint64 bytes = 0;
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                bytes += sqlite3_column_bytes(stmt, c);
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BareRowQuery)->Unit(benchmark::kMillisecond);

// The rebuild: both maxima and the first page of rows; "rows" is what it listed.
void RefreshSheet(benchmark::State& state)
{
    Overview& o = Overview::instance();
    for (auto _ : state) {
        o.grid->refreshsheet(0);
        state.counters["rows"] = o.grid->model()->rowCount();
    }
}
BENCHMARK(RefreshSheet)->Unit(benchmark::kMillisecond);

// The rows a rebuild leaves for later, read at once (what sorting and export do first).
void FetchRemainingRows(benchmark::State& state)
{
    Overview& o = Overview::instance();
    for (auto _ : state) {
        state.PauseTiming();
        o.grid->refreshsheet(0);
        state.ResumeTiming();
        o.grid->model()->fetchAll();
        state.counters["rows"] = o.grid->model()->rowCount();
    }
}
BENCHMARK(FetchRemainingRows)->Unit(benchmark::kMillisecond);

// Each sort starts from a fresh rebuild (not timed), so it reads the rows not
// fetched yet and builds a key for every text it compares.
void SortByTextColumn(benchmark::State& state)
{
    Overview& o = Overview::instance();
    for (auto _ : state) {
        state.PauseTiming();
        o.grid->refreshsheet(0);
        state.ResumeTiming();
        o.grid->model()->sort(ColSecond, Qt::AscendingOrder);
    }
}
BENCHMARK(SortByTextColumn)->Unit(benchmark::kMillisecond);

// The column sorted a moment ago, clicked again: its order turns round without a
// key being made again, since the keys of a rebuild are made once.
void SortByTextColumnAgain(benchmark::State& state)
{
    Overview& o = Overview::instance();
    o.grid->refreshsheet(0);
    o.grid->model()->sort(ColSecond, Qt::AscendingOrder);
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        o.grid->model()->sort(ColSecond, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
BENCHMARK(SortByTextColumnAgain)->Unit(benchmark::kMillisecond);

// From a fresh rebuild, like the sort: the export reads the remaining rows first.
void ExportAllRowsToTxt(benchmark::State& state)
{
    Overview& o = Overview::instance();
    o.grid->refreshsheet(0);
    ExportGrid g;
    g.model = o.grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        o.grid->refreshsheet(0);
        state.ResumeTiming();
        if (ExportWriter::write(file, g) != ExportWriter::Result::Written)
            state.SkipWithError("export failed");
    }
}
BENCHMARK(ExportAllRowsToTxt)->Unit(benchmark::kMillisecond);

} // namespace
