#include "SLStatement.h"

#include "SLDB.h"
#include "SLError.h"

#include <sqlite3.h>

namespace {

TSLError statementError(sqlite3* db, int rc)
{
    return TSLError(QStringLiteral("SQLite_Exec error.\r\n") + QString::number(rc) + QStringLiteral("\r\n") +
                        QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"),
                    rc & 0xff);
}

} // namespace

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
        sqlite3_bind_text(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
}

TSLStatement::TSLStatement(TSLDatabase& db, const QString& sql) : db_(db)
{
    if (!db_.handle())
        throw TSLError(QStringLiteral("Database should be opened."));
    if (db_.Trace)
        db_.Trace(QStringLiteral("! SQLite_Prepare\t%1<%2>\tinternal\r\n%3").arg(db_.name(), db_.DBName, sql));
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_.handle(), text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK || !stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw statementError(db_.handle(), rc);
    }
}

TSLStatement::~TSLStatement()
{
    sqlite3_finalize(stmt_);
}

void TSLStatement::exec(const SLParams& values)
{
    if (!db_.InTransaction())
        db_.StartTransaction();
    const int count = sqlite3_bind_parameter_count(stmt_);
    for (int i = 1; i <= count; ++i)
        SLBindValue(stmt_, i, i <= values.size() ? values[i - 1] : SLValue());
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const TSLError error = statementError(db_.handle(), rc);
        sqlite3_reset(stmt_);
        throw error;
    }
    sqlite3_reset(stmt_);
}
