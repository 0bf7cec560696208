// The track builder on generated pairs. Its "Test" and "Save" through the dialog
// offscreen on a pair without clips: the time each takes and the longest stretch
// in which the window got no event-loop pass (no repaint), beside the bare query
// over the same rows. And a track strung from 1000 recorded clips, beside sox
// concatenating the same files into one.
#include "audio/AudioStore.h"
#include "audio/LBackup.h"
#include "audio/TrackBuilder.h"
#include "audio/waveio.h"
#include "core/ActivePair.h"
#include "storage/SLDB.h"
#include "support/BareRatio.h"
#include "support/GeneratedPair.h"
#include "support/OffscreenApplication.h"
#include "support/PairSizes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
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

// 1000 clips are what a learner strings into one track; the pair's size only
// changes the query in front of them, which BM_TrackSave measures.
constexpr int kClips = 1000;
constexpr int kClipPairRecords = 10000;
constexpr int kRate = 22050;

// An installation tree whose audio folder holds the opening sound and the pauses
// of the built installation and an L1 clip, as the program records them (PCM
// 16-bit mono 22050 Hz, half a second to a second and a half), for each of the
// first 1000 records of the 10k pair. Made once in the benchmarks' folder.
QString clipInstallation()
{
    static const QString root = [] {
        const QString done = QStringLiteral(TESMOLI_BENCH_DIR) + QStringLiteral("/clips%1").arg(kClips);
        if (QFileInfo::exists(done))
            return done;
        const QString part = done + QStringLiteral(".part");
        QDir(part).removeRecursively();
        QDir().mkpath(part + QStringLiteral("/Audio"));
        const QString stage = QStringLiteral(TESMOLI_STAGE_DIR) + QStringLiteral("/Audio/");
        for (const char* name : {"trackstart.wav", "pause02.wav", "pause05.wav", "pause10.wav"})
            QFile::copy(stage + QLatin1String(name), part + QStringLiteral("/Audio/") + QLatin1String(name));

        const QString table = generatedPairTable(kClipPairRecords);
        AudioStore store(part + QLatin1Char('/'));
        store.setPair(table, table + QLatin1Char('a'), table + QLatin1Char('b'));
        for (int id = 1; id <= kClips; ++id) {
            const int frames = kRate / 2 + (id * 7919) % kRate;
            std::vector<qint16> pcm(static_cast<size_t>(frames));
            for (int i = 0; i < frames; ++i)
                pcm[size_t(i)] = qint16(8000.0 * std::sin(2.0 * M_PI * (200 + id % 400) * i / kRate));
            TFileWaveStream clip(store.recordingTarget(AudioSlot::L1, id), TWaveFormatEx::pcm(1, kRate, 16));
            clip.write(pcm.data(), frames);
            clip.close();
        }
        QDir().rename(part, done);
        return done;
    }();
    return root;
}

// The files sox is given: the opening sound, then the clips in ID order.
QStringList clipFiles(const QString& root)
{
    const QString table = generatedPairTable(kClipPairRecords);
    AudioStore store(root + QLatin1Char('/'));
    store.setPair(table, table + QLatin1Char('a'), table + QLatin1Char('b'));
    QStringList files{store.diskAudioRoot() + QStringLiteral("trackstart.wav")};
    for (int id = 1; id <= kClips; ++id)
        files << store.clipPath(AudioSlot::L1, id, false, AudioSource::Disk);
    return files;
}

// The opening sound and the L1 clip of each of the first 1000 records, no pauses.
TrackOptions firstThousandL1Clips()
{
    TrackOptions o;
    o.take = {true, false, false, false, false};
    o.afterQuestion = TrackPause::None;
    o.afterAnswer = TrackPause::None;
    o.filter.limit = true;
    o.filter.limitN = kClips;
    return o;
}

void BM_TrackOf1000Clips(benchmark::State& state)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty()) {
        state.SkipWithError("sox is not installed (apt-get install sox): no floor to compare the track with");
        return;
    }
    const QString root = clipInstallation();
    const QStringList files = clipFiles(root);
    TSLDatabase db;
    db.DBName = generatedPairDatabase(kClipPairRecords);
    db.Open();
    TrackBuilder builder(db, loadActivePair(db, generatedPairTable(kClipPairRecords)), root + QLatin1Char('/'));
    const TrackOptions options = firstThousandL1Clips();
    QTemporaryDir out;
    const QString ours = out.filePath(QStringLiteral("track.wav"));
    const QString theirs = out.filePath(QStringLiteral("sox.wav"));
    BareRatio ratio(state);
    TrackResult result;
    for (auto _ : state) {
        ratio.ours([&] { result = builder.build(options, ours); });
        QFile::remove(theirs);
        bool soxDone = false;
        ratio.bare([&] { soxDone = QProcess::execute(sox, files + QStringList{theirs}) == 0; });
        if (!result.built || !soxDone) {
            state.SkipWithError(result.built ? "sox did not write its file" : "the track was not built");
            return;
        }
    }
    TFileWaveStream soxFile(theirs);
    if (result.frames != TPCMWaveReader(soxFile).length())
        state.SkipWithError("the track and sox's file differ in length");
    state.counters["clips"] = result.count.clips[CountL1];
    state.counters["frames"] = double(result.frames);
}
BENCHMARK(BM_TrackOf1000Clips)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
