/*
 * Wraps the C calls of the MySQL client library in one connection object that reports failed
 * logins and statements as exceptions. ExecSQL and Query both go through run, which prepares the
 * statement, binds the values, executes it and, for a query, copies the whole result into a
 * MySQLResult. Open must succeed before either is called: the handle is null until then and again
 * after Close.
 */
#include "MySQLConnection.h"

#include "storage/Identifier.h"

#include <mysql.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The library keeps the message in the handle, so this must be called before the handle is closed.
QString clientError(MYSQL* handle)
{
    return QStringLiteral("MySQL: ") + QString::fromUtf8(mysql_error(handle));
}

// Errors of prepared statements are kept in the statement, not in the connection, hence a second
// helper.
QString statementError(MYSQL_STMT* stmt)
{
    return QStringLiteral("MySQL: ") + QString::fromUtf8(mysql_stmt_error(stmt));
}

// Lets unique_ptr close the statement on every way out of run, including the throws.
struct StmtCloser {
    void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};

} // namespace

// When two columns share a name, the leftmost one is found.
int MySQLResult::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Null and empty both come back as an empty array; callers that must tell them apart read rows
// directly. The row number has to be within range.
QByteArray MySQLResult::value(int row, const QString& name) const
{
    const int c = column(name);
    if (c < 0)
        throw TMySQLError(QStringLiteral("Field '%1' not found").arg(name));
    return rows.at(row).at(c).value_or(QByteArray());
}

TMySQLConnection::~TMySQLConnection()
{
    Close();
}

// Drops an existing connection first, so a failed login leaves the object disconnected rather than
// on the old server.
void TMySQLConnection::Open(const MySQLParams& params)
{
    Close();
    MYSQL* h = mysql_init(nullptr);
    if (!h)
        throw TMySQLError(QStringLiteral("MySQL: out of memory"));
    // In seconds; it limits how long an unreachable server can hold up the caller.
    const unsigned timeout = 5;
    mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // Stored texts are 8-bit bytes (character references or the code page); latin1
    // carries every byte through unchanged.
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "latin1");
    const QByteArray host = params.host.toUtf8();
    const QByteArray user = params.user.toUtf8();
    QByteArray password = params.password.toUtf8();
    const QByteArray database = params.database.toUtf8();
    const QByteArray socket = params.socket.toUtf8();
    // Null pointers make the client use its default host and socket and select no database.
    MYSQL* ok = mysql_real_connect(h, host.isEmpty() ? nullptr : host.constData(), user.constData(),
                                   password.constData(), database.isEmpty() ? nullptr : database.constData(),
                                   params.port, socket.isEmpty() ? nullptr : socket.constData(), 0);
    // Wipes the local copy as soon as the login attempt is over, on success and failure alike.
    password.fill('\0');
    if (!ok) {
        // The message is copied out before mysql_close frees the handle that holds it.
        const QString message = clientError(h);
        mysql_close(h);
        throw TMySQLError(message);
    }
    // Stored only now, so Active() is true for completed logins alone.
    handle_ = h;
}

// Calling it again is harmless, because the handle is reset to null; Open and the destructor rely
// on this.
void TMySQLConnection::Close()
{
    if (handle_) {
        mysql_close(handle_);
        handle_ = nullptr;
    }
}

// Table names cannot be bound as values, so they are checked here before they become part of a
// statement.
QString TMySQLConnection::quoted(const QString& table)
{
    if (!SLIdentifier::isValid(table))
        throw TMySQLError(QStringLiteral("Invalid table name"));
    return QLatin1Char('`') + table + QLatin1Char('`');
}

// An UPDATE counts rows whose contents really changed: a matching row that already holds the new
// values adds nothing.
qint64 TMySQLConnection::ExecSQL(const QString& sql, const SLParams& params)
{
    qint64 affected = 0;
    run(sql, params, false, &affected);
    return affected;
}

MySQLResult TMySQLConnection::Query(const QString& sql, const SLParams& params)
{
    return run(sql, params, true, nullptr);
}

void TMySQLConnection::StartTransaction()
{
    ExecSQL(QStringLiteral("START TRANSACTION"));
}

// Without a connection this does nothing; a commit the server refuses throws.
void TMySQLConnection::Commit()
{
    if (handle_ && mysql_commit(handle_) != 0)
        throw TMySQLError(clientError(handle_));
}

// The result is ignored and nothing is thrown, so a catch block can call this and then rethrow the
// original error.
void TMySQLConnection::Rollback()
{
    if (handle_)
        mysql_rollback(handle_);
}

