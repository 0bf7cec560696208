#pragma once

#include "SLValue.h"

#include <QString>

struct sqlite3_stmt;
class TSLDatabase;

// One statement prepared once and run again and again with other bound values:
// bulk writes (attach, import) then cost what the engine itself costs per row,
// not a compilation of the statement each time. The caller commits.
class TSLStatement {
public:
    // Throws TSLError when the statement cannot be prepared.
    TSLStatement(TSLDatabase& db, const QString& sql);
    ~TSLStatement();
    TSLStatement(const TSLStatement&) = delete;
    TSLStatement& operator=(const TSLStatement&) = delete;

    // Runs it with the values; a transaction is begun first when none is open.
    // Throws TSLError when the statement fails.
    void exec(const SLParams& values);

private:
    TSLDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds a value to a "?" placeholder (1-based), as every statement of the layer does.
void SLBindValue(sqlite3_stmt* stmt, int index, const SLValue& value);
