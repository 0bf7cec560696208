/*
 * Counts all numbers of a statistics refresh in one SELECT, using an aggregate function written in
 * C++. tallyPair() registers the function and binds the learner's choice; SQLite then calls step()
 * for each row and finish() once at the end. The finished StatisticsTally travels back as a raw
 * blob and is copied out. Tallies of separate row ranges can be added with operator+=.
 */
#include "StatisticsTally.h"

#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLError.h"

#include <cstring>
#include <sqlite3.h>

namespace {

constexpr const char* kFunction = "tesmoli_statistics_tally";
// The four values of the choice, then Lesson, Typeq and the four right counters.
constexpr int kArguments = 4 + 2 + StatisticsTally::kCounters;
constexpr sqlite3_int64 kRemovedTypeq = 999;

// Lives in memory that SQLite allocates and frees without running a destructor, so no member may
// own anything that needs one.
struct Running {
    bool started = false;
    bool selectedLessons = false;
    sqlite3_int64 lesson = 0, typeq = -1, threshold = 0;
    StatisticsTally tally;
};

// A stored 3.0 equals 3, as in SQLite, while NULL, text and blobs match no number.
bool equalsInteger(sqlite3_value* v, sqlite3_int64 n)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) == n;
    case SQLITE_FLOAT:
        return sqlite3_value_double(v) == double(n);
    default:
        return false;
    }
}

// v > n (or v >= n) as SQLite orders values: NULL below every number, text and blobs above.
bool beyond(sqlite3_value* v, sqlite3_int64 n, bool orEqual)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 x = sqlite3_value_int64(v);
        return orEqual ? x >= n : x > n;
    }
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(v);
        return orEqual ? x >= double(n) : x > double(n);
    }
    case SQLITE_NULL:
        return false;
    default:
        return true;
    }
}

void step(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite returns the same block for each row of one aggregation and fills it with zeros the
    // first time, which is why started reads false then.
    auto* r = static_cast<Running*>(sqlite3_aggregate_context(ctx, sizeof(Running)));
    if (!r)
        return sqlite3_result_error_nomem(ctx);
    if (!r->started) {
        // Construction supplies defaults that zeroed memory lacks, such as typeq = -1. It also
        // resets started, so the flag must be set afterwards.
        new (r) Running;
        r->started = true;
        // The four choice arguments are bound values, the same for every row, and are read only
        // once.
        r->selectedLessons = sqlite3_value_int64(argv[0]) != 0;
        r->lesson = sqlite3_value_int64(argv[1]);
        r->typeq = sqlite3_value_int64(argv[2]);
        r->threshold = sqlite3_value_int64(argv[3]);
    }
    StatisticsTally& t = r->tally;
    // Arguments 0 to 3 are the choice, 4 is Lesson, 5 is Typeq, and 6 to 9 are the counters in the
    // order of kRightCounters.
    sqlite3_value* const* counters = argv + 6;
    // The pair is Typeq<>999, which a null Typeq does not meet.
    const bool inPair = sqlite3_value_type(argv[5]) != SQLITE_NULL && !equalsInteger(argv[5], kRemovedTypeq);
    // Without a chosen lesson the selection and the topics stay within the pair.
    const bool inLessons = r->selectedLessons ? equalsInteger(argv[4], r->lesson) : inPair;
    // A negative typeq means all topics, so the selection is then just the chosen lessons.
    const bool inSelection = inLessons && (r->typeq < 0 || equalsInteger(argv[5], r->typeq));

    if (inPair)
        ++t.totalPair;
    if (inLessons) {
        ++t.topicScopeTotal;
        // A row whose Typeq is none of 0 to 4 is counted in topicScopeTotal alone.
        for (int code = 0; code < int(t.topicScopeByTypeq.size()); ++code)
            if (equalsInteger(argv[5], code))
                ++t.topicScopeByTypeq[size_t(code)];
    }
    if (inSelection)
        ++t.totalSelection;
    for (int c = 0; c < StatisticsTally::kCounters; ++c) {
        // With a threshold of 5, a counter of 3 is right once, 5 is also fulfilled, and NULL is
        // neither.
        const bool once = beyond(counters[c], 0, false);
        const bool fulfilled = beyond(counters[c], r->threshold, true);
        if (inPair) {
            t.pair[size_t(c)].rightOnce += once;
            t.pair[size_t(c)].fulfilled += fulfilled;
        }
        if (inSelection) {
            t.selection[size_t(c)].rightOnce += once;
            t.selection[size_t(c)].fulfilled += fulfilled;
        }
    }
}

