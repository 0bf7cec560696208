// The printed worksheet of a whole generated pair, built in the print preview of
// the main window with its thumbnail strip shown (offscreen), as a learner opens it,
// beside the bare SQLite query that reads the rows and columns the worksheet prints.
#include "support/BareRatio.h"
#include "support/GeneratedPair.h"
#include "support/OffscreenApplication.h"

#include "app/Lang.h"
#include "app/PreviewCanvas.h"
#include "app/SubsystemWiring.h"
#include "platform/KeyboardLayouts.h"
#include "preview/Preview.h"
#include "storage/SLDB.h"
#include "widgets/NavigationBar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The overview's rows, every column it shows, read and dropped.
void bareRowQuery(sqlite3* db, const QString& table)
{
    const QByteArray sql = "SELECT Id, L1, L2, Lesson, Typeq, markerq, baseq, q1, q2, q3, basew, q4, q5, GoodAnsWA, "
                           "BadAnsWA FROM " +
                           table.toLatin1() + " WHERE Typeq<>999 ORDER BY ID";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            bytes += sqlite3_column_bytes(stmt, c);
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
}

void BM_WorksheetOfAWholePair(benchmark::State& state)
{
    offscreenApplication();
    const int records = int(state.range(0));
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("tesmoli.db"));
    QFile::copy(generatedPairDatabase(records), db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    {
        TSLDatabase set;
        set.DBName = db;
        set.Open();
        set.ExecSQL(QStringLiteral("UPDATE lang SET lng=?, cless=0, typeqq=0"),
                    {generatedPairTable(records).toLatin1()});
        set.Commit();
    }
    FakeKeyboardLayouts keyboards;
    TForm1Options options;
    options.databasePath = db;
    options.keyboards = &keyboards;
    options.showError = [&state](const QString& m) { state.SkipWithError(m.toStdString().c_str()); };
    TForm1 window(options);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    auto* bar = window.findChild<TNavigationBar*>(QStringLiteral("NxOutlookBar1"));
    auto* report = window.subsystems().findChild<ReportPreview*>(QStringLiteral("ReportPreview"));
    sqlite3* bare = nullptr;
    sqlite3_open_v2(QFile::encodeName(db).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    int pages = 0;
    {
        BareRatio ratio(state);
        for (auto _ : state) {
            ratio.ours([&] {
                // Away and back: showing the preview builds the worksheet anew.
                bar->setCurrentIndex(1);
                emit bar->itemClicked(1);
                QCoreApplication::processEvents();
                bar->setCurrentIndex(2);
                emit bar->itemClicked(2);
                while (report->building())
                    QCoreApplication::processEvents();
                QCoreApplication::processEvents();
            });
            pages = report->preview().TotalPages();
            ratio.bare([&] { bareRowQuery(bare, generatedPairTable(records)); });
        }
    }
    sqlite3_close(bare);
    state.counters["pages"] = pages;
    state.counters["records"] = records;
}
BENCHMARK(BM_WorksheetOfAWholePair)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// A worksheet of 100k records runs to some 3000 pages and of 1M to some 30000 (two
// minutes and 1.7 GB here): once each.
BENCHMARK(BM_WorksheetOfAWholePair)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
