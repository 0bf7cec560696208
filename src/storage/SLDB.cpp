#include "SLDB.h"

#include "SLDataSet.h"
#include "SLEngine.h"
#include "SLError.h"
#include "SLStatement.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {

// SQLite writes its rollback journal beside the database: a file in a folder the
// learner may not write can be read but never changed. Such a file is opened for
// reading, so the program treats it as the read-only database it is instead of
// failing at the first write.
bool journalFolderWritable(const QString& file)
{
    if (file.isEmpty() || file == QLatin1String(":memory:") || file.startsWith(QLatin1String("file:")))
        return true;
    const QFileInfo info(file);
    return QFileInfo(info.absolutePath()).isWritable();
}

QString engineMessage(sqlite3* db)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace

TSLDatabase::TSLDatabase(TSLEngine* engine, QString name)
    : engine_(engine ? engine : &TSLEngine::instance()), name_(std::move(name))
{
}

TSLDatabase::~TSLDatabase()
{
    try {
        Close();
    } catch (const TSLError&) {
        // A failing rollback at destruction has nobody left to tell.
    }
    for (TSLDataSet* ds : dataSets_)
        ds->db_ = nullptr;
}

void TSLDatabase::Open()
{
    if (handle_)
        return;
    if (!engine_ || !engine_->connected())
        throw TSLError(QStringLiteral("Not connected"));

    sqlite3* db = nullptr;
    const QByteArray file = DBName.toUtf8();
    // Every call comes from the one user-interface thread, so the connection
    // needs no mutex of its own around each call.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (OpenReadOnly || (QFileInfo::exists(DBName) && !journalFolderWritable(DBName)))
        flags |= SQLITE_OPEN_READONLY;
    else
        flags |= SQLITE_OPEN_READWRITE | (CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = engineMessage(db);
        sqlite3_close(db);
        throw TSLError(QStringLiteral("Error opening DB \r\n") + message, rc & 0xff);
    }
    // Another reader of the file (a backup tool, the sqlite3 shell, a reading
    // connection of our own) holds it for a moment now and then: a write waits
    // for it to finish instead of failing with "database is locked".
    sqlite3_busy_timeout(db, kBusyWaitMs);
    // Reading the schema version touches the file: a file that is no database
    // fails here rather than at the first query of the caller.
    char* err = nullptr;
    // A page cache that holds a whole pair table: the statistics, the chart and
    // the overview scan the same table several times in a row.
    rc = sqlite3_exec(db, "PRAGMA schema_version; PRAGMA cache_size=-65536;", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : engineMessage(db);
        sqlite3_free(err);
        sqlite3_close(db);
        throw TSLError(QStringLiteral("Unable to initDB \r\n") + QString::number(rc) + QStringLiteral("\r\n") + message,
                       rc & 0xff);
    }
    handle_ = db;
    readCatalogue();
    if (AutoTransaction) {
        try {
            StartTransaction();
        } catch (...) {
            sqlite3_close(handle_);
            handle_ = nullptr;
            throw;
        }
    }
}

void TSLDatabase::Close()
{
    if (!handle_)
        return;
    CloseDataSets();
    if (InTransaction()) {
        if (CommitOnClose)
            Commit();
        else
            Rollback();
    }
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    aggregates_.clear();
    catalogue_.clear();
    databaseList_.clear();
}

void TSLDatabase::CloseDataSets()
{
    for (TSLDataSet* ds : dataSets_)
        ds->Close();
}

void TSLDatabase::simpleExec(const char* sql, const char* errorPrefix)
{
    if (Trace)
        Trace(QStringLiteral("! SQLite_Exec\t%1<%2>\tinternal\r\n%3").arg(name_, DBName, QString::fromLatin1(sql)));
    char* err = nullptr;
    const int rc = sqlite3_exec(handle_, sql, nullptr, nullptr, &err);
    if (Trace)
        Trace(QStringLiteral("  res:\t%1").arg(rc));
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : engineMessage(handle_);
        sqlite3_free(err);
        throw TSLError(QString::fromLatin1(errorPrefix) + QString::number(rc) + QStringLiteral("\r\n") + message,
                       rc & 0xff);
    }
}

bool TSLDatabase::InTransaction() const
{
    return handle_ && !sqlite3_get_autocommit(handle_);
}

bool TSLDatabase::ReadOnly() const
{
    return handle_ && sqlite3_db_readonly(handle_, "main") == 1;
}

void TSLDatabase::StartTransaction()
{
    if (!handle_)
        throw TSLError(QStringLiteral("Database should be opened."));
    if (InTransaction())
        return;
    simpleExec("begin transaction", "Unable to start transaction. \r\n");
}

void TSLDatabase::Commit()
{
    if (!InTransaction())
        return;
    simpleExec("commit", "Unable to commit transaction. \r\n");
}

void TSLDatabase::Rollback()
{
    if (!InTransaction())
        return;
    simpleExec("rollback", "Unable to rollback transaction. \r\n");
}

