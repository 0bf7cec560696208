// The overview rebuild, a sort by a text column and an export of all rows,
// each beside the bare SQLite query that reads the same rows. The cases on
// 10k, 100k and 1M records time their own bare query first, so each case's
// ratio_to_bare stands on its own.
#include "core/ActivePair.h"
#include "core/RunState.h"
#include "core/Selection.h"
#include "core/Settings.h"
#include "records/ExportWriter.h"
#include "records/OverviewGrid.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/GeneratedPair.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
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
    int records;

    explicit Overview(int records) : records(records)
    {
        db.DBName = generatedPairDatabase(records);
        db.Open();
        settings = std::make_unique<Settings>(db);
        settings->load();
        Settings::LoadingGuard quiet(*settings);
        chooseEveryRecord(*settings);
        pair = loadActivePair(db, generatedPairTable(records));
        grid = std::make_unique<OverviewGrid>(db, *settings, run, pair, RecordsDialogs{});
    }
    static Overview& instance(int records = kRecords)
    {
        static std::map<int, std::unique_ptr<Overview>> opened;
        std::unique_ptr<Overview>& o = opened[records];
        if (!o)
            o = std::make_unique<Overview>(records);
        return *o;
    }
};

// The columns and rows the rebuild reads, in ID order or in the order of one
// stored column by SQLite's own ORDER BY.
QByteArray rowQuery(int records, const char* orderBy)
{
    return "SELECT Id, L1, L2, Lesson, Typeq, markerq, baseq, q1, q2, q3, basew, q4, q5, GoodAnsWA, BadAnsWA FROM " +
           generatedPairTable(records).toLatin1() + " WHERE Typeq<>999 ORDER BY " + orderBy;
}

