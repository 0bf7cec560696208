#include "OverviewPager.h"

#include "EveryPart.h"
#include "OverviewQuery.h"
#include "storage/SLDB.h"
#include "storage/SLError.h"
#include "storage/SLSideConnection.h"
#include "storage/SLStatement.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

// Result columns of the rows statement, in this order.
enum Column { CId, CL1, CL2, CLesson, CTypeq, CMarker, CBaseq, CQ1, CQ2, CQ3, CBasew, CQ4, CQ5, CGood, CBad };
constexpr int kTextColumn[RecordTextCount] = {CL1, CL2, CBaseq, CQ1, CQ2, CQ3, CBasew, CQ4, CQ5};

// Rows read by their IDs in one statement; more are read by the stretch of their IDs.
constexpr size_t kIdsAtOnce = 500;

// IDs are plain numbers of up to nine digits; past that the grid shows 0.
constexpr qint64 kLargestId = 999999999;

// Stored numbers are plain decimals; anything else (null, fractions, more than
// nine digits) gives the fallback, as the grid has always read them.
int intColumn(sqlite3_stmt* stmt, int column, int fallback)
{
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return fallback;
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(value);
        return (v > kLargestId || v < -kLargestId) ? fallback : int(v);
    }
    default:
        break;
    }
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int length = p ? sqlite3_value_bytes(value) : 0;
    int i = 0;
    bool negative = false;
    if (i < length && (p[i] == '-' || p[i] == '+'))
        negative = p[i++] == '-';
    if (i >= length || length - i > 9)
        return fallback;
    int v = 0;
    for (; i < length; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return fallback;
        v = v * 10 + (p[i] - '0');
    }
    return negative ? -v : v;
}

// Finalizes the statement however the read ends.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

TSLError engineError(sqlite3* db, int rc)
{
    return TSLError(QStringLiteral("SQLite_Exec error.\r\n") + QString::number(rc) + QStringLiteral("\r\n") +
                    QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
}

sqlite3* openHandle(TSLDatabase& db)
{
    sqlite3* handle = db.handle();
    if (!handle)
        throw TSLError(QStringLiteral("Database should be opened."));
    return handle;
}

void prepare(sqlite3* handle, const QByteArray& sql, Statement& s)
{
    const int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &s.stmt, nullptr);
    if (rc != SQLITE_OK)
        throw engineError(handle, rc);
}

// The statement's values from 1 on; the index of the next one.
int bindAll(sqlite3_stmt* stmt, const SLParams& params)
{
    int index = 1;
    for (const SLValue& v : params)
        SLBindValue(stmt, index++, v);
    return index;
}

} // namespace

struct OverviewPager::Stretch {
    // Where the rows point, so it stays where it is.
    std::unique_ptr<OverviewTexts> texts = std::make_unique<OverviewTexts>();
    std::vector<OverviewRow> rows;
};

OverviewPager::OverviewPager(TSLDatabase& db, const SqlClause& fromWhere, const QString& good, const QString& bad,
                             bool limited, int limitN, const QString& quotedTable)
    : db_(db), fromWhere_(fromWhere.text), good_(good), bad_(bad), quotedTable_(quotedTable), params_(fromWhere.params),
      limited_(limited), limitLeft_(limited ? qint64(limitN) : -1), idsPerConnection_(OverviewQuery::kIdsPerConnection)
{
    // A limit of 0 or below gives no rows at all, as LIMIT does.
    if (limited_ && limitLeft_ <= 0)
        atEnd_ = true;
}

OverviewPager::OverviewPager(const OverviewPager& other)
    : db_(other.db_), fromWhere_(other.fromWhere_), good_(other.good_), bad_(other.bad_),
      quotedTable_(other.quotedTable_), params_(other.params_), limited_(other.limited_), limitLeft_(other.limitLeft_),
      atEnd_(other.atEnd_), error_(other.error_), idsPerConnection_(other.idsPerConnection_),
      lastIdKind_(other.lastIdKind_), lastIntId_(other.lastIntId_)
{
    if (lastIdKind_ == LastId::Value) {
        lastId_ = sqlite3_value_dup(other.lastId_);
        // Without its last ID the copy cannot go on where the original stands.
        if (!lastId_) {
            atEnd_ = true;
            error_ = QStringLiteral("SQLite_Exec error.\r\n7\r\nout of memory");
        }
    }
}

OverviewPager::~OverviewPager()
{
    sqlite3_value_free(lastId_);
}

