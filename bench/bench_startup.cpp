// Start-up of the main window, offscreen: the loading routine (construction) and
// the first showing up to the window's first paint, and on to the moment the
// statistics, the chart and the rest are filled in. On the shipped database and
// on generated pairs of 10k, 100k and 1M records made the active pair, each case
// beside its own bare floor: SQLite opens the file and counts the pair's records.
// From the first paint until the window has filled in, the longest stretch the
// event loop was held (a click waits that long) is measured as well.
#include "app/Lang.h"
#include "platform/KeyboardLayouts.h"
#include "support/GeneratedPair.h"
#include "support/OffscreenApplication.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// A copy of a database whose active pair is `table` (none: as shipped).
QString databaseCopy(const QTemporaryDir& dir, const QString& source, const QString& table)
{
    const QString db = dir.filePath(QStringLiteral("tesmoli.db"));
    QFile::copy(source, db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    if (!table.isEmpty()) {
        sqlite3* h = nullptr;
        sqlite3_open(db.toUtf8().constData(), &h);
        const QByteArray sql = "UPDATE lang SET lng='" + table.toLatin1() + "'";
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    return db;
}

// Open the file and count the pair's records: what any start-up has to do at least.
double bareSeconds(const QString& db, const QString& table)
{
    const QByteArray file = db.toUtf8();
    const QByteArray sql = "SELECT count(*) FROM " + (table.isEmpty() ? QByteArray("lnglist") : table.toLatin1());
    double runs[3];
    for (double& run : runs) {
        QElapsedTimer t;
        t.start();
        sqlite3* h = nullptr;
        sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(h);
        run = double(t.nsecsElapsed()) / 1e9;
    }
    std::sort(std::begin(runs), std::end(runs));
    return runs[1];
}

// The time of the window's first paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : clock_(clock) {}
    qint64 at = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && at < 0)
            at = clock_.nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
};

// The longest gap between two turns of the event loop after the first paint: a
// timer of 0 ms fires on every turn, so a gap is one handler holding the loop.
class LongestStall : public QObject {
public:
    LongestStall(const QElapsedTimer& clock, const FirstPaint& paint) : clock_(clock), paint_(paint)
    {
        turns_.setInterval(0);
        connect(&turns_, &QTimer::timeout, this, &LongestStall::turn);
        turns_.start();
    }
    // The fill-in ended: its last stretch counts as well.
    void stop()
    {
        turn();
        turns_.stop();
    }
    qint64 longest = 0;

private:
    void turn()
    {
        const qint64 now = clock_.nsecsElapsed();
        // The gap holding the first paint belongs to showing the window.
        if (paint_.at >= 0 && last_ >= paint_.at)
            longest = std::max(longest, now - last_);
        last_ = now;
    }

    const QElapsedTimer& clock_;
    const FirstPaint& paint_;
    QTimer turns_;
    qint64 last_ = -1;
};

struct StartTimes {
    double shown = 0;  // to the first paint
    double filled = 0; // to the window filled in
    double stall = 0;  // the longest hold of the event loop in between
};

StartTimes openWindow(benchmark::State& state, const QString& db, KeyboardLayouts& keyboards)
{
    QElapsedTimer clock;
    FirstPaint paint(clock);
    TForm1Options options;
    options.databasePath = db;
    options.keyboards = &keyboards;
    options.showError = [&state](const QString& m) { state.SkipWithError(m.toStdString().c_str()); };
    clock.start();
    TForm1 window(options);
    window.installEventFilter(&paint);
    LongestStall stall(clock, paint);
    QObject::connect(&window, &TForm1::filledIn, &stall, &LongestStall::stop);
    window.show();
    while (!window.isFilledIn())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    StartTimes t;
    t.filled = double(clock.nsecsElapsed()) / 1e9;
    t.stall = double(stall.longest) / 1e9;
    QCoreApplication::processEvents();
    t.shown = paint.at < 0 ? t.filled : double(paint.at) / 1e9;
    window.close();
    return t;
}

void startUp(benchmark::State& state, const QString& source, const QString& table)
{
    offscreenApplication();
    QTemporaryDir dir;
    const QString db = databaseCopy(dir, source, table);
    const double bare = bareSeconds(db, table);
    FakeKeyboardLayouts keyboards;
    // The first window of a process also loads fonts, styles and plugins (about
    // half a second more): one untimed start first, so no case depends on another
    // having run before it.
    openWindow(state, db, keyboards);
    double shownTotal = 0, filledTotal = 0, longestStall = 0;
    for (auto _ : state) {
        const StartTimes t = openWindow(state, db, keyboards);
        state.SetIterationTime(t.shown);
        shownTotal += t.shown;
        filledTotal += t.filled;
        longestStall = std::max(longestStall, t.stall);
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = bare * 1000;
    state.counters["filled_ms"] = filledTotal / n * 1000;
    state.counters["longest_stall_ms"] = longestStall * 1000;
    if (bare > 0) {
        state.counters["ratio_to_bare"] = shownTotal / n / bare;
        state.counters["filled_ratio_to_bare"] = filledTotal / n / bare;
    }
    // The process's high-water mark: a case's own figure when it runs alone (--benchmark_filter).
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mib"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_StartUp(benchmark::State& state)
{
    startUp(state, QStringLiteral(TESMOLI_BUILD_DB), {});
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_StartUpWithGeneratedPair(benchmark::State& state)
{
    const int records = int(state.range(0));
    startUp(state, generatedPairDatabase(records), generatedPairTable(records));
}
BENCHMARK(BM_StartUpWithGeneratedPair)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
