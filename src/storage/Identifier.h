#pragma once

#include <QString>

// Table names reach statements from the database and from pair packages, so
// each use checks the name before it becomes part of SQL.
namespace SLIdentifier {

bool isValid(const QString& name);
// The name as a quoted SQL identifier; throws TSLError when it is not valid.
QString quoted(const QString& name);

} // namespace SLIdentifier
