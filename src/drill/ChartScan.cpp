/*
 * Counts a table's records per lesson through SQLite and later writes the totals as rows of lngc4.
 * Each read runs one grouped query over a rowid range and adds its result to lessons_, so reads of
 * separate ranges sum up to the whole table. GroupOrder decides both which lesson values share an
 * entry and the order in which insertIntoLngc4 writes them. Reads accumulate, so clear has to come
 * before counting for another query.
 */
#include "ChartScan.h"

#include "core/Selection.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLError.h"
#include "storage/SLStatement.h"

#include <memory>
#include <sqlite3.h>

namespace {

// NULL, numbers, texts, blobs: the order of SQLite's storage classes.
int classRank(int type)
{
    // Integers and reals share a rank so that they are compared by value; blobs take the default.
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

} // namespace

// The map merges two lessons when neither is less than the other, so this must stay a strict
// ordering.
bool LessonChartScan::GroupOrder::operator()(const Lesson& a, const Lesson& b) const
{
    const int rankA = classRank(a.type), rankB = classRank(b.type);
    if (rankA != rankB)
        return rankA < rankB;
    switch (rankA) {
    case 0:
        // No null is less than another, which puts all null lessons in one entry.
        return false;
    case 1:
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return a.integer < b.integer;
        // An integer and a real of the same value are one lesson; a long double
        // holds every 64-bit integer exactly.
        return (a.type == SQLITE_INTEGER ? static_cast<long double>(a.integer) : a.real) <
               (b.type == SQLITE_INTEGER ? static_cast<long double>(b.integer) : b.real);
    // Ranks are equal here, so a text never meets a blob. Bytes decide, which puts "10" before
    // "9".
    default:
        return a.bytes < b.bytes;
    }
}

// For counters NULL, 0, 2 and 5 with threshold 5, a lesson gains 3 records, 2 right once and 1
// fulfilled: count skips NULL, but not 0.
void LessonChartScan::read(TSLDatabase& db, const LessonChartQuery& query, const RowidRange& rows)
{
    if (!isRightCounter(query.rightCounter))
        throw TSLError(QStringLiteral("Invalid counter column: ") + query.rightCounter);
    const QString t = SLIdentifier::quoted(query.table);
    const QString& r = query.rightCounter;

    SqlClause topic{QStringLiteral(" Typeq<999 "), {}};
    const int typeq = recordTypeq(topicFromTypeqq(query.topic));
    // A negative value selects no single topic, and the wider condition above stays.
    if (typeq >= 0)
        topic = {QStringLiteral(" Typeq=? "), {typeq}};
    // The values must follow the question marks in the statement: threshold, then the topic if
    // there is one, then the rowid bounds.
    SLParams params;
    params << query.threshold;
    params += topic.params;
    params << rows.first << rows.last;

    // The three per-lesson counts of the chain come from one grouped scan instead of three.
    db.ReadSQL(QStringLiteral("Select %1.Lesson, Count(%1.%2), count(CASE WHEN %2 > 0 THEN 1 END), "
                              "count(CASE WHEN %2 >= ? THEN 1 END) from %1 where %3 AND rowid BETWEEN ? AND ? "
                              "group by Lesson")
                   .arg(t, r, topic.text),
               params, [this](sqlite3_stmt* st) {
                   int rc;
                   while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                       // Only the member that fits the type is filled. Text and blob bytes are
                       // copied because SQLite's pointer lasts only until the next step.
                       Lesson lesson;
                       lesson.type = sqlite3_column_type(st, 0);
                       if (lesson.type == SQLITE_INTEGER)
                           lesson.integer = sqlite3_column_int64(st, 0);
                       else if (lesson.type == SQLITE_FLOAT)
                           lesson.real = sqlite3_column_double(st, 0);
                       else if (lesson.type != SQLITE_NULL)
                           lesson.bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                                     sqlite3_column_bytes(st, 0));
                       // A new lesson starts with zero counts. An existing entry keeps its first
                       // key, so 3 stays an integer when a later piece brings 3.0.
                       Counts& counts = lessons_[lesson];
                       counts.records += sqlite3_column_int64(st, 1);
                       counts.rightOnce += sqlite3_column_int64(st, 2);
                       counts.fulfilled += sqlite3_column_int64(st, 3);
                   }
                   return rc;
               });
}

void LessonChartScan::insertIntoLngc4(TSLDatabase& db) const
{
    // The deleter finalizes the statement even when a failed step throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(
        SLPrepare(db, QStringLiteral("INSERT INTO lngc4 (XLesson, XCnt, Xtch, Xdone) VALUES (?, ?, ?, ?)")),
        sqlite3_finalize);
    sqlite3_stmt* st = statement.get();
    for (const auto& [lesson, counts] : lessons_) {
        // The lesson goes in as it was stored: a text stays a text, a blob a blob.
        switch (lesson.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(st, 1, lesson.integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(st, 1, lesson.real);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(st, 1, lesson.bytes.constData(), int(lesson.bytes.size()), SQLITE_TRANSIENT);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(st, 1, lesson.bytes.constData(), int(lesson.bytes.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(st, 1);
        }
        sqlite3_bind_int64(st, 2, counts.records);
        sqlite3_bind_int64(st, 3, counts.rightOnce);
        sqlite3_bind_int64(st, 4, counts.fulfilled);
        const int rc = sqlite3_step(st);
        // A finished insert reports SQLITE_DONE. Rows inserted before a failure are left for the
        // caller's transaction to roll back.
        if (rc != SQLITE_DONE)
            throw SLStatementError(db.handle(), rc);
        // Without the reset the next round could not bind new values. The old bindings survive it,
        // but all four are overwritten.
        sqlite3_reset(st);
    }
}
