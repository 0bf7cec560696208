#include "OverviewPager.h"

#include "OverviewQuery.h"
#include "storage/SLDB.h"
#include "storage/SLError.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace {

// Result columns of the rows statement, in this order.
enum Column { CId, CL1, CL2, CLesson, CTypeq, CMarker, CBaseq, CQ1, CQ2, CQ3, CBasew, CQ4, CQ5, CGood, CBad };
constexpr int kTextColumn[RecordTextCount] = {CL1, CL2, CBaseq, CQ1, CQ2, CQ3, CBasew, CQ4, CQ5};

void bindValue(sqlite3_stmt* stmt, int index, const SLValue& value)
{
    if (const auto* i = std::get_if<qint64>(&value.v))
        sqlite3_bind_int64(stmt, index, *i);
    else if (const auto* d = std::get_if<double>(&value.v))
        sqlite3_bind_double(stmt, index, *d);
    else if (const auto* b = std::get_if<QByteArray>(&value.v))
        sqlite3_bind_text(stmt, index, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(stmt, index);
}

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
        return (v > 999999999 || v < -999999999) ? fallback : int(v);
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

// Finalizes the statement however the page ends.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

TSLError engineError(sqlite3* db, int rc)
{
    return TSLError(QStringLiteral("SQLite_Exec error.\r\n") + QString::number(rc) + QStringLiteral("\r\n") +
                    QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

OverviewPager::OverviewPager(TSLDatabase& db, const SqlClause& fromWhere, const QString& good, const QString& bad,
                             bool limited, int limitN, const QString& quotedTable)
    : db_(db), select_(QStringLiteral("SELECT Id, L1, L2, Lesson, Typeq, markerq, baseq, q1, q2, q3, basew, q4, q5, ") +
                       good + QStringLiteral(", ") + bad + QLatin1Char(' ') + fromWhere.text),
      quotedTable_(quotedTable), params_(fromWhere.params), limited_(limited), limitLeft_(limited ? qint64(limitN) : -1)
{
    // A limit of 0 or below gives no rows at all, as LIMIT does.
    if (limited_ && limitLeft_ <= 0)
        atEnd_ = true;
}

OverviewPager::OverviewPager(const OverviewPager& other)
    : db_(other.db_), select_(other.select_), quotedTable_(other.quotedTable_), params_(other.params_),
      limited_(other.limited_), limitLeft_(other.limitLeft_), atEnd_(other.atEnd_), error_(other.error_),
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

void OverviewPager::fetch(OverviewTexts& texts, std::vector<OverviewRow>& rows, int wanted)
{
    const size_t before = rows.size();
    try {
        while (!atEnd_ && (wanted < 0 || rows.size() - before < size_t(wanted))) {
            qint64 count = wanted < 0 ? -1 : qint64(wanted) - qint64(rows.size() - before);
            if (limited_ && (count < 0 || count > limitLeft_))
                count = limitLeft_;
            const qint64 returned = readPage(texts, rows, count);
            if (limited_)
                limitLeft_ -= returned;
            if (count < 0 || returned < count || (limited_ && limitLeft_ <= 0))
                atEnd_ = true;
        }
    } catch (const TSLError& e) {
        atEnd_ = true;
        error_ = e.message();
        throw;
    } catch (...) {
        atEnd_ = true;
        error_ = QStringLiteral("SQLite_Exec error.");
        throw;
    }
}

qint64 OverviewPager::rowsLeftAtMost()
{
    if (atEnd_)
        return 0;
    if (lastIdKind_ == LastId::Value || quotedTable_.isEmpty())
        return -1;
    sqlite3* handle = db_.handle();
    if (!handle)
        throw TSLError(QStringLiteral("Database should be opened."));
    const QByteArray utf8 = (QStringLiteral("SELECT max(Id) FROM ") + quotedTable_).toUtf8();
    Statement s;
    int rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &s.stmt, nullptr);
    if (rc != SQLITE_OK)
        throw engineError(handle, rc);
    rc = sqlite3_step(s.stmt);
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

qint64 OverviewPager::readPage(OverviewTexts& texts, std::vector<OverviewRow>& rows, qint64 count)
{
    sqlite3* handle = db_.handle();
    if (!handle)
        throw TSLError(QStringLiteral("Database should be opened."));
    QString sql = select_;
    if (lastIdKind_ != LastId::None)
        sql += QStringLiteral(" AND Id>?");
    sql += QStringLiteral(" ORDER BY ID LIMIT ?");
    const QByteArray utf8 = sql.toUtf8();
    Statement s;
    int rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &s.stmt, nullptr);
    if (rc != SQLITE_OK)
        throw engineError(handle, rc);
    int index = 1;
    for (const SLValue& v : params_)
        bindValue(s.stmt, index++, v);
    if (lastIdKind_ == LastId::Integer)
        sqlite3_bind_int64(s.stmt, index++, lastIntId_);
    else if (lastIdKind_ == LastId::Value)
        sqlite3_bind_value(s.stmt, index++, lastId_);
    sqlite3_bind_int64(s.stmt, index, count);

    qint64 returned = 0;
    const char* text[RecordTextCount];
    int length[RecordTextCount];
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        ++returned;
        if (sqlite3_column_type(s.stmt, CId) == SQLITE_INTEGER) {
            lastIntId_ = sqlite3_column_int64(s.stmt, CId);
            lastIdKind_ = LastId::Integer;
        } else {
            sqlite3_value_free(lastId_);
            lastId_ = sqlite3_value_dup(sqlite3_column_value(s.stmt, CId));
            if (!lastId_)
                throw TSLError(QStringLiteral("SQLite_Exec error.\r\n7\r\nout of memory"));
            lastIdKind_ = LastId::Value;
        }
        // The rest of a row with an empty L1 is not listed, so not read.
        size_t total = 0;
        for (int t = 0; t < RecordTextCount; ++t) {
            const int c = kTextColumn[t];
            sqlite3_value* value = sqlite3_column_value(s.stmt, c);
            text[t] = reinterpret_cast<const char*>(sqlite3_value_text(value));
            length[t] = text[t] ? sqlite3_value_bytes(value) : 0;
            if (t == TextL1 && length[t] == 0)
                break;
            total += size_t(length[t]);
        }
        if (length[TextL1] == 0)
            continue;

        OverviewRow row;
        row.texts_ = &texts;
        row.slot_ = int(texts.slotCount++);
        row.id = intColumn(s.stmt, CId, 0);
        row.lesson = intColumn(s.stmt, CLesson, 0);
        row.typeq = intColumn(s.stmt, CTypeq, 0);
        const int marker = intColumn(s.stmt, CMarker, -1);
        row.marker = (marker == 0 || marker == 1) ? marker : -1;
        row.good = intColumn(s.stmt, CGood, 0);
        row.bad = intColumn(s.stmt, CBad, 0);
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
