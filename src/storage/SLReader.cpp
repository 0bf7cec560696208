/*
 * Steps a read statement row by row on the database's own connection. The constructor prepares and
 * binds, next() makes a row current, and the column readers look at that row, so they need a
 * next() that returned true.
 */
#include "SLReader.h"

#include "SLDB.h"
#include "SLError.h"
#include "SLStatement.h"

#include <sqlite3.h>

TSLReader::TSLReader(TSLDatabase& db, const QString& sql, const SLParams& params) : db_(db), stmt_(SLPrepare(db, sql))
{
    const int count = sqlite3_bind_parameter_count(stmt_);
    // Placeholders count from 1 and params from 0, so the second "?" takes params[1]. Missing
    // values bind a default SLValue and surplus ones are ignored.
    for (int i = 1; i <= count; ++i)
        SLBindValue(stmt_, i, i <= params.size() ? params[i - 1] : SLValue());
}

TSLReader::~TSLReader()
{
    sqlite3_finalize(stmt_);
}

bool TSLReader::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is built before the reset, while the connection still holds the message of this
    // step.
    const TSLError error = SLStatementError(db_.handle(), rc);
    sqlite3_reset(stmt_);
    throw error;
}

int TSLReader::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

int TSLReader::columnIndex(const QString& name) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (QString::fromUtf8(sqlite3_column_name(stmt_, c)).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool TSLReader::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool TSLReader::isInteger(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

qint64 TSLReader::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QByteArrayView TSLReader::bytes(int column) const
{
    // The text is asked for first, so that the length is that of the text form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(text ? text : "", sqlite3_column_bytes(stmt_, column));
}
