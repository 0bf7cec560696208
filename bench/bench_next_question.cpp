// Next question on a generated pair with the default cycle of 300: the drill
// reruns its selection for every question, so this is its cost per question,
// beside the bare SQLite statement the drill runs.
#include "support/BareRatio.h"
#include "support/GeneratedPair.h"
#include "support/PairSizes.h"

#include "core/ActivePair.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "drill/TestCycle.h"
#include "drill/TestSettings.h"
#include "storage/SLDB.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct Drill {
    TSLDatabase db;
    std::unique_ptr<Settings> settings;
    ActivePair pair;
    RunState run;
    std::unique_ptr<TestSettings> testSettings;
    std::unique_ptr<TestCycle> cycle;

    explicit Drill(int records)
    {
        db.DBName = generatedPairDatabase(records);
        db.Open();
        settings = std::make_unique<Settings>(db);
        settings->load();
        settings->setLoading(true); // the benchmark changes no stored setting
        settings->setCyklc(300);
        settings->setNotestrght(5);
        settings->setNotestbad(1000);
        settings->setCless(0);
        settings->setTypeqq(0);
        settings->setLimitq(0);
        pair = loadActivePair(db, generatedPairTable(records));
        testSettings = std::make_unique<TestSettings>(*settings);
        cycle = std::make_unique<TestCycle>(db, *testSettings, pair, run);
    }
};

// The floor: the drill's selection statement on its own connection, bound as the
// drill binds it (thresholds 5 and 1000, cycle 300).
struct BareDrillStatement {
    sqlite3* h = nullptr;
    QByteArray sql;
    explicit BareDrillStatement(int records)
    {
        sqlite3_open_v2(generatedPairDatabase(records).toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sql = QStringLiteral("SELECT wordtyp, baseq, q1, q2, Lesson, Typeq, markerq, L1, L2, ID FROM \"%1\" "
                             "WHERE GoodAnsWA<? AND BadAnsWA<? LIMIT ?")
                  .arg(generatedPairTable(records))
                  .toUtf8();
    }
    BareDrillStatement(const BareDrillStatement&) = delete;
    BareDrillStatement& operator=(const BareDrillStatement&) = delete;
    ~BareDrillStatement() { sqlite3_close(h); }
    // Steps the statement, reading every column, until row `stop` (0: to the end).
    void run(int stop) const
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        sqlite3_bind_int(st, 1, 5);
        sqlite3_bind_int(st, 2, 1000);
        sqlite3_bind_int(st, 3, 300);
        int row = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            if (++row == stop)
                break;
        }
        sqlite3_finalize(st);
    }
};

// Our question against the bare statement stepped to the same cycle position.
void nextQuestion(benchmark::State& state, bool withAnswer)
{
    const int records = int(state.range(0));
    Drill d(records);
    const BareDrillStatement bare(records);
    BareRatio ratio(state);
    int position = 0;
    for (auto _ : state) {
        ratio.ours([&] {
            d.cycle->next();
            benchmark::DoNotOptimize(d.run.currentRecordId());
            if (withAnswer)
                d.cycle->showAnswer();
        });
        if (!withAnswer)
            d.cycle->showAnswer(); // "Další" is enabled again once the answer is shown
        position = position % 300 + 1;
        ratio.bare([&] { bare.run(position); });
    }
}

void BM_NextQuestion(benchmark::State& state)
{
    nextQuestion(state, true);
    state.SetLabel("next + show answer");
}
BENCHMARK(BM_NextQuestion)->Apply(pairSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NextQuestionOnly(benchmark::State& state)
{
    nextQuestion(state, false);
}
BENCHMARK(BM_NextQuestionOnly)->Apply(pairSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// All rows of the cycle read: the most one question's statement can cost.
void BM_BareDrillQueryFull(benchmark::State& state)
{
    const BareDrillStatement bare(int(state.range(0)));
    for (auto _ : state)
        bare.run(0);
}
BENCHMARK(BM_BareDrillQueryFull)->Apply(pairSizes)->Unit(benchmark::kMillisecond);

} // namespace