void finish(sqlite3_context* ctx)
{
    // Size 0 asks for the existing block without allocating one. When no row was stepped there is
    // none, and the result is NULL.
    auto* r = static_cast<Running*>(sqlite3_aggregate_context(ctx, 0));
    if (!r || !r->started)
        return sqlite3_result_null(ctx);
    // SQLite must take its own copy, because the block is released once the aggregate ends.
    sqlite3_result_blob(ctx, &r->tally, int(sizeof(StatisticsTally)), SQLITE_TRANSIENT);
}

} // namespace

int StatisticsTally::counterIndex(const QString& name)
{
    for (int i = 0; i < kCounters; ++i)
        if (name == QLatin1String(kRightCounters[size_t(i)]))
            return i;
    return -1;
}

int StatisticsTally::topicCount(Topic topic) const
{
    const int code = recordTypeq(topic);
    if (code < 0)
        return topicScopeTotal;
    return code < int(topicScopeByTypeq.size()) ? topicScopeByTypeq[size_t(code)] : 0;
}

// The sum is right only for pieces that share no rows and were counted with the same scope and
// threshold; nothing here checks that.
StatisticsTally& StatisticsTally::operator+=(const StatisticsTally& piece)
{
    totalPair += piece.totalPair;
    totalSelection += piece.totalSelection;
    for (int c = 0; c < kCounters; ++c) {
        pair[size_t(c)].rightOnce += piece.pair[size_t(c)].rightOnce;
        pair[size_t(c)].fulfilled += piece.pair[size_t(c)].fulfilled;
        selection[size_t(c)].rightOnce += piece.selection[size_t(c)].rightOnce;
        selection[size_t(c)].fulfilled += piece.selection[size_t(c)].fulfilled;
    }
    topicScopeTotal += piece.topicScopeTotal;
    for (size_t code = 0; code < topicScopeByTypeq.size(); ++code)
        topicScopeByTypeq[code] += piece.topicScopeByTypeq[code];
    return *this;
}

StatisticsTally tallyPair(TSLDatabase& db, const Scope& scope, int threshold, const RowidRange& rows)
{
    // The function has to be known to the connection before a statement naming it is prepared.
    db.EnsureAggregate(kFunction, kArguments, step, finish);
    // Every row with a first right counter, the removed ones (Typeq 999) too: a
    // chosen lesson counts them as the single statements do.
    const QString sql = QStringLiteral("SELECT %1(?, ?, ?, ?, Lesson, Typeq, GoodAnsWA, GoodAnsWAF, GoodAnsQS, "
                                       "GoodAnsQSF) FROM %2 WHERE GoodAnsWA IS NOT NULL AND rowid BETWEEN ? AND ?")
                            .arg(QLatin1String(kFunction), SLIdentifier::quoted(scope.table));
    // Starts with all zeros and stays so when the range holds no rows and the aggregate returns
    // NULL.
    StatisticsTally result;
    db.ReadSQL(
        sql, {scope.selectedLessons ? 1 : 0, scope.lesson, recordTypeq(scope.topic), threshold, rows.first, rows.last},
        [&result](sqlite3_stmt* st) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_BLOB &&
                sqlite3_column_bytes(st, 0) == int(sizeof(result)))
                std::memcpy(&result, sqlite3_column_blob(st, 0), sizeof(result));
            // An aggregate without GROUP BY yields a single row, so that row is reported as the
            // end; other codes are passed on unchanged.
            return rc == SQLITE_ROW ? SQLITE_DONE : rc;
        });
    return result;
}