QString OverviewPager::selectOf(quint16 held) const
{
    // The columns after Id in Column order, each a text field or (-1) a number.
    const struct {
        int field;
        QString name;
    } columns[] = {{TextL1, QStringLiteral("L1")},
                   {TextL2, QStringLiteral("L2")},
                   {-1, QStringLiteral("Lesson")},
                   {-1, QStringLiteral("Typeq")},
                   {-1, QStringLiteral("markerq")},
                   {TextBaseq, QStringLiteral("baseq")},
                   {TextQ1, QStringLiteral("q1")},
                   {TextQ2, QStringLiteral("q2")},
                   {TextQ3, QStringLiteral("q3")},
                   {TextBasew, QStringLiteral("basew")},
                   {TextQ4, QStringLiteral("q4")},
                   {TextQ5, QStringLiteral("q5")},
                   {-1, good_},
                   {-1, bad_}};
    QString sql = QStringLiteral("SELECT Id");
    for (const auto& c : columns) {
        const unsigned bit = c.field < 0 ? OverviewRow::kNumbersHeld : 1u << c.field;
        // What is not held reads as NULL, so every read has its columns in the same places.
        sql += QStringLiteral(", ") + ((held & bit) ? c.name : QStringLiteral("NULL"));
    }
    return sql + QLatin1Char(' ') + fromWhere_;
}

void OverviewPager::remember(const TSLError& e)
{
    atEnd_ = true;
    error_ = e.message();
}

void OverviewPager::fetch(OverviewTexts& texts, std::vector<OverviewRow>& rows, int wanted)
{
    const size_t before = rows.size();
    try {
        while (!atEnd_ && (wanted < 0 || rows.size() - before < size_t(wanted))) {
            qint64 count = wanted < 0 ? -1 : qint64(wanted) - qint64(rows.size() - before);
            if (limited_ && (count < 0 || count > limitLeft_))
                count = limitLeft_;
            const qint64 returned = readPage(texts, rows, count, OverviewRow::kAllHeld);
            if (limited_)
                limitLeft_ -= returned;
            if (count < 0 || returned < count || (limited_ && limitLeft_ <= 0))
                atEnd_ = true;
        }
    } catch (const TSLError& e) {
        remember(e);
        throw;
    } catch (...) {
        atEnd_ = true;
        error_ = QStringLiteral("SQLite_Exec error.");
        throw;
    }
}

bool OverviewPager::fetchKeyed(OverviewTexts& texts, std::vector<OverviewRow>& rows, int field,
                               const std::function<void(size_t)>& beforeAppend)
{
    if (atEnd_)
        return true;
    // A maximum number of records counts rows in ID order, so one statement reads
    // them; and a row whose ID is no whole number could not be found again.
    if (limited_ || lastIdKind_ != LastId::Integer)
        return false;
    const quint16 held = quint16((1u << TextL1) | (1u << field));
    std::vector<Stretch> read;
    // The rows' new room is made while the stretches are read, when that is
    // shared out: memory touched the first time costs about what reading the
    // rows does.
    std::vector<OverviewRow> room;
    try {
        const qint64 left = std::max<qint64>(rowsLeftAtMost(), 0);
        std::jthread making;
        const qint64 expected = rowsExpected(rows, left);
        if (expected / idsPerConnection_ > 1)
            making = std::jthread([&room, size = rows.size() + size_t(expected)] {
                try {
                    room.resize(size);
                } catch (const std::bad_alloc&) {
                    // The room is made afterwards, where a failure reaches the caller.
                }
            });
        readStretch(read, held, true, lastIntId_, lastIntId_ + left, true);
    } catch (const TSLError& e) {
        remember(e);
        throw;
    }
    const size_t firstRow = rows.size();
    std::vector<size_t> startOf(read.size() + 1, firstRow);
    // The ID each stretch follows on.
    std::vector<qint64> previousId(read.size(), lastIntId_);
    for (size_t s = 0; s < read.size(); ++s) {
        startOf[s + 1] = startOf[s] + read[s].rows.size();
        if (s + 1 < read.size())
            previousId[s + 1] = read[s].rows.empty() ? previousId[s] : read[s].rows.back().id;
    }
    room.resize(startOf.back());
    std::copy(rows.begin(), rows.end(), room.begin());
    // Each stretch to its place, on as many threads as read them. Rows held in
    // part are found again by their IDs: each one a whole number the grid shows
    // (others show as 0), in ascending order.
    const size_t firstSlot = texts.slotCount;
    std::vector<char> ascending(read.size(), 1);
    onEveryPart(read.size(), [&](size_t s) {
        const std::vector<OverviewRow>& got = read[s].rows;
        for (size_t i = 0; i < got.size(); ++i) {
            OverviewRow& row = room[startOf[s] + i];
            row = got[i];
            row.texts_ = &texts;
            row.slot_ = int(firstSlot + startOf[s] + i - firstRow);
            if (row.id <= (i > 0 ? got[i - 1].id : previousId[s]))
                ascending[s] = 0;
        }
    });
    if (std::find(ascending.begin(), ascending.end(), 0) != ascending.end())
        return false;
    beforeAppend(room.size() - firstRow);
    rows.swap(room);
    texts.slotCount += rows.size() - firstRow;
    for (Stretch& s : read)
        texts.adopt(*s.texts);
    if (rows.size() > firstRow)
        lastIntId_ = rows.back().id;
    atEnd_ = true;
    return true;
}

