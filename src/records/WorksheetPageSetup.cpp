/*
 * Carries the worksheet's margins and paper size between the struct and the `lang` table. Reading
 * takes the first row the query yields; storing writes the same six columns back one by one.
 */
#include "WorksheetPageSetup.h"

#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <utility>

WorksheetPageSetup readPageSetup(TSLDatabase& db)
{
    WorksheetPageSetup s;
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lang"));
    ds.Open();
    if (ds.Eof())
        return s;
    // The struct's default goes in as the fallback, so it survives where the row has no value.
    auto read = [&ds](const char* column, int& value) {
        value = int(ds.FieldByName(QLatin1String(column)).AsIntegerOr(value));
    };
    read("MaL", s.MaL);
    read("MaB", s.MaB);
    read("MaR", s.MaR);
    read("MaT", s.MaT);
    read("PW", s.PW);
    read("PH", s.PH);
    return s;
}

void storePageSetup(TSLDatabase& db, const WorksheetPageSetup& s)
{
    // The column names are fixed here; only the values are bound.
    const std::pair<const char*, int> values[] = {{"MaB", s.MaB}, {"MaL", s.MaL}, {"MaR", s.MaR},
                                                  {"MaT", s.MaT}, {"PH", s.PH},   {"PW", s.PW}};
    for (const auto& [column, value] : values) {
        // Committed one by one: if a later UPDATE throws, the columns before it keep their new
        // values.
        db.ExecSQL(QStringLiteral("UPDATE lang SET %1=?").arg(QLatin1String(column)), {value});
        db.Commit();
    }
}
