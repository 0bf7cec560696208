/*
 * Fills and frees the simulated disk by capping the page count of the connection. The limit and
 * the temporary triggers belong to that connection, so room() has to undo both while it is open.
 */
#include "FullDisk.h"

#include "storage/SLDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Uses the SQLite handle directly, because ExecSQL would open a transaction of the layer.
void run(TSLDatabase& db, const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
}

int pageCount(TSLDatabase& db)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.handle(), "PRAGMA page_count", -1, &stmt, nullptr);
    const int pages = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return pages;
}

} // namespace

FullDisk::FullDisk(TSLDatabase& db) : db_(db)
{
    run(db_, QStringLiteral("PRAGMA max_page_count=%1").arg(pageCount(db_)));
    full_ = true;
}

FullDisk::~FullDisk()
{
    room();
}

void FullDisk::growEveryUpdateOf(const QString& table, const QString& textColumn)
{
    // Numbered by the list's size, so several tables can have a trigger at once.
    const QString name = QStringLiteral("full_disk_%1").arg(triggers_.size());
    // A temporary trigger lives on this connection only; the file keeps its schema.
    run(db_, QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE ON main.%2 BEGIN UPDATE %2 SET %3 = "
                            "ifnull(%3, '') || hex(randomblob(8000)) WHERE rowid = NEW.rowid; END")
                 .arg(name, table, textColumn));
    triggers_ << name;
}

void FullDisk::room()
{
    // On a closed database there is nothing to undo: limit and triggers went with the connection.
    if (!db_.handle())
        return;
    for (const QString& t : std::as_const(triggers_))
        run(db_, QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(t));
    triggers_.clear();
    if (full_)
        run(db_, QStringLiteral("PRAGMA max_page_count=2147483646"));
    // Makes a second call, such as the destructor's after an explicit one, do nothing.
    full_ = false;
}
