// The set-up package export and attach of generated pairs, each beside the bare
// SQLite copy of the same rows in the same case: one prepared SELECT, one prepared
// INSERT, step/bind/step/reset, a commit after the same number of rows. The
// figures are the ratio to that copy and the peak resident memory above the
// process as it was just before the operation (the idle program).
#include "pairs/PairCatalogue.h"
#include "pairs/SetupPackage.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "support/GeneratedPair.h"
#include "support/ProcessMemory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

// The result of one timed run. A peakMb of -1 means no measurement, which keeps it apart from a
// real growth of 0.
struct Measured {
    double seconds = 0;
    double peakMb = -1; // -1 when the peak could not be reset
};

// Runs the operation once and returns its wall time and how far the resident set rose above its
// level just before. Opening connections or preparing files outside the callable keeps them out of
// both figures.
Measured measure(const std::function<void()>& operation)
{
    // The peak has to be reset before the idle level is read. Otherwise an earlier, larger
    // operation in the same process would still set the peak and be counted as this one's growth.
    const bool peakReset = ProcessMemory::resetPeak();
    const qint64 idle = ProcessMemory::residentKb();
    const auto start = std::chrono::steady_clock::now();
    operation();
    Measured m;
    // The clock is read before the peak, so the memory query is not part of the time.
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Without a reset the peak may belong to earlier work, so the field keeps its -1. The figures
    // are in kB: an idle level of 51200 and a peak of 61440 give 10.0.
    if (peakReset)
        m.peakMb = double(ProcessMemory::peakKb() - idle) / 1024.0;
    return m;
}

// Turns a failed statement into an exception carrying SQLite's message, so a failed BEGIN or
// COMMIT ends the copy instead of distorting its time.
void bareExec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor: every row of `table` in `fromPath` into the existing, empty table of
// the same name in `toPath`, committing every `batchRows` rows and at the end.
qint64 bareCopy(const QString& fromPath, const QString& toPath, const QString& table, int batchRows)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    sqlite3_open_v2(QFile::encodeName(fromPath).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    // Opened without the create flag, so the target file and its table must exist already; the
    // callers run createPairTableIn first.
    sqlite3_open_v2(QFile::encodeName(toPath).constData(), &to, SQLITE_OPEN_READWRITE, nullptr);
    // One column list serves both statements, so value c of the SELECT belongs to parameter c + 1
    // of the INSERT.
    const QStringList& columns = PairStatements::pairColumns();
    const QByteArray list = columns.join(QLatin1Char(',')).toLatin1();
    const QByteArray select = "SELECT " + list + " FROM " + table.toLatin1();
    QByteArray insert = "INSERT INTO " + table.toLatin1() + " (" + list + ") VALUES (?";
    // The first placeholder is already in the text, so the loop starts at 1: three columns give
    // (?,?,?).
    for (qsizetype c = 1; c < columns.size(); ++c)
        insert += ",?";
    insert += ')';
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(from, select.constData(), -1, &read, nullptr);
    sqlite3_prepare_v2(to, insert.constData(), -1, &write, nullptr);
    qint64 rows = 0;
    bareExec(to, "BEGIN");
    while (sqlite3_step(read) == SQLITE_ROW) {
        // Result columns count from 0 and parameters from 1. Binding the value itself keeps its
        // SQLite type, so numbers, texts and NULLs arrive as they were stored, with no conversion
        // through text.
        for (int c = 0; c < int(columns.size()); ++c)
            sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
        if (sqlite3_step(write) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(to));
        // A statement that has been stepped takes new bindings only after a reset. The old values
        // need no clearing, because the next row overwrites every parameter.
        sqlite3_reset(write);
        // With batches of 1000, 2500 rows are committed after 1000 and 2000, and the last 500
        // after the loop. Each COMMIT here is followed at once by a BEGIN, so the final COMMIT has
        // a transaction to close even when the row count is an exact multiple or zero.
        if (++rows % batchRows == 0) {
            bareExec(to, "COMMIT");
            bareExec(to, "BEGIN");
        }
    }
    bareExec(to, "COMMIT");
    // Both statements go before their connections, since sqlite3_close refuses a connection that
    // still has unfinalized statements.
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(from);
    sqlite3_close(to);
    return rows;
}

// Creates the table with the program's own statement, so the bare copy fills the same schema. The
// commit makes the table visible to the separate connection that bareCopy opens next.
void createPairTableIn(const QString& path, const QString& table)
{
    TSLDatabase db;
    db.DBName = path;
    db.Open();
    db.ExecSQL(PairStatements::createPairTable(table, true, true));
    db.Commit();
}

// Counts through a connection of its own, so it sees only what was committed. If the query yields
// no row, for example because the table is missing, the result is -1, which can't match an
// expected record count.
qint64 countRows(const QString& path, const QString& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    const QByteArray sql = "SELECT count(*) FROM " + table.toLatin1();
    sqlite3_prepare_v2(db, sql.constData(), -1, &count, nullptr);
    const qint64 rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

// Reads a file once so that neither contender pays for the first read from disk.
void warmFile(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(1 << 20).isEmpty()) {
        }
}

// A generated pair, its definition with the texts an attach requires, and a package
// exported from it once for the attach cases.
struct PackageScene {
    QString source;
    QString table;
    PairDefinition def;
    // Holds the exported package; the directory is deleted with the scene, which of() keeps until
    // the program ends.
    QTemporaryDir dir;
    QString setupPath;

