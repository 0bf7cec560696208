// The printed worksheet of a whole generated pair, built in the print preview of
// the main window with its thumbnail strip shown (offscreen), as a learner opens it.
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

namespace {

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
        set.ExecSQL(QStringLiteral("UPDATE lang SET lng=?, cless=0, typeqq=0"), {generatedPairTable(records).toLatin1()});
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
    int pages = 0;
    for (auto _ : state) {
        // Away and back: showing the preview builds the worksheet anew.
        bar->setCurrentIndex(1);
        emit bar->itemClicked(1);
        QCoreApplication::processEvents();
        bar->setCurrentIndex(2);
        emit bar->itemClicked(2);
        while (report->building())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        pages = report->preview().TotalPages();
    }
    state.counters["pages"] = pages;
    state.counters["records"] = records;
}
BENCHMARK(BM_WorksheetOfAWholePair)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
