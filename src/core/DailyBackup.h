#pragma once

#include "BackupStore.h"

#include <QDate>
#include <functional>

class TSLDatabase;

// The day's backup of the learner's database, made before the first write of each
// day through the connection it is attached to. A backup that cannot be written is
// reported once per run and stops nothing: the write that asked for it goes on.
class DailyBackup {
public:
    DailyBackup(BackupStore store, std::function<void(const QString& message)> report);

    // today: the clock of the connection's day (the system's date when empty).
    void attach(TSLDatabase& db, std::function<QDate()> today = {});
    void beforeFirstWriteOfDay(const QDate& today) noexcept;

    const BackupStore& store() const { return store_; }

private:
    BackupStore store_;
    std::function<void(const QString&)> report_;
    bool reported_ = false;
};
