/*
 * Holds two drill choices in memory and stores them as name and value rows. load() begins with the
 * defaults and replaces those it finds a usable row for. The setters change memory first and then
 * call write(), so a choice takes effect even when nothing may be stored.
 */
#include "DrillPrefs.h"

#include "Settings.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/TrainerTables.h"

#include <algorithm>

namespace {

const char* const kOrder = "order";
const char* const kNewPerDay = "new_per_day";

DrillOrder orderFromValue(qint64 value)
{
    // A stored number other than 1 or 2 falls back to the table's order.
    return value == 1 ? DrillOrder::Due : value == 2 ? DrillOrder::Shuffle : DrillOrder::Table;
}

} // namespace

void DrillPrefs::load()
{
    order_ = DrillOrder::Table;
    newPerDay_ = kDefaultNewPerDay;
    if (!TrainerTables::present(db_))
        return;
    TSLDataSet ds(&db_);
    ds.setSQL(QStringLiteral("SELECT name, value FROM tesmoli_prefs"));
    ds.Open();
    for (; !ds.Eof(); ds.Next()) {
        const QByteArray name = ds.Field(0).AsBytes();
        const std::optional<qint64> value = ds.Field(1).AsInteger();
        if (!value)
            continue;
        if (name == kOrder)
            order_ = orderFromValue(*value);
        else if (name == kNewPerDay)
            newPerDay_ = int(std::clamp<qint64>(*value, 0, kMaxNewPerDay));
    }
}

void DrillPrefs::setOrder(DrillOrder order)
{
    order_ = order;
    write(kOrder, int(order));
}

void DrillPrefs::setNewPerDay(int count)
{
    newPerDay_ = std::clamp(count, 0, kMaxNewPerDay);
    write(kNewPerDay, newPerDay_);
}

void DrillPrefs::write(const char* name, int value)
{
    if (settings_.loading() || db_.ReadOnly())
        return;
    TrainerTables::ensure(db_);
    db_.ExecSQL(QStringLiteral("INSERT OR REPLACE INTO tesmoli_prefs (name, value) VALUES (?, ?)"), {name, value});
    db_.Commit();
}
