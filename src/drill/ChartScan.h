#pragma once

#include "storage/TablePieces.h"

#include <QByteArray>
#include <QString>
#include <map>

class TSLDatabase;

// The inputs of the chart: the pair's table, the active user's right counter in
// the active direction, the topic choice (0 all .. 5 other) and the threshold.
struct LessonChartQuery {
    QString table;
    QString rightCounter;
    int topic = 0;
    int threshold = 5;
    bool operator==(const LessonChartQuery&) const = default;
};

// The grouped scan the chart starts from: per lesson the records that have the
// right counter, those right once and those fulfilled, summed over the parts
// of the pair read so far. Lessons are told apart and ordered as GROUP BY does
// (NULL first, then numbers by value, then texts and blobs byte by byte), so the
// pieces of a pair add up to the one scan of the whole pair.
class LessonChartScan {
public:
    // Adds the rows of `rows`. Throws TSLError, also for a counter that is not a
    // right counter: the counter becomes part of the statement.
    void read(TSLDatabase& db, const LessonChartQuery& query, const RowidRange& rows = {});
    void clear() { lessons_.clear(); }
    // One lngc4 row per lesson in lesson order: what "INSERT INTO lngc4 ...
    // SELECT ... GROUP BY Lesson" over the rows read would insert.
    void insertIntoLngc4(TSLDatabase& db) const;

private:
    struct Lesson {
        int type = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        qint64 integer = 0;
        double real = 0;
        QByteArray bytes;
    };
    struct GroupOrder {
        bool operator()(const Lesson& a, const Lesson& b) const;
    };
    struct Counts {
        qint64 records = 0;
        qint64 rightOnce = 0;
        qint64 fulfilled = 0;
    };
    std::map<Lesson, Counts, GroupOrder> lessons_;
};
