#pragma once

#include "core/Selection.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

struct OverviewRow;
struct OverviewTexts;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
class TSLDatabase;
class TSLError;

// Reads the rows query of one rebuild a page at a time. Every page is the same
// statement, continued after the last ID read ("AND Id>?"), so the pages joined
// are the rows the whole query gives. A maximum number of records counts every
// row the query returns, also those left out for an empty L1. Each page is its
// own finished statement: nothing stays open between pages, so writes, commits
// and dropping the table are never blocked by the grid.
//
// A sort by a text needs no more of the rows not read yet than that text:
// fetchKeyed lists them holding it (and L1) only, and fill reads the rest of a
// row when it is shown. Large reads are shared out among read-only connections
// of their own (up to one a core), each reading a stretch of the IDs.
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

    // Appends every row left, each holding L1 and the text `field` only, as
    // fetch(..., -1) lists them; beforeAppend is told how many first. False, with
    // nothing read, where rows held in part could not be found again by their IDs
    // (IDs that are not whole numbers): fetch reads them whole then. Throws
    // TSLError as fetch does.
    bool fetchKeyed(OverviewTexts& texts, std::vector<OverviewRow>& rows, int field,
                    const std::function<void(size_t)>& beforeAppend);

    // Reads into the rows at `places` (positions in rows, ascending, of rows that
    // fetchKeyed listed) what they do not hold yet of the text `field`, or of
    // everything when field < 0; what a row holds stays as it was read. A record
    // the query no longer gives leaves it empty. Throws TSLError; the pager then
    // reads nothing more.
    void fill(OverviewTexts& texts, std::vector<OverviewRow>& rows, const std::vector<size_t>& places, int field);

    // A cheap upper bound of the rows not read yet, from the largest ID (an
    // index lookup), so reading the rest can reserve once; -1 when the IDs do
    // not give one. Throws TSLError.
    qint64 rowsLeftAtMost();

    // The fewest IDs a read gives each connection it is shared out among.
    void setIdsPerConnection(qint64 ids) { idsPerConnection_ = std::max<qint64>(1, ids); }

private:
    // One statement of at most `count` rows (-1: no bound); the number of rows it returned.
    qint64 readPage(OverviewTexts& texts, std::vector<OverviewRow>& rows, qint64 count, quint16 held);
    // The rows one connection read, with their bytes.
    struct Stretch;
    // The rows with IDs above `after` and, unless open, up to `last`, in ID order
    // stretch after stretch; listing leaves out rows with an empty L1. Shared
    // out among side connections when there are many IDs.
    void readStretch(std::vector<Stretch>& read, quint16 held, bool listing, qint64 after, qint64 last, bool open);
    // The rows of those IDs, in no particular order.
    void readIds(OverviewTexts& texts, std::vector<OverviewRow>& rows, quint16 held, const std::vector<int>& ids);
    void remember(const TSLError& e);
    // About how many of `left` IDs after the rows listed so far will be listed too.
    static qint64 rowsExpected(const std::vector<OverviewRow>& rows, qint64 left);

    // "SELECT <the columns held> FROM ... WHERE ..."
    QString selectOf(quint16 held) const;
    // Steps through the rows of stmt into rows, as held; the number it returned.
    // Listing leaves out rows with an empty L1, and with lastId the ID of the
    // last row returned is kept there.
    static qint64 stepRows(sqlite3* handle, sqlite3_stmt* stmt, OverviewTexts& texts, std::vector<OverviewRow>& rows,
                           quint16 held, bool listing, OverviewPager* lastId);
    // Joins into row what read holds and it does not, in fresh room of texts.
    static void combine(OverviewTexts& texts, OverviewRow& row, const OverviewRow& read, quint16 reading);
    static void hold(OverviewRow& row, quint16 reading);
    void noteLastId(sqlite3_stmt* stmt);

    TSLDatabase& db_;
    QString fromWhere_;
    QString good_, bad_;
    QString quotedTable_;
    SLParams params_;
    bool limited_;
    qint64 limitLeft_;
    bool atEnd_ = false;
    QString error_;
    qint64 idsPerConnection_;
    // The ID of the last row read, exactly as stored: an integer as it always is
    // under the column's type, any other value kept as a copy.
    enum class LastId { None, Integer, Value };
    LastId lastIdKind_ = LastId::None;
    qint64 lastIntId_ = 0;
    sqlite3_value* lastId_ = nullptr;
};
