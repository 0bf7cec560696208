// The ".txt" export of every row of the overview at 10k, 100k and 1M records,
// beside the bare SQLite query that reads the same rows and encodes nothing.
// Each export starts from a fresh rebuild (not timed), so it reads the rows the
// rebuild left for later, as it does for the learner, and writes a new file (the
// last one is removed untimed: freeing it is the file system's work, not the
// export's). Export and bare query run by turns in one case, so a busy machine
// weighs on both alike. peak_MB is what one export adds to the resident set at
// its height.
#include "core/ActivePair.h"
#include "core/RunState.h"
#include "core/Selection.h"
#include "records/ExportWriter.h"
#include "records/OverviewGrid.h"
#include "support/OpenedPair.h"
#include "support/PeakMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The whole pair listed: no lesson, topic or counter filter, no record limit.
struct ExportedPair {
    OpenedPair opened;
    RunState run;
    ActivePair pair;
    std::unique_ptr<OverviewGrid> grid;

    explicit ExportedPair(int records)
        : opened(records, chooseEveryRecord), pair(loadActivePair(opened.db, opened.table)),
          grid(std::make_unique<OverviewGrid>(opened.db, opened.settings, run, pair, RecordsDialogs{}))
    {
    }
    static ExportedPair& of(int records)
    {
        static std::map<int, std::unique_ptr<ExportedPair>> made;
        auto& p = made[records];
        if (!p)
            p = std::make_unique<ExportedPair>(records);
        return *p;
    }

    // The rows statement of the rebuild in one piece, its counters those the grid shows.
    QByteArray rowsQuery() const
    {
        const Choice choice = choiceFromSettings(opened.settings, pair.table);
        return (QStringLiteral("SELECT Id, L1, L2, Lesson, Typeq, markerq, baseq, q1, q2, q3, basew, q4, q5, ") +
                rightCounter(choice.user, choice.direction) + QStringLiteral(", ") +
                wrongCounter(choice.user, choice.direction) + QLatin1Char(' ') + scopeClause(choice.scope).text +
                QStringLiteral(" ORDER BY ID"))
            .toUtf8();
    }
};

// Reads every value's bytes and nothing more; the number of rows.
int bareRowsQuery(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    const int n = sqlite3_column_count(stmt);
    qint64 bytes = 0;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            bytes += sqlite3_column_bytes(stmt, c);
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void ExportAllRowsToTxt(benchmark::State& state)
{
    const int records = int(state.range(0));
    ExportedPair& p = ExportedPair::of(records);
    const QByteArray sql = p.rowsQuery();
    ExportGrid g;
    g.model = p.grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.txt"));

    double bare = 0, ours = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.grid->refreshsheet(0);
        QFile::remove(file);
        state.ResumeTiming();

        auto start = Clock::now();
        rows = bareRowsQuery(p.opened.db.handle(), sql);
        bare += secondsSince(start);

        start = Clock::now();
        if (ExportWriter::write(file, g) != ExportWriter::Result::Written)
            state.SkipWithError("export failed");
        const double seconds = secondsSince(start);
        ours += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio_to_bare"] = ours / bare;
    state.counters["bare_ms"] = bare / double(state.iterations()) * 1e3;
    state.counters["rows"] = rows;
    state.counters["file_MB"] = double(QFileInfo(file).size()) / 1e6;

    p.grid->refreshsheet(0);
    const qint64 resident = PeakMemory::start();
    if (ExportWriter::write(file, g) != ExportWriter::Result::Written)
        state.SkipWithError("export failed");
    state.counters["peak_MB"] = double(PeakMemory::growthSince(resident)) / 1e6;
}

} // namespace

BENCHMARK(ExportAllRowsToTxt)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
