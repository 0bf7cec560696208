#pragma once

#include "SLError.h"
#include "SLValue.h"

#include <QByteArrayView>
#include <QString>

struct sqlite3;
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

    // Values bound one by one (1-based), for copies that would otherwise build an
    // SLParams list per row; run() then runs the statement like exec().
    void bindInteger(int index, qint64 value);
    // The bytes are copied: they need not outlive the call.
    void bindText(int index, QByteArrayView bytes);
    void run();

private:
    TSLDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds a value to a "?" placeholder (1-based), as every statement of the layer does.
void SLBindValue(sqlite3_stmt* stmt, int index, const SLValue& value);

// One statement prepared on the connection, traced like every statement of the layer;
// the caller finalizes it. Throws TSLError when it cannot be prepared (or is empty).
sqlite3_stmt* SLPrepare(TSLDatabase& db, const QString& sql);

// The layer's error for a failed statement: the engine's code and message.
TSLError SLStatementError(sqlite3* db, int rc);
