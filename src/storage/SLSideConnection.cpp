#include "SLSideConnection.h"

#include "SLDB.h"
#include "SLError.h"

#include <sqlite3.h>

QByteArray TSLSideConnection::fileFor(const TSLDatabase& db)
{
    sqlite3* handle = db.handle();
    if (!handle || sqlite3_threadsafe() == 0 || sqlite3_txn_state(handle, nullptr) == SQLITE_TXN_WRITE)
        return {};
    // Empty for an in-memory or temporary database.
    const char* file = sqlite3_db_filename(handle, "main");
    return file ? QByteArray(file) : QByteArray();
}

TSLSideConnection::TSLSideConnection(const QByteArray& file)
{
    // One thread uses the connection, so it needs no mutex of its own.
    const int rc = sqlite3_open_v2(file.constData(), &handle_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(handle_ ? sqlite3_errmsg(handle_) : "out of memory");
        sqlite3_close(handle_);
        handle_ = nullptr;
        throw TSLError(QStringLiteral("Error opening DB \r\n") + message, rc & 0xff);
    }
    // Like the database's own connection, it waits for another program's lock on the file.
    sqlite3_busy_timeout(handle_, TSLDatabase::kBusyWaitMs);
}

TSLSideConnection::~TSLSideConnection()
{
    sqlite3_close(handle_);
}