qint64 OverviewPager::rowsExpected(const std::vector<OverviewRow>& rows, qint64 left)
{
    // As dense among the IDs left as among those read; IDs are unique, so never
    // more rows than IDs.
    if (rows.size() < 2 || rows.back().id <= rows.front().id)
        return left;
    const double density = double(rows.size()) / double(qint64(rows.back().id) - rows.front().id + 1);
    return std::min(left, qint64(double(left) * density * 1.05) + 64);
}

void OverviewPager::fill(OverviewTexts& texts, std::vector<OverviewRow>& rows, const std::vector<size_t>& places,
                         int field)
{
    const quint16 reading = field < 0 ? OverviewRow::kAllHeld : quint16(1u << field);
    auto holdAll = [&] {
        for (size_t p : places)
            hold(rows[p], reading);
    };
    // After a failure the pager reads nothing more, and the failure was told then.
    if (places.empty() || failed()) {
        holdAll();
        return;
    }
    std::vector<Stretch> read;
    try {
        if (places.size() <= kIdsAtOnce) {
            std::vector<int> ids;
            ids.reserve(places.size());
            for (size_t p : places)
                ids.push_back(rows[p].id);
            read.emplace_back();
            readIds(*read.back().texts, read.back().rows, reading, ids);
            std::sort(read.back().rows.begin(), read.back().rows.end(),
                      [](const OverviewRow& a, const OverviewRow& b) { return a.id < b.id; });
        } else {
            readStretch(read, reading, false, qint64(rows[places.front()].id) - 1, rows[places.back()].id, false);
        }
    } catch (const TSLError& e) {
        remember(e);
        holdAll();
        throw;
    }
    // Both in ascending ID order.
    std::vector<const OverviewRow*> got;
    for (const Stretch& s : read)
        for (const OverviewRow& row : s.rows)
            got.push_back(&row);
    size_t g = 0;
    for (size_t p : places) {
        OverviewRow& row = rows[p];
        while (g < got.size() && got[g]->id < row.id)
            ++g;
        if (g < got.size() && got[g]->id == row.id)
            combine(texts, row, *got[g], reading);
        else
            hold(row, reading);
    }
}

