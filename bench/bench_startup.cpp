// Start-up of the main window on the shipped database: the loading routine
// (construction) plus the first showing, offscreen.
#include "app/Lang.h"
#include "platform/KeyboardLayouts.h"
#include "support/BenchApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_StartUp(benchmark::State& state)
{
    benchApplication();
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("tesmoli.db"));
    QFile::copy(QStringLiteral(TESMOLI_BUILD_DB), db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    FakeKeyboardLayouts keyboards;
    for (auto _ : state) {
        TForm1Options options;
        options.databasePath = db;
        options.keyboards = &keyboards;
        options.showError = [&state](const QString& m) { state.SkipWithError(m.toStdString().c_str()); };
        TForm1 window(options);
        window.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
