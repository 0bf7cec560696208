// The track builder's "Test" and "Save" on a generated pair without clips, through
// the dialog offscreen: the time each takes and the longest stretch in which the
// window got no event-loop pass (no repaint), beside the bare query over the same rows.
#include "audio/LBackup.h"
#include "core/ActivePair.h"
#include "storage/SLDB.h"
#include "support/BareRatio.h"
#include "support/GeneratedPair.h"
#include "support/OffscreenApplication.h"
#include "support/PairSizes.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

struct TrackDialog {
    int records;
    TSLDatabase db;
    std::unique_ptr<TXBackup> dialog;
    QTemporaryDir out;

    explicit TrackDialog(int size) : records(size)
    {
        offscreenApplication();
        db.DBName = generatedPairDatabase(records);
        db.Open();
        dialog = std::make_unique<TXBackup>(db);
        const ActivePair pair = loadActivePair(db, generatedPairTable(records));
        dialog->context = [pair] {
            TXBackupContext c;
            c.pair = pair;
            c.installRoot = QStringLiteral(TESMOLI_STAGE_DIR); // its audio tree holds no clips of the pair
            c.trackTitle = QStringLiteral("Track");
            return c;
        };
        dialog->chooseFile = [this](const QString&) { return out.filePath(QStringLiteral("track.wav")); };
        dialog->showError = [](const QString& m) { qFatal("%s", qPrintable(m)); };
        dialog->show();
        dialog->findChild<QRadioButton*>(QStringLiteral("BTN_ALLLESSONS"))->setChecked(true);
        QCoreApplication::processEvents();
    }
};

// The rows and columns the builder selects, read by plain SQLite.
void bareRecordQuery(sqlite3* db, const QString& table)
{
    const QByteArray sql = "SELECT Id, L1, L2, GoodAnsWA, BadAnsWA, baseq, q1, q2, q3, basew, q4, q5 FROM " +
                           table.toLatin1() + " ORDER BY ID";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 12; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(rows);
}

// Runs a dialog command while a fast timer notes every event-loop pass it allows.
void measure(benchmark::State& state, void (TXBackup::*command)())
{
    TrackDialog& d = fixtureOfSize<TrackDialog>(int(state.range(0)));
    const QString table = generatedPairTable(d.records);
    BareRatio ratio(state);
    qint64 longestMs = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
        tick.start();
        ratio.ours([&] { (d.dialog.get()->*command)(); });
        longest = std::max(longest, since.elapsed());
        longestMs = std::max(longestMs, longest);
        tick.stop();
        ratio.bare([&] { bareRecordQuery(d.db.handle(), table); });
    }
    state.counters["longest_freeze_ms"] = double(longestMs);
}

void BM_TrackTest(benchmark::State& state)
{
    measure(state, &TXBackup::SpeedButton3Click);
}
BENCHMARK(BM_TrackTest)->Apply(pairSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TrackSave(benchmark::State& state)
{
    measure(state, &TXBackup::SpeedButton2Click);
}
BENCHMARK(BM_TrackSave)->Apply(pairSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
