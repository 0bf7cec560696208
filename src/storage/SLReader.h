#pragma once

#include "SLValue.h"

#include <QByteArrayView>
#include <QString>

struct sqlite3_stmt;
class TSLDatabase;

// A read statement stepped row by row: only the current row is held, so a scan
// of a whole pair table (a package export or attach) needs no memory for the
// rows already passed. Values read from a row are valid until the next step.
class TSLReader {
public:
    // Throws TSLError when the statement cannot be prepared.
    TSLReader(TSLDatabase& db, const QString& sql, const SLParams& params = {});
    ~TSLReader();
    TSLReader(const TSLReader&) = delete;
    TSLReader& operator=(const TSLReader&) = delete;

    // Moves to the next row; false after the last one. Throws TSLError when a step fails.
    bool next();

    int columnCount() const;
    // The column of that name, compared without case; -1 when there is none.
    int columnIndex(const QString& name) const;

    bool isNull(int column) const;
    // True when the value is stored as an integer (not as a text or a real).
    bool isInteger(int column) const;
    qint64 integer(int column) const;
    // The value's bytes as the engine gives them; numbers as their text.
    QByteArrayView bytes(int column) const;

private:
    TSLDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
};
