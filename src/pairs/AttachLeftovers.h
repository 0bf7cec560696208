#pragma once

#include <QString>
#include <QStringList>

class TSLDatabase;

// An attach fills a work table and makes it the pair's table in the same commit
// that adds the pair's lnglist row. A killed attach leaves the work table behind,
// unlisted; it is cleared at the next start.
namespace AttachLeftovers {

// The work table of an attach of `table`: "_attaching_" + the table's name, cut
// to the length a table name may have. Throws TSLError when a listed pair has
// that name, as the attach would drop it.
QString workTable(TSLDatabase& db, const QString& table);

// Drops the tables an unfinished attach left: named as work tables, shaped as
// pair tables, named by no lnglist row. Returns the names dropped.
QStringList removeLeftovers(TSLDatabase& db);

} // namespace AttachLeftovers
