#pragma once

#include <QString>
#include <functional>

class TSLDatabase;

// Copies every record of a pair table from one database into the same-named
// table of another, committing after each batch of rows and once at the end.
namespace RecordCopy {

using Progress = std::function<void(int done, int total)>;

// Null texts arrive empty, null counters, markerq and wordtyp as 0. Returns
// the number of commits (batches) made. Throws TSLError when a statement fails.
int copyRecords(TSLDatabase& from, TSLDatabase& to, const QString& table, int batchRows, const Progress& progress = {});
// The same into a table of another name.
int copyRecords(TSLDatabase& from, const QString& fromTable, TSLDatabase& to, const QString& toTable, int batchRows,
                const Progress& progress = {});

} // namespace RecordCopy
