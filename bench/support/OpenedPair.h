#pragma once

#include "GeneratedPair.h"

#include "core/Settings.h"
#include "storage/SLDB.h"

#include <functional>

// A generated pair opened like the main connection, its settings loaded and then
// changed (without writing) to what one benchmark measures.
struct OpenedPair {
    TSLDatabase db;
    Settings settings{db};
    QString table;

    OpenedPair(int records, const std::function<void(Settings&)>& choose) : table(generatedPairTable(records))
    {
        db.DBName = generatedPairDatabase(records);
        db.Open();
        settings.load();
        Settings::LoadingGuard quiet(settings);
        choose(settings);
    }
};
