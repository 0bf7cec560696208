/*
 * Ties BackupStore::makeDaily() to a connection's first write of the day and turns its failures
 * into a single report, so that the write goes on either way.
 */
#include "DailyBackup.h"

#include "storage/SLDB.h"
#include "storage/SLError.h"

DailyBackup::DailyBackup(BackupStore store, std::function<void(const QString&)> report)
    : store_(std::move(store)), report_(std::move(report))
{
}

void DailyBackup::attach(TSLDatabase& db, std::function<QDate()> today)
{
    // The callback holds this object's address, so the object must stay in place for as long as
    // the connection may call it.
    db.setBeforeFirstWriteOfDay([this](const QDate& day) { beforeFirstWriteOfDay(day); }, std::move(today));
}

void DailyBackup::beforeFirstWriteOfDay(const QDate& today) noexcept
{
    QString failure;
    try {
        store_.makeDaily(today);
        return;
    } catch (const TSLError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QLatin1String(kBackupNotWritten) + QString::fromLocal8Bit(e.what());
    }
    if (reported_ || !report_)
        return;
    // Set before the call, so a report that throws is not tried again either.
    reported_ = true;
    try {
        report_(failure);
    } catch (...) {
        // Telling failed as well; the learner's write still goes on.
    }
}