MySQLResult TMySQLConnection::run(const QString& sql, const SLParams& params, bool wantRows, qint64* affected)
{
    if (!handle_)
        throw TMySQLError(QStringLiteral("MySQL: not connected"));
    std::unique_ptr<MYSQL_STMT, StmtCloser> stmt(mysql_stmt_init(handle_));
    if (!stmt)
        throw TMySQLError(clientError(handle_));
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(stmt.get(), text.constData(), text.size()) != 0)
        throw TMySQLError(statementError(stmt.get()));
    // The library reads one binding per placeholder, so a shorter list would make it read past the
    // end of the array.
    if (mysql_stmt_param_count(stmt.get()) != unsigned(params.size()))
        throw TMySQLError(QStringLiteral("MySQL: wrong number of values for the statement"));

    // The bound values must outlive execution: keep copies beside the bindings.
    std::vector<MYSQL_BIND> binds(size_t(params.size()));
    // These vectors get their full size up front: the bindings point into them, and growing them
    // would move the elements.
    std::vector<QByteArray> texts(size_t(params.size()));
    std::vector<long long> integers(size_t(params.size()));
    std::vector<double> reals(size_t(params.size()));
    std::vector<unsigned long> lengths(size_t(params.size()));
    for (size_t i = 0; i < binds.size(); ++i) {
        MYSQL_BIND& b = binds[i];
        // Fields not set below must be zero, since the library reads them too.
        std::memset(&b, 0, sizeof b);
        const auto& v = params[qsizetype(i)].v;
        if (std::holds_alternative<std::nullptr_t>(v)) {
            b.buffer_type = MYSQL_TYPE_NULL;
        } else if (const auto* n = std::get_if<qint64>(&v)) {
            integers[i] = *n;
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &integers[i];
        } else if (const auto* d = std::get_if<double>(&v)) {
            reals[i] = *d;
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &reals[i];
        } else {
            texts[i] = std::get<QByteArray>(v);
            // The explicit length lets a value contain zero bytes.
            lengths[i] = static_cast<unsigned long>(texts[i].size());
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = texts[i].data();
            b.buffer_length = lengths[i];
            b.length = &lengths[i];
        }
    }
    // Skipped without parameters, when there is no array to pass.
    if (!binds.empty() && mysql_stmt_bind_param(stmt.get(), binds.data()))
        throw TMySQLError(statementError(stmt.get()));
    if (mysql_stmt_execute(stmt.get()) != 0)
        throw TMySQLError(statementError(stmt.get()));
    if (affected)
        *affected = qint64(mysql_stmt_affected_rows(stmt.get()));

    MySQLResult result;
    if (!wantRows)
        return result;
    // A statement that yields no result set has no metadata; the result then stays empty.
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt.get());
    if (!meta)
        return result;
    const unsigned count = mysql_num_fields(meta);
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    for (unsigned c = 0; c < count; ++c)
        result.columns << QString::fromUtf8(fields[c].name);
    mysql_free_result(meta);

    // Buffered, with the longest value of each column known before fetching.
    my_bool updateMax = 1;
    // Must be set before the result is stored, as the maximum lengths are computed during storing.
    mysql_stmt_attr_set(stmt.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &updateMax);
    if (mysql_stmt_store_result(stmt.get()) != 0)
        throw TMySQLError(statementError(stmt.get()));
    // Fetched a second time because the first metadata was read before the lengths were known.
    meta = mysql_stmt_result_metadata(stmt.get());
    fields = mysql_fetch_fields(meta);
    std::vector<MYSQL_BIND> out(count);
    std::vector<std::vector<char>> buffers(count);
    std::vector<unsigned long> outLengths(count);
    std::vector<my_bool> nulls(count);
    for (unsigned c = 0; c < count; ++c) {
        // Numbers arrive as text too; 64 bytes hold any of them.
        buffers[c].resize(std::max<unsigned long>(fields[c].max_length, 64) + 1);
        MYSQL_BIND& b = out[c];
        std::memset(&b, 0, sizeof b);
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = buffers[c].data();
        // A longest value of 200 bytes gives a buffer of 201, one of 10 bytes gives 65.
        b.buffer_length = static_cast<unsigned long>(buffers[c].size());
        b.length = &outLengths[c];
        b.is_null = &nulls[c];
    }
    mysql_free_result(meta);
    if (count > 0 && mysql_stmt_bind_result(stmt.get(), out.data()))
        throw TMySQLError(statementError(stmt.get()));
    for (;;) {
        const int rc = mysql_stmt_fetch(stmt.get());
        if (rc == MYSQL_NO_DATA)
            break;
        // 1 is the library's error code; other codes besides the end of data still deliver a row.
        if (rc == 1)
            throw TMySQLError(statementError(stmt.get()));
        QList<std::optional<QByteArray>> row;
        for (unsigned c = 0; c < count; ++c) {
            // The null flag is checked first because the buffer may still hold the previous row's
            // bytes. The length is capped at the buffer size, since it reports the full length
            // even of a cut value.
            if (nulls[c])
                row << std::nullopt;
            else
                row << QByteArray(buffers[c].data(), qsizetype(std::min<size_t>(outLengths[c], buffers[c].size())));
        }
        result.rows << row;
    }
    return result;
}
