// The overview search on a generated pair: readying it after a rebuild (every row
// read and folded once, as the search line takes the focus), then one keystroke's
// update for queries of 1, 3 and 6 letters, in the model alone and with the grid
// drawn. Each is timed beside the bare SQLite statement that does the same from
// the table: the readying beside a read of the texts it folds, a keystroke beside a
// LIKE scan of the same texts for the same query. A bare loop over the folded texts
// in memory is the floor of the keystroke itself.
#include "core/ActivePair.h"
#include "core/RunState.h"
#include "core/Selection.h"
#include "records/OverviewGrid.h"
#include "support/BareRatio.h"
#include "support/OffscreenApplication.h"
#include "support/OpenedPair.h"
#include "support/PairSizes.h"

#include <QHeaderView>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

struct Overview {
    OpenedPair pair;
    RunState run;
    ActivePair active = loadActivePair(pair.db, pair.table);
    OverviewGrid grid{pair.db, pair.settings, run, active, RecordsDialogs{}};

    explicit Overview(int records) : pair(records, chooseEveryRecord) {}
    OverviewModel& model() { return *grid.model(); }
    // A rebuild with the search readied: every row read and its texts folded.
    void prepare()
    {
        model().setSearchText(QString());
        grid.refreshsheet(0);
        model().prepareSearch();
    }
};

// Two queries of each length, one found in every record and one in few, taken in
// turn so that every step changes what is shown (the texts are "slovo číslo N –
// význam", "word number N meaning", "poznámka N", "n", "note N").
const char* const kQueries[][2] = {{"w", "7"}, {"num", "123"}, {"vyznam", "123456"}};

const char* queryOf(const benchmark::State& state, int step)
{
    const int lengthIndex = state.range(1) == 1 ? 0 : state.range(1) == 3 ? 1 : 2;
    return kQueries[lengthIndex][step % 2];
}

// Each size with each query length.
void sizesAndQueries(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"records", "letters"});
    for (int records : {10000, 100000, 1000000})
        for (int letters : {1, 3, 6})
            b->Args({records, letters});
}

// The texts the search folds (L1, L2, A ... B2), as the table holds them.
const char kTextColumns[][6] = {"L1", "L2", "baseq", "q1", "q2", "q3", "basew", "q4", "q5"};

// Every text the search folds, read from the table and dropped.
void bareTextRead(sqlite3* db, const QString& table)
{
    QByteArray sql = "SELECT ";
    for (const char* c : kTextColumns)
        sql += QByteArray(c) + ", ";
    sql.chop(2);
    sql += " FROM " + table.toLatin1() + " WHERE Typeq<>999 ORDER BY ID";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < int(std::size(kTextColumns)); ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            bytes += sqlite3_column_bytes(st, c);
        }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
}

// The IDs of the rows any of whose texts holds the query, by SQLite's LIKE. LIKE
// folds ASCII case only and sees the stored form of a letter beyond ASCII, so
// "vyznam" finds no row here; the scan costs at least as much without a hit.
struct BareLikeScan {
    sqlite3_stmt* st = nullptr;
    BareLikeScan(sqlite3* db, const QString& table)
    {
        QByteArray sql = "SELECT ID FROM " + table.toLatin1() + " WHERE Typeq<>999 AND (";
        for (const char* c : kTextColumns)
            sql += QByteArray(c) + " LIKE ?1 OR ";
        sql.chop(4);
        sql += ") ORDER BY ID";
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    }
    BareLikeScan(const BareLikeScan&) = delete;
    BareLikeScan& operator=(const BareLikeScan&) = delete;
    ~BareLikeScan() { sqlite3_finalize(st); }
    int run(const char* query)
    {
        const QByteArray pattern = QByteArray("%") + query + "%";
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0)), ++rows;
        sqlite3_reset(st);
        return rows;
    }
};

// What the search line's taking the focus costs once per rebuild; bench_overview's
// FetchRemainingRows is the part that reads the rows.
void ReadyingTheSearch(benchmark::State& state)
{
    Overview& o = fixtureOfSize<Overview>(int(state.range(0)));
    BareRatio ratio(state);
    for (auto _ : state) {
        o.model().setSearchText(QString());
        o.grid.refreshsheet(0);
        ratio.ours([&] { o.model().prepareSearch(); });
        ratio.bare([&] { bareTextRead(o.pair.db.handle(), o.pair.table); });
    }
    state.counters["rows"] = o.model().rowCount();
}
BENCHMARK(ReadyingTheSearch)->Apply(pairSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// One keystroke: the model narrows its rows (and tells its views it did).
void Keystroke(benchmark::State& state)
{
    Overview& o = fixtureOfSize<Overview>(int(state.range(0)));
    o.prepare();
    BareLikeScan like(o.pair.db.handle(), o.pair.table);
    BareRatio ratio(state);
    int step = 0;
    qint64 shown = 0;
    for (auto _ : state) {
        const char* query = queryOf(state, step++);
        ratio.ours([&] { o.model().setSearchText(QString::fromUtf8(query)); });
        shown += o.model().rowCount();
        ratio.bare([&] { like.run(query); });
    }
    state.counters["rows"] = double(shown) / double(step);
}
BENCHMARK(Keystroke)->Apply(sizesAndQueries)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same keystroke with the grid shown and drawn after it.
void KeystrokeWithTheGridDrawn(benchmark::State& state)
{
    offscreenApplication();
    Overview& o = fixtureOfSize<Overview>(int(state.range(0)));
    o.prepare();
    // Set up as the overview page sets up its grid.
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setWordWrap(false);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(16);
    view.setModel(&o.model());
    view.resize(1200, 700);
    view.show();
    QCoreApplication::processEvents();
    BareLikeScan like(o.pair.db.handle(), o.pair.table);
    BareRatio ratio(state);
    int step = 0;
    for (auto _ : state) {
        const char* query = queryOf(state, step++);
        ratio.ours([&] {
            o.model().setSearchText(QString::fromUtf8(query));
            view.repaint();
            QCoreApplication::processEvents();
        });
        ratio.bare([&] { like.run(query); });
    }
}
BENCHMARK(KeystrokeWithTheGridDrawn)->Apply(sizesAndQueries)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: each row's folded text searched on its own, the places of the
// matching rows collected, nothing told to a view.
void BareLoopOverTheFoldedTexts(benchmark::State& state)
{
    Overview& o = fixtureOfSize<Overview>(int(state.range(0)));
    o.prepare();
    o.model().setSearchText(QString());
    const SearchIndex& index = o.model().searchIndex();
    std::vector<size_t> rowSlots;
    for (int r = 0; r < o.model().rowCount(); ++r)
        rowSlots.push_back(size_t(o.model().row(r).slot()));
    std::vector<quint32> shown;
    int step = 0;
    for (auto _ : state) {
        const QString query = QString::fromUtf8(queryOf(state, step++));
        shown.clear();
        for (size_t p = 0; p < rowSlots.size(); ++p)
            if (index.contains(rowSlots[p], query))
                shown.push_back(quint32(p));
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BareLoopOverTheFoldedTexts)->Apply(sizesAndQueries)->Unit(benchmark::kMillisecond);

} // namespace
