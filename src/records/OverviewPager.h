#pragma once

#include "core/Selection.h"

#include <QString>
#include <vector>

struct OverviewRow;
struct OverviewTexts;
struct sqlite3_value;
class TSLDatabase;

// Reads the rows query of one rebuild a page at a time. Every page is the same
// statement, continued after the last ID read ("AND Id>?"), so the pages joined
// are the rows the whole query gives. A maximum number of records counts every
// row the query returns, also those left out for an empty L1. Each page is its
// own finished statement: nothing stays open between pages, so writes, commits
// and dropping the table are never blocked by the grid.
class OverviewPager {
public:
    // fromWhere is "FROM <table> WHERE ..." with the scope and filter conditions;
    // good and bad are the counter columns shown; quotedTable is <table> as it
    // stands there.
    OverviewPager(TSLDatabase& db, const SqlClause& fromWhere, const QString& good, const QString& bad, bool limited,
                  int limitN, const QString& quotedTable);
    ~OverviewPager();
    // A copy reads on from where the original stands, leaving it where it is.
    OverviewPager(const OverviewPager& other);
    OverviewPager& operator=(const OverviewPager&) = delete;

    bool atEnd() const { return atEnd_; }
    // A read failed: the rows read are not the whole selection. error() is its message.
    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Appends to `rows` until at least `wanted` listed rows were added or the
    // query has no more (wanted < 0: all that are left). Throws TSLError on a
    // database error; the pager then reads nothing more.
    void fetch(OverviewTexts& texts, std::vector<OverviewRow>& rows, int wanted);

    // A cheap upper bound of the rows not read yet, from the largest ID (an
    // index lookup), so reading the rest can reserve once; -1 when the IDs do
    // not give one. Throws TSLError.
    qint64 rowsLeftAtMost();

private:
    // One statement of at most `count` rows (-1: no bound); the number of rows it returned.
    qint64 readPage(OverviewTexts& texts, std::vector<OverviewRow>& rows, qint64 count);

    TSLDatabase& db_;
    QString select_; // "SELECT <columns> FROM ... WHERE ..."
    QString quotedTable_;
    SLParams params_;
    bool limited_;
    qint64 limitLeft_;
    bool atEnd_ = false;
    QString error_;
    // The ID of the last row read, exactly as stored: an integer as it always is
    // under the column's type, any other value kept as a copy.
    enum class LastId { None, Integer, Value };
    LastId lastIdKind_ = LastId::None;
    qint64 lastIntId_ = 0;
    sqlite3_value* lastId_ = nullptr;
};
