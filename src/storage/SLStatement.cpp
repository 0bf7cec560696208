/*
 * Prepares, binds and runs statements for the storage layer. SLPrepare() and SLBindValue() also
 * serve TSLReader; TSLStatement keeps one prepared statement for repeated runs, bound either by
 * exec() or value by value before run(). run() opens a transaction when none is active and does
 * not commit it, which is left to the caller.
 */
#include "SLStatement.h"

#include "SLDB.h"
#include "SLError.h"

#include <sqlite3.h>

TSLError SLStatementError(sqlite3* db, int rc)
{
    return TSLError(QStringLiteral("SQLite_Exec error.\r\n") + QString::number(rc) + QStringLiteral("\r\n") +
                        QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"),
                    rc & 0xff);
}

void SLBindValue(sqlite3_stmt* stmt, int index, const SLValue& value)
{
    if (std::holds_alternative<std::nullptr_t>(value.v))
        sqlite3_bind_null(stmt, index);
    else if (auto* i = std::get_if<qint64>(&value.v))
        sqlite3_bind_int64(stmt, index, *i);
    else if (auto* d = std::get_if<double>(&value.v))
        sqlite3_bind_double(stmt, index, *d);
    else {
        const QByteArray& b = std::get<QByteArray>(value.v);
        // Bytes are bound as text, not as a blob. SQLITE_TRANSIENT makes SQLite copy them, so the
        // value may go away before the step.
        sqlite3_bind_text(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
}

sqlite3_stmt* SLPrepare(TSLDatabase& db, const QString& sql)
{
    if (!db.handle())
        throw TSLError(QStringLiteral("Database should be opened."));
    if (db.Trace)
        db.Trace(QStringLiteral("! SQLite_Prepare\t%1<%2>\tinternal\r\n%3").arg(db.name(), db.DBName, sql));
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt, nullptr);
    // Empty SQL or a lone comment prepares with SQLITE_OK but no statement, and is refused here
    // too.
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        throw SLStatementError(db.handle(), rc);
    }
    return stmt;
}

TSLStatement::TSLStatement(TSLDatabase& db, const QString& sql) : db_(db), stmt_(SLPrepare(db, sql)) {}

TSLStatement::~TSLStatement()
{
    sqlite3_finalize(stmt_);
}

void TSLStatement::exec(const SLParams& values)
{
    const int count = sqlite3_bind_parameter_count(stmt_);
    // Bindings outlive a reset, so every placeholder is set again; otherwise a short list would
    // reuse values of the previous run.
    for (int i = 1; i <= count; ++i)
        SLBindValue(stmt_, i, i <= values.size() ? values[i - 1] : SLValue());
    run();
}

void TSLStatement::bindInteger(int index, qint64 value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void TSLStatement::bindText(int index, QByteArrayView bytes)
{
    // A null view would bind SQL NULL; an empty text stays an empty text.
    sqlite3_bind_text(stmt_, index, bytes.isNull() ? "" : bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
}

void TSLStatement::run()
{
    if (!db_.InTransaction())
        db_.StartTransaction();
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const TSLError error = SLStatementError(db_.handle(), rc);
        sqlite3_reset(stmt_);
        throw error;
    }
    // The reset makes the statement ready for the next run and keeps its bindings.
    sqlite3_reset(stmt_);
}