void OverviewPager::readStretch(std::vector<Stretch>& read, quint16 held, bool listing, qint64 after, qint64 last,
                                bool open)
{
    auto statement = [&](bool bounded) {
        return (selectOf(held) + QStringLiteral(" AND Id>?") + (bounded ? QStringLiteral(" AND Id<=?") : QString()) +
                QStringLiteral(" ORDER BY ID"))
            .toUtf8();
    };
    const qint64 span = last - after;
    const qint64 connections = std::min<qint64>(span / idsPerConnection_, qint64(partsForCores()));
    const QByteArray file = connections > 1 ? TSLSideConnection::fileFor(db_) : QByteArray();
    const size_t parts = file.isEmpty() ? 1 : size_t(connections);
    if (parts > 1) {
        read.clear();
        read.resize(parts);
        const QByteArray bounded = statement(true), unbounded = statement(false);
        std::vector<char> failedPart(parts, 0);
        sqlite3* own = openHandle(db_);
        std::mutex opening;
        onEveryPart(parts, [&](size_t part) {
            Stretch& s = read[part];
            const qint64 from = after + span * qint64(part) / qint64(parts);
            const qint64 to = after + span * qint64(part + 1) / qint64(parts);
            const bool toTheEnd = open && part + 1 == parts;
            const QByteArray& sql = toTheEnd ? unbounded : bounded;
            try {
                std::optional<TSLSideConnection> side;
                Statement st;
                if (part == 0) {
                    // The calling thread reads on the database's own connection.
                    prepare(own, sql, st);
                } else {
                    // Opening reads the whole schema, which allocates a lot, and the
                    // engine counts every allocation under one lock: one opening at a
                    // time is quicker than all at once.
                    const std::lock_guard<std::mutex> oneAtATime(opening);
                    side.emplace(file);
                    prepare(side->handle(), sql, st);
                }
                const int index = bindAll(st.stmt, params_);
                sqlite3_bind_int64(st.stmt, index, from);
                if (!toTheEnd)
                    sqlite3_bind_int64(st.stmt, index + 1, to);
                s.rows.reserve(size_t(std::min<qint64>(to - from, qint64(1) << 20)) + 1);
                stepRows(part == 0 ? own : side->handle(), st.stmt, *s.texts, s.rows, held, listing, nullptr);
            } catch (...) {
                failedPart[part] = 1;
            }
        });
        if (std::find(failedPart.begin(), failedPart.end(), 1) == failedPart.end())
            return;
        // A side connection could not read (the file busy or gone, the table not
        // there for it): the database's own connection reads it all instead, and
        // what fails there is the failure.
    }
    read.clear();
    read.resize(1);
    sqlite3* handle = openHandle(db_);
    Statement st;
    prepare(handle, statement(!open), st);
    const int index = bindAll(st.stmt, params_);
    sqlite3_bind_int64(st.stmt, index, after);
    if (!open)
        sqlite3_bind_int64(st.stmt, index + 1, last);
    stepRows(handle, st.stmt, *read[0].texts, read[0].rows, held, listing, nullptr);
}

