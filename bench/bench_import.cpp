// An import of a 100k-line delimited file into an empty pair (read, detect, parse,
// encode, insert in one transaction), beside the bare SQLite loop that inserts the
// same rows, already encoded, with one prepared statement: the ratio is what the
// import costs over the floor. The target is 100k lines in under 2 s.
#include "core/ActivePair.h"
#include "records/ImportSource.h"
#include "records/PairImport.h"
#include "storage/CharRef.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kLines = 100000;

struct Row {
    QByteArray l1, l2;
    int lesson;
};

// A copy of the built database with an empty pair "imp" and the file to import.
struct ImportBench {
    QTemporaryDir dir;
    QString database;
    QString file;
    std::vector<Row> rows;

    ImportBench()
    {
        database = dir.filePath(QStringLiteral("tesmoli.db"));
        QFile::copy(QStringLiteral(TESMOLI_BUILD_DB), database);
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        TSLDatabase db;
        db.DBName = database;
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("imp"), true, true));
        db.ExecSQL(QStringLiteral("INSERT INTO lnglist (Id, tableq, texts, audioprf1, audioprf2, L1ML, L2ML) "
                                  "VALUES ((SELECT coalesce(max(Id), 0)+1 FROM lnglist), 'imp', 'Import', 'impa', "
                                  "'impb', 1, 1)"));
        db.Commit();
        db.Close();

        QByteArray text;
        text.reserve(kLines * 64);
        for (int i = 1; i <= kLines; ++i) {
            const QString l1 = QStringLiteral("slovo číslo %1 – význam").arg(i);
            const QString l2 = QStringLiteral("word number %1 meaning").arg(i);
            const int lesson = 1 + (i - 1) / 50 % 120;
            text +=
                (l1 + QLatin1Char(';') + l2 + QLatin1Char(';') + QString::number(lesson) + QLatin1Char('\n')).toUtf8();
            rows.push_back({UnicodeToStr(l1), UnicodeToStr(l2), lesson});
        }
        file = dir.filePath(QStringLiteral("words.csv"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    static ImportBench& instance()
    {
        static ImportBench b;
        return b;
    }
};

double bareSeconds = 0;

void emptyTarget(TSLDatabase& db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM imp"));
    db.Commit();
}

void BM_BareSqliteInsertLoop(benchmark::State& state)
{
    ImportBench& b = ImportBench::instance();
    TSLDatabase target;
    target.DBName = b.database;
    target.Open();
    sqlite3* db = target.handle();
    double total = 0;
    for (auto _ : state) {
        emptyTarget(target);
        const auto start = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO imp (ID, L1, L2, Lesson, Typeq, baseq, basew) VALUES (?, ?, ?, ?, 1, '', '')",
                           -1, &stmt, nullptr);
        int id = 0;
        for (const Row& r : b.rows) {
            sqlite3_bind_int(stmt, 1, ++id);
            sqlite3_bind_text(stmt, 2, r.l1.constData(), int(r.l1.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, r.l2.constData(), int(r.l2.size()), SQLITE_STATIC);
            sqlite3_bind_int(stmt, 4, r.lesson);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    bareSeconds = total / double(state.iterations());
    state.counters["rows"] = kLines;
}

void BM_ImportDelimitedFile(benchmark::State& state)
{
    ImportBench& b = ImportBench::instance();
    TSLDatabase db;
    db.DBName = b.database;
    db.Open();
    const ActivePair pair = loadActivePair(db, QStringLiteral("imp"));
    double total = 0;
    int added = 0;
    for (auto _ : state) {
        emptyTarget(db);
        const auto start = std::chrono::steady_clock::now();
        ImportSource source = ImportSource::fromFile(b.file);
        ImportMapping mapping = ImportMapping::suggested(source, Direction::LP);
        mapping.column(ImportField::Lesson) = 2;
        PairImporter importer(db, pair);
        added = importer.run(source, mapping).added;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (added != kLines)
        state.SkipWithError("not every line was imported");
    const double seconds = total / double(state.iterations());
    state.counters["rows"] = added;
    state.counters["seconds"] = seconds;
    state.counters["under_2s"] = seconds < 2.0 ? 1 : 0;
    if (bareSeconds > 0)
        state.counters["ratio_to_bare"] = seconds / bareSeconds;
}

} // namespace

BENCHMARK(BM_BareSqliteInsertLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ImportDelimitedFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