    explicit PackageScene(int records) : source(generatedPairDatabase(records)), table(generatedPairTable(records))
    {
        TSLDatabase db;
        db.DBName = source;
        db.Open();
        def = *PairCatalogue::readPair(db, table);
        def.l1Name = QStringLiteral("Czech");
        def.l2Name = QStringLiteral("English");
        def.l1Menu = QStringLiteral("Czech words");
        def.l2Menu = QStringLiteral("English words");
        def.l1Short = QStringLiteral("CZ");
        def.l2Short = QStringLiteral("EN");
        def.derivePrefixes();
        // The definition must be complete by now, because the export takes it as it stands.
        setupPath = dir.filePath(SetupPackage::proposedFileName(table));
        SetupPackage::exportPair(db, def, setupPath);
        warmFile(source);
        warmFile(packagePath());
    }
    QString packagePath() const { return SetupPackage::databasePath(setupPath, table); }

    // Builds the scene for a size on first use and shares it between the export and attach cases.
    // The map holds pointers, so a returned reference stays valid when other sizes are added.
    static PackageScene& of(int records)
    {
        static std::map<int, std::unique_ptr<PackageScene>> scenes;
        auto& scene = scenes[records];
        if (!scene)
            scene = std::make_unique<PackageScene>(records);
        return *scene;
    }
};

// A fresh installation's database, as the attach finds it.
QString freshInstallation(const QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QLatin1String(name));
    // QFile::copy does not overwrite, and the same name comes back on each iteration, so the
    // previous copy has to go first.
    QFile::remove(path);
    QFile::copy(QStringLiteral(TESMOLI_BUILD_DB), path);
    // The copy takes over the permissions of its source, which may be read-only, while the attach
    // has to write to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Adds up the times of both contenders over the iterations and keeps the highest peak of each. A
// peak stays -1 if no iteration could measure it.
struct Tally {
    double ours = 0, bare = 0;
    double oursPeak = -1, barePeak = -1;
    void add(const Measured& o, const Measured& b)
    {
        ours += o.seconds;
        bare += b.seconds;
        oursPeak = std::max(oursPeak, o.peakMb);
        barePeak = std::max(barePeak, b.peakMb);
    }
    void report(benchmark::State& state, int records) const
    {
        state.counters["records"] = records;
        state.counters["bare_ms"] = 1000.0 * bare / double(state.iterations());
        // A ratio of sums over the same iterations: 3 s against 2 s in two iterations gives 1.5,
        // with bare_ms at 1000.
        state.counters["ratio_to_bare"] = bare > 0 ? ours / bare : 0;
        state.counters["peak_mb_above_idle"] = oursPeak;
        state.counters["bare_peak_mb_above_idle"] = barePeak;
    }
};

void BM_PackageExport(benchmark::State& state)
{
    const int records = int(state.range(0));
    PackageScene& scene = PackageScene::of(records);
    QTemporaryDir out;
    const QString setupPath = out.filePath(SetupPackage::proposedFileName(scene.table));
    const QString bareTarget = out.filePath(QStringLiteral("bare.db"));
    Tally tally;
    for (auto _ : state) {
        // The table is created anew each time, so the file of the iteration before must not
        // remain.
        QFile::remove(bareTarget);
        const Measured bare = measure([&] {
            createPairTableIn(bareTarget, scene.table);
            bareCopy(scene.source, bareTarget, scene.table, SetupPackage::kExportBatch);
        });

        QDir(out.filePath(QStringLiteral("Tesmoli"))).removeRecursively();
        // The program as it stands with the pair open, before the export.
        TSLDatabase db;
        // Opened outside measure, so the connection's memory counts as idle and its opening time
        // is not charged to the export.
        db.DBName = scene.source;
        db.Open();
        QString package;
        const Measured ours = measure([&] { package = SetupPackage::exportPair(db, scene.def, setupPath); });
        // Only the export's time becomes the benchmark time; the bare copy shows up in the
        // counters alone.
        state.SetIterationTime(ours.seconds);
        tally.add(ours, bare);
        // Both results are counted, because a copy that stopped early would look fast and spoil
        // the ratio.
        if (countRows(package, scene.table) != records || countRows(bareTarget, scene.table) != records)
            state.SkipWithError("not every record was copied");
    }
    tally.report(state, records);
}

void BM_PackageAttach(benchmark::State& state)
{
    const int records = int(state.range(0));
    PackageScene& scene = PackageScene::of(records);
    const SetupPackage::SetupInfo setup = SetupPackage::readSetup(scene.setupPath);
    // Checked before the loop, so a set-up file that can't be attached is reported as an error and
    // nothing is timed.
    if (!setup.attachable()) {
        state.SkipWithError("the exported set-up file does not attach");
        return;
    }
    QTemporaryDir work;
    Tally tally;
    for (auto _ : state) {
        const QString bareTarget = freshInstallation(work, "bare.db");
        const Measured bare = measure([&] {
            createPairTableIn(bareTarget, scene.table);
            bareCopy(scene.packagePath(), bareTarget, scene.table, SetupPackage::kAttachBatch);
        });

        const QString target = freshInstallation(work, "tesmoli.db");
        // The program as it stands before the attach.
        TSLDatabase db;
        db.DBName = target;
        db.Open();
        const Measured ours = measure([&] { SetupPackage::attachPair(db, setup, scene.setupPath); });
        // Closed before the rows are counted through another connection and before the next
        // iteration replaces the file.
        db.Close();
        state.SetIterationTime(ours.seconds);
        tally.add(ours, bare);
        if (countRows(target, scene.table) != records || countRows(bareTarget, scene.table) != records)
            state.SkipWithError("not every record was copied");
    }
    tally.report(state, records);
}

} // namespace

// Fixed iteration counts, falling from 5 to 1 as the pair grows, stop the library from choosing
// its own number of repeats; at a million records the figures come from a single run.
BENCHMARK(BM_PackageExport)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageExport)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageExport)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageAttach)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageAttach)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageAttach)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