void OverviewPager::readIds(OverviewTexts& texts, std::vector<OverviewRow>& rows, quint16 held,
                            const std::vector<int>& ids)
{
    QString sql = selectOf(held) + QStringLiteral(" AND Id IN (");
    for (size_t i = 0; i < ids.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    sql += QLatin1Char(')');
    sqlite3* handle = openHandle(db_);
    Statement st;
    prepare(handle, sql.toUtf8(), st);
    int index = bindAll(st.stmt, params_);
    for (int id : ids)
        sqlite3_bind_int64(st.stmt, index++, id);
    stepRows(handle, st.stmt, texts, rows, held, false, nullptr);
}

qint64 OverviewPager::rowsLeftAtMost()
{
    if (atEnd_)
        return 0;
    if (lastIdKind_ == LastId::Value || quotedTable_.isEmpty())
        return -1;
    sqlite3* handle = openHandle(db_);
    Statement s;
    prepare(handle, (QStringLiteral("SELECT max(Id) FROM ") + quotedTable_).toUtf8(), s);
    const int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw engineError(handle, rc);
    if (rc != SQLITE_ROW || sqlite3_column_type(s.stmt, 0) != SQLITE_INTEGER)
        return -1;
    // The key keeps IDs unique, so integer IDs above the last one read are at most this many.
    const qint64 maxId = sqlite3_column_int64(s.stmt, 0);
    qint64 left = lastIdKind_ == LastId::Integer ? maxId - lastIntId_ : (maxId > 0 ? maxId : -1);
    if (left < 0)
        return lastIdKind_ == LastId::Integer ? 0 : -1;
    if (limited_)
        left = std::min(left, limitLeft_);
    return left;
}

void OverviewPager::noteLastId(sqlite3_stmt* stmt)
{
    if (sqlite3_column_type(stmt, CId) == SQLITE_INTEGER) {
        lastIntId_ = sqlite3_column_int64(stmt, CId);
        lastIdKind_ = LastId::Integer;
        return;
    }
    sqlite3_value_free(lastId_);
    lastId_ = sqlite3_value_dup(sqlite3_column_value(stmt, CId));
    if (!lastId_)
        throw TSLError(QStringLiteral("SQLite_Exec error.\r\n7\r\nout of memory"));
    lastIdKind_ = LastId::Value;
}

qint64 OverviewPager::readPage(OverviewTexts& texts, std::vector<OverviewRow>& rows, qint64 count, quint16 held)
{
    sqlite3* handle = openHandle(db_);
    QString sql = selectOf(held);
    if (lastIdKind_ != LastId::None)
        sql += QStringLiteral(" AND Id>?");
    sql += QStringLiteral(" ORDER BY ID LIMIT ?");
    Statement s;
    prepare(handle, sql.toUtf8(), s);
    int index = bindAll(s.stmt, params_);
    if (lastIdKind_ == LastId::Integer)
        sqlite3_bind_int64(s.stmt, index++, lastIntId_);
    else if (lastIdKind_ == LastId::Value)
        sqlite3_bind_value(s.stmt, index++, lastId_);
    sqlite3_bind_int64(s.stmt, index, count);
    return stepRows(handle, s.stmt, texts, rows, held, true, this);
}

qint64 OverviewPager::stepRows(sqlite3* handle, sqlite3_stmt* stmt, OverviewTexts& texts,
                               std::vector<OverviewRow>& rows, quint16 held, bool listing, OverviewPager* lastId)
{
    qint64 returned = 0;
    const char* text[RecordTextCount];
    int length[RecordTextCount];
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++returned;
        if (lastId)
            lastId->noteLastId(stmt);
        // The rest of a row with an empty L1 is not listed, so not read.
        size_t total = 0;
        bool listed = true;
        for (int t = 0; t < RecordTextCount && listed; ++t) {
            text[t] = nullptr;
            length[t] = 0;
            if (!(held & (1u << t)))
                continue;
            sqlite3_value* value = sqlite3_column_value(stmt, kTextColumn[t]);
            text[t] = reinterpret_cast<const char*>(sqlite3_value_text(value));
            length[t] = text[t] ? sqlite3_value_bytes(value) : 0;
            listed = !listing || t != TextL1 || length[t] > 0;
            total += size_t(length[t]);
        }
        if (!listed)
            continue;

        OverviewRow row;
        row.texts_ = &texts;
        row.slot_ = int(texts.slotCount++);
        row.heldMask_ = held;
        row.id = intColumn(stmt, CId, 0);
        if (held & OverviewRow::kNumbersHeld) {
            row.lesson = intColumn(stmt, CLesson, 0);
            row.typeq = intColumn(stmt, CTypeq, 0);
            const int marker = intColumn(stmt, CMarker, -1);
            row.marker = (marker == 0 || marker == 1) ? marker : -1;
            row.good = intColumn(stmt, CGood, 0);
            row.bad = intColumn(stmt, CBad, 0);
        }
        char* out = texts.allocate(total);
        row.begin_ = out;
        quint32 end = 0;
        for (int t = 0; t < RecordTextCount; ++t) {
            if (length[t] > 0) {
                std::memcpy(out + end, text[t], size_t(length[t]));
                end += quint32(length[t]);
            }
            row.ends_[size_t(t)] = end;
        }
        rows.push_back(row);
    }
    if (rc != SQLITE_DONE)
        throw engineError(handle, rc);
    return returned;
}

void OverviewPager::hold(OverviewRow& row, quint16 reading)
{
    const quint16 before = row.heldMask_;
    row.heldMask_ |= reading;
    // A text asked for while its field was not held came from nothing: it is decoded anew.
    row.decodedMask_ &= quint16(before | row.replacedMask_);
}

void OverviewPager::combine(OverviewTexts& texts, OverviewRow& row, const OverviewRow& read, quint16 reading)
{
    const quint16 taken = reading & ~row.heldMask_;
    auto from = [&](int t) -> const OverviewRow& { return taken & (1u << t) ? read : row; };
    size_t total = 0;
    for (int t = 0; t < RecordTextCount; ++t)
        total += size_t(from(t).storedBytes(t).size());
    char* out = texts.allocate(total);
    std::array<quint32, RecordTextCount> ends{};
    quint32 end = 0;
    for (int t = 0; t < RecordTextCount; ++t) {
        const QByteArrayView bytes = from(t).storedBytes(t);
        if (!bytes.isEmpty()) {
            std::memcpy(out + end, bytes.data(), size_t(bytes.size()));
            end += quint32(bytes.size());
        }
        ends[size_t(t)] = end;
    }
    row.begin_ = out;
    row.ends_ = ends;
    if (taken & OverviewRow::kNumbersHeld) {
        row.lesson = read.lesson;
        row.typeq = read.typeq;
        row.marker = read.marker;
        row.good = read.good;
        row.bad = read.bad;
    }
    hold(row, reading);
}