bool TSLDatabase::GetTableColumns(const QString& table, QStringList& columns) const
{
    for (const TSLTableInfo& info : catalogue_) {
        if (info.name.compare(table, Qt::CaseInsensitive) == 0) {
            columns = info.columns;
            return true;
        }
    }
    return false;
}

void TSLDatabase::readCatalogue()
{
    // One pass at open time; a failing query leaves the catalogue empty, as the
    // callers only ask whether a table exists.
    databaseList_.clear();
    catalogue_.clear();
    auto rows = [this](const QByteArray& sql) {
        QList<QStringList> result;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle_, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw TSLError(QStringLiteral("error"));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            result << row;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw TSLError(QStringLiteral("error"));
        return result;
    };
    auto quoted = [](const QString& name) {
        QString q = name;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QStringLiteral("\"%1\"").arg(q).toUtf8();
    };
    try {
        databaseList_ = rows("PRAGMA database_list");
        const auto tables = rows("SELECT name FROM sqlite_master WHERE type='table' OR type='view'");
        for (const QStringList& t : tables) {
            TSLTableInfo info;
            info.name = t.value(0);
            for (const QStringList& col : rows("PRAGMA table_info (" + quoted(info.name) + ")"))
                info.columns << col.value(1);
            for (const QStringList& idx : rows("PRAGMA index_list (" + quoted(info.name) + ")"))
                info.indexes << idx.value(1);
            catalogue_ << info;
        }
    } catch (const TSLError&) {
        catalogue_.clear();
    }
}

void TSLDatabase::attach(TSLDataSet* ds)
{
    if (!dataSets_.contains(ds))
        dataSets_ << ds;
}

void TSLDatabase::detach(TSLDataSet* ds)
{
    dataSets_.removeAll(ds);
}

void TSLDatabase::ExecSQL(const QString& sql, const SLParams& params, bool write)
{
    execute(sql, params, write, QStringLiteral("internal"), {});
}

void TSLDatabase::ReadSQL(const QString& sql, const SLParams& params, const std::function<int(sqlite3_stmt*)>& onRows)
{
    execute(sql, params, false, QStringLiteral("internal"), onRows);
}

void TSLDatabase::EnsureAggregate(const char* name, int arguments, AggregateStep step, AggregateFinal final)
{
    if (!handle_)
        throw TSLError(QStringLiteral("Database should be opened."));
    const QByteArray key = QByteArray(name) + '/' + QByteArray::number(arguments);
    if (aggregates_.contains(key))
        return;
    const int rc = sqlite3_create_function_v2(handle_, name, arguments, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                              nullptr, step, final, nullptr);
    if (rc != SQLITE_OK)
        throw TSLError(QStringLiteral("SQLite_Exec error.\r\n") + QString::number(rc) + QStringLiteral("\r\n") +
                           engineMessage(handle_),
                       rc & 0xff);
    aggregates_.insert(key);
}

void TSLDatabase::setBeforeFirstWriteOfDay(std::function<void(const QDate&)> hook, std::function<QDate()> today)
{
    beforeFirstWriteOfDay_ = std::move(hook);
    today_ = std::move(today);
}

void TSLDatabase::execute(const QString& sql, const SLParams& params, bool write, const QString& caller,
                          const std::function<int(sqlite3_stmt*)>& onStatementRows)
{
    if (!handle_)
        throw TSLError(QStringLiteral("Database should be opened."));
    // A database that cannot be written cannot change, so it needs no backup.
    if (write && beforeFirstWriteOfDay_ && !ReadOnly()) {
        // One date comparison per write; the hook itself runs once a day.
        const QDate today = today_ ? today_() : QDate::currentDate();
        if (today != lastWriteDay_) {
            lastWriteDay_ = today;
            beforeFirstWriteOfDay_(today);
        }
    }
    if (write && !InTransaction())
        StartTransaction();
    if (Trace)
        Trace(QStringLiteral("! SQLite_Exec\t%1<%2>\t%3\r\n%4").arg(name_, DBName, caller, sql));

    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* end = text.constData() + text.size();
    int nextParam = 0;
    int rc = SQLITE_OK;
    while (tail < end) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(handle_, tail, int(end - tail), &stmt, &tail);
        if (rc != SQLITE_OK)
            break;
        if (!stmt)
            continue; // blank or comment only
        const int count = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= count; ++i)
            SLBindValue(stmt, i, nextParam < params.size() ? params[nextParam++] : SLValue());
        if (onStatementRows) {
            rc = onStatementRows(stmt);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        } else {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        const int finalRc = sqlite3_finalize(stmt);
        if (rc == SQLITE_OK && finalRc != SQLITE_OK)
            rc = finalRc;
        if (rc != SQLITE_OK)
            break;
    }
    if (Trace)
        Trace(QStringLiteral("  res:\t%1").arg(rc));
    if (rc != SQLITE_OK)
        throw TSLError(QStringLiteral("SQLite_Exec error.\r\n") + QString::number(rc) + QStringLiteral("\r\n") +
                           engineMessage(handle_),
                       rc & 0xff);
}
