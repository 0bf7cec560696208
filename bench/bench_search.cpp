// The overview search on a generated pair of 100k records: readying it after a
// rebuild (every row read and folded once, as the search line takes the focus),
// then one keystroke's update for queries of 1, 3 and 6 letters, in the model
// alone and with the grid drawn, each beside a bare loop over the same folded texts.
#include "core/ActivePair.h"
#include "core/RunState.h"
#include "records/OverviewGrid.h"
#include "support/OffscreenApplication.h"
#include "support/OpenedPair.h"

#include <QHeaderView>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRecords = 100000;

// The whole pair, no filter of the selection panel.
void everyRecord(Settings& s)
{
    s.setCless(0);
    s.setTypeqq(0);
    s.setMinGood(0);
    s.setMinBad(0);
    s.setMaxGood(0);
    s.setMaxBad(0);
    s.setRCLimit(0);
}

struct Overview {
    OpenedPair pair{kRecords, everyRecord};
    RunState run;
    ActivePair active = loadActivePair(pair.db, pair.table);
    OverviewGrid grid{pair.db, pair.settings, run, active, RecordsDialogs{}};

    static Overview& instance()
    {
        static Overview o;
        return o;
    }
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
    const int lengthIndex = state.range(0) == 1 ? 0 : state.range(0) == 3 ? 1 : 2;
    return kQueries[lengthIndex][step % 2];
}

// What the search line's taking the focus costs once per rebuild; bench_overview's
// FetchRemainingRows is the part that reads the rows.
void ReadyingTheSearch(benchmark::State& state)
{
    Overview& o = Overview::instance();
    for (auto _ : state) {
        state.PauseTiming();
        o.model().setSearchText(QString());
        o.grid.refreshsheet(0);
        state.ResumeTiming();
        o.model().prepareSearch();
        state.counters["rows"] = o.model().rowCount();
    }
}
BENCHMARK(ReadyingTheSearch)->Unit(benchmark::kMillisecond);

// One keystroke: the model narrows its rows (and tells its views it did).
void Keystroke(benchmark::State& state)
{
    Overview& o = Overview::instance();
    o.prepare();
    int step = 0;
    qint64 shown = 0;
    for (auto _ : state) {
        o.model().setSearchText(QString::fromUtf8(queryOf(state, step++)));
        shown += o.model().rowCount();
    }
    state.counters["rows"] = double(shown) / double(step);
}
BENCHMARK(Keystroke)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// The same keystroke with the grid shown and drawn after it.
void KeystrokeWithTheGridDrawn(benchmark::State& state)
{
    offscreenApplication();
    Overview& o = Overview::instance();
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
    int step = 0;
    for (auto _ : state) {
        o.model().setSearchText(QString::fromUtf8(queryOf(state, step++)));
        view.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(KeystrokeWithTheGridDrawn)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// The floor: each row's folded text searched on its own, the places of the
// matching rows collected, nothing told to a view.
void BareLoopOverTheFoldedTexts(benchmark::State& state)
{
    Overview& o = Overview::instance();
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
BENCHMARK(BareLoopOverTheFoldedTexts)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
