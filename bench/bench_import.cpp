// An import of a delimited file into an empty pair (read, detect, parse, encode,
// insert in one transaction), beside the bare SQLite loop that inserts the same
// rows, already encoded, with one prepared statement in one transaction: the ratio
// is what the import costs over the floor. The target is 100k lines in under 2 s.
#include "core/ActivePair.h"
#include "records/ImportSource.h"
#include "records/PairImport.h"
#include "storage/CharRef.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "support/BareRatio.h"
#include "support/PairSizes.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

struct Row {
    QByteArray l1, l2;
    int lesson;
};

// A copy of the built database with an empty pair "imp", the file of the given
// number of lines to import and the same rows as the pair stores them.
struct ImportBench {
    QTemporaryDir dir;
    QString file;
    std::vector<Row> rows;
    TSLDatabase db;
    ActivePair pair;

    explicit ImportBench(int lines)
    {
        const QString database = dir.filePath(QStringLiteral("tesmoli.db"));
        QFile::copy(QStringLiteral(TESMOLI_BUILD_DB), database);
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        db.DBName = database;
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("imp"), true, true));
        db.ExecSQL(QStringLiteral("INSERT INTO lnglist (Id, tableq, texts, audioprf1, audioprf2, L1ML, L2ML) "
                                  "VALUES ((SELECT coalesce(max(Id), 0)+1 FROM lnglist), 'imp', 'Import', 'impa', "
                                  "'impb', 1, 1)"));
        db.Commit();
        pair = loadActivePair(db, QStringLiteral("imp"));

        QByteArray text;
        text.reserve(qsizetype(lines) * 64);
        rows.reserve(size_t(lines));
        for (int i = 1; i <= lines; ++i) {
            const QString l1 = QStringLiteral("slovo číslo %1 – význam").arg(i);
            const QString l2 = QStringLiteral("word number %1 meaning").arg(i);
            const int lesson = 1 + (i - 1) / 50 % 120;
            text +=
                (l1 + QLatin1Char(';') + l2 + QLatin1Char(';') + QString::number(lesson) + QLatin1Char('\n')).toUtf8();
            rows.push_back({StrToUnicode(l1), StrToUnicode(l2), lesson});
        }
        file = dir.filePath(QStringLiteral("words.csv"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }

    void emptyTarget()
    {
        db.ExecSQL(QStringLiteral("DELETE FROM imp"));
        db.Commit();
    }

    int import()
    {
        ImportSource source = ImportSource::fromFile(file);
        ImportMapping mapping = ImportMapping::suggested(source, Direction::LP);
        mapping.column(ImportField::Lesson) = 2;
        PairImporter importer(db, pair);
        return importer.run(source, mapping).added;
    }

    void bareInsertLoop()
    {
        sqlite3* h = db.handle();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO imp (ID, L1, L2, Lesson, Typeq, baseq, basew) VALUES (?, ?, ?, ?, 1, '', '')",
                           -1, &stmt, nullptr);
        int id = 0;
        for (const Row& r : rows) {
            sqlite3_bind_int(stmt, 1, ++id);
            sqlite3_bind_text(stmt, 2, r.l1.constData(), int(r.l1.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, r.l2.constData(), int(r.l2.size()), SQLITE_STATIC);
            sqlite3_bind_int(stmt, 4, r.lesson);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

void BM_ImportDelimitedFile(benchmark::State& state)
{
    const int lines = int(state.range(0));
    ImportBench& b = fixtureOfSize<ImportBench>(lines);
    int added = 0;
    BareRatio ratio(state);
    for (auto _ : state) {
        b.emptyTarget();
        ratio.ours([&] { added = b.import(); });
        b.emptyTarget();
        ratio.bare([&] { b.bareInsertLoop(); });
    }
    if (added != lines)
        state.SkipWithError("not every line was imported");
    state.counters["rows"] = added;
    if (lines == 100000)
        state.counters["under_2s"] = ratio.oursSeconds() < 2.0 ? 1 : 0;
}

} // namespace

BENCHMARK(BM_ImportDelimitedFile)->Apply(pairSizes)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
