/*
 * Copies whole SQLite databases page by page between two connections opened just for the copy. A
 * backup goes to a ".part" file, which is closed and then renamed over the target; a restore
 * writes straight into an existing database. Both run through copyPages, and failures there or in
 * opening and closing reach the caller as TSLError with the SQLite code and message.
 */
#include "SLBackup.h"

#include "SLError.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

const char kBackupFailed[] = "Unable to back up database.\r\n";

[[noreturn]] void fail(int rc, sqlite3* db)
{
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    throw TSLError(QLatin1String(kBackupFailed) + QString::number(rc) + QStringLiteral("\r\n") + message);
}

// One connection for the length of a copy.
class Connection {
public:
    Connection(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, db_);
        sqlite3_extended_result_codes(db_, 1);
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }
    // Closes now, so that the file is complete on disk before it is renamed.
    void close()
    {
        // Unlike the sqlite3_close_v2 of the destructor, this call refuses while something still
        // uses the connection, so an unfinished close is reported. db_ is then still set and the
        // destructor closes it.
        const int rc = sqlite3_close(db_);
        if (rc != SQLITE_OK)
            fail(rc, db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

void copyPages(sqlite3* target, sqlite3* source, const SLBackupSteps& steps)
{
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        fail(sqlite3_errcode(target), target);
    int rc;
    // SQLITE_OK means pages are left and SQLITE_DONE ends the copy; any other code ends the loop
    // as an error. With pages at -1 a successful copy takes one step, and betweenSteps is not
    // called.
    while ((rc = sqlite3_backup_step(backup, steps.pages)) == SQLITE_OK) {
        if (steps.betweenSteps)
            steps.betweenSteps();
    }
    // A busy or locked source is a failure too: the one thread that could release
    // the lock is waiting here.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(rc, rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? source : target);
    if (finished != SQLITE_OK)
        fail(finished, target);
}

void removeLeftovers(const QString& part)
{
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
}

} // namespace

void SLBackupToFile(const QString& source, const QString& target, const SLBackupSteps& steps)
{
    const QString part = target + QStringLiteral(".part");
    // A part file left by an interrupted run would otherwise be opened as an existing database.
    removeLeftovers(part);
    try {
        Connection from(source, SQLITE_OPEN_READONLY);
        Connection to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        copyPages(to.get(), from.get(), steps);
        to.close();
        // rename() replaces an existing target in one step; QFile::rename would not.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
            // Saved first, since building the message may change errno.
            const int error = errno;
            throw TSLError(QLatin1String(kBackupFailed) + QString::fromLocal8Bit(std::strerror(error)));
        }
    } catch (...) {
        // Both connections went out of scope before this handler runs, so the part file is no
        // longer held open by them.
        removeLeftovers(part);
        throw;
    }
}

void SLRestoreFromFile(const QString& source, const QString& target)
{
    Connection from(source, SQLITE_OPEN_READONLY);
    // Without SQLITE_OPEN_CREATE a missing target is an error and no new file appears.
    Connection to(target, SQLITE_OPEN_READWRITE);
    copyPages(to.get(), from.get(), {});
    to.close();
}