// Steps through every row and touches every value; the number of rows.
int stepAll(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    qint64 bytes = 0;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            bytes += sqlite3_column_bytes(stmt, c);
        ++rows;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of three runs of the bare query, timed inside the case that compares with it.
double bareSeconds(Overview& o, const QByteArray& sql)
{
    double runs[3];
    for (double& r : runs)
        r = secondsOf([&] { stepAll(o.db.handle(), sql); });
    std::sort(std::begin(runs), std::end(runs));
    return runs[1];
}

// Times each iteration by hand (setup outside it), and sets ratio_to_bare.
void timeAgainstBare(benchmark::State& state, Overview& o, const QByteArray& bare, const std::function<void()>& setup,
                     const std::function<void()>& work)
{
    const double bareTime = bareSeconds(o, bare);
    double total = 0;
    for (auto _ : state) {
        if (setup)
            setup();
        const double s = secondsOf(work);
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["bare_ms"] = bareTime * 1000;
    if (bareTime > 0 && state.iterations() > 0)
        state.counters["ratio_to_bare"] = total / double(state.iterations()) / bareTime;
}

int columnOf(const benchmark::State& state)
{
    return state.range(1) == 0 ? ColFirst : ColSecond;
}

const char* storedColumnOf(const benchmark::State& state)
{
    return state.range(1) == 0 ? "L1" : "L2";
}

void BareRowQuery(benchmark::State& state)
{
    Overview& o = Overview::instance(int(state.range(0)));
    const QByteArray sql = rowQuery(o.records, "ID");
    for (auto _ : state)
        state.counters["rows"] = stepAll(o.db.handle(), sql);
}
BENCHMARK(BareRowQuery)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The rows sorted by SQLite on L1 (0) or L2 (1), its own byte order: the floor of a sort.
void BareOrderBy(benchmark::State& state)
{
    Overview& o = Overview::instance(int(state.range(0)));
    const QByteArray sql = rowQuery(o.records, storedColumnOf(state));
    for (auto _ : state)
        state.counters["rows"] = stepAll(o.db.handle(), sql);
}
BENCHMARK(BareOrderBy)->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The rebuild: both maxima and the first page of rows; "rows" is what it listed.
void RefreshSheet(benchmark::State& state)
{
    Overview& o = Overview::instance(int(state.range(0)));
    timeAgainstBare(state, o, rowQuery(o.records, "ID"), {}, [&] { o.grid->refreshsheet(0); });
    state.counters["rows"] = o.grid->model()->rowCount();
}
BENCHMARK(RefreshSheet)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The rows a rebuild leaves for later, read at once (what sorting and export do first).
void FetchRemainingRows(benchmark::State& state)
{
    Overview& o = Overview::instance(int(state.range(0)));
    timeAgainstBare(
        state, o, rowQuery(o.records, "ID"), [&] { o.grid->refreshsheet(0); }, [&] { o.grid->model()->fetchAll(); });
    state.counters["rows"] = o.grid->model()->rowCount();
}
BENCHMARK(FetchRemainingRows)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

// A sort by L1 (0) or L2 (1) under the L1-L2 direction that no earlier sort
// helps: each iteration sorts in a language the one before did not, also
// across the runs of a case, which start from the language the last run left.
// With rowsRead the rows are all read beforehand (not timed).
void sortFirstTime(benchmark::State& state, bool rowsRead)
{
    Overview& o = Overview::instance(int(state.range(0)));
    const int column = columnOf(state);
    timeAgainstBare(
        state, o, rowQuery(o.records, storedColumnOf(state)),
        [&] {
            const bool czech = o.grid->model()->collationLocale().language() != QLocale::Czech;
            o.grid->model()->setCollationLocale(QLocale(czech ? QLocale::Czech : QLocale::English));
            o.grid->refreshsheet(0);
            if (rowsRead)
                o.grid->model()->fetchAll();
        },
        [&] { o.grid->model()->sort(column, Qt::AscendingOrder); });
}

// The first sort of a rebuild: it reads the rows not fetched yet and places
// every text in the alphabet.
void SortByTextColumnFirstTime(benchmark::State& state)
{
    sortFirstTime(state, false);
}
BENCHMARK(SortByTextColumnFirstTime)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The placing in the alphabet and the ordering alone.
void SortByTextColumnRowsRead(benchmark::State& state)
{
    sortFirstTime(state, true);
}
BENCHMARK(SortByTextColumnRowsRead)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The same sort after a rebuild that read the same rows as the sort before it
// (a reload, a verdict): the rows not fetched yet are read again.
void SortByTextColumn(benchmark::State& state)
{
    Overview& o = Overview::instance(int(state.range(0)));
    const int column = columnOf(state);
    o.grid->refreshsheet(0);
    o.grid->model()->sort(column, Qt::AscendingOrder);
    timeAgainstBare(
        state, o, rowQuery(o.records, storedColumnOf(state)), [&] { o.grid->refreshsheet(0); },
        [&] { o.grid->model()->sort(column, Qt::AscendingOrder); });
}
BENCHMARK(SortByTextColumn)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The sort after a rebuild that finds one record's text changed since the sort before.
void SortByTextColumnAfterChange(benchmark::State& state)
{
    Overview& o = Overview::instance(int(state.range(0)));
    const int column = columnOf(state);
    o.grid->refreshsheet(0);
    o.grid->model()->sort(column, Qt::AscendingOrder);
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE Id=1")
                               .arg(QLatin1String(storedColumnOf(state)), generatedPairTable(o.records));
    const QString update = QStringLiteral("UPDATE %2 SET %1=? WHERE Id=1")
                               .arg(QLatin1String(storedColumnOf(state)), generatedPairTable(o.records));
    TSLDataSet stored(&o.db);
    stored.setSQL(select);
    stored.Open();
    const QByteArray original = stored.Field(0).AsBytes();
    stored.Close();
    int round = 0;
    auto write = [&](const QByteArray& text) {
        o.db.ExecSQL(update, {text});
        o.db.Commit();
    };
    timeAgainstBare(
        state, o, rowQuery(o.records, storedColumnOf(state)),
        [&] {
            write("changed " + QByteArray::number(++round));
            o.grid->refreshsheet(0);
        },
        [&] { o.grid->model()->sort(column, Qt::AscendingOrder); });
    // The pair is shared by every case.
    write(original);
}
BENCHMARK(SortByTextColumnAfterChange)
    ->ArgsProduct({{10000, 100000, 1000000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The column sorted a moment ago, clicked again: its order turns round.
void SortByTextColumnAgain(benchmark::State& state)
{
    Overview& o = Overview::instance(int(state.range(0)));
    o.grid->refreshsheet(0);
    o.grid->model()->sort(ColSecond, Qt::AscendingOrder);
    Qt::SortOrder order = Qt::DescendingOrder;
    timeAgainstBare(state, o, rowQuery(o.records, "L2"), {}, [&] {
        o.grid->model()->sort(ColSecond, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    });
}
BENCHMARK(SortByTextColumnAgain)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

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
