#pragma once

#include <QByteArray>

struct sqlite3;
class TSLDatabase;

// A read-only connection of its own to the file of an open database, for a
// thread that reads beside the user-interface thread (which keeps the
// database's own connection). It sees what the file holds committed.
class TSLSideConnection {
public:
    // The file side connections open to read for db now; empty when none can
    // stand in for it: db is not open on a file (an in-memory database), it holds
    // writes not committed yet (another connection would not see them), or the
    // engine was built without threads.
    static QByteArray fileFor(const TSLDatabase& db);

    // Throws TSLError when the file cannot be opened.
    explicit TSLSideConnection(const QByteArray& file);
    ~TSLSideConnection();
    TSLSideConnection(const TSLSideConnection&) = delete;
    TSLSideConnection& operator=(const TSLSideConnection&) = delete;

    sqlite3* handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
};
