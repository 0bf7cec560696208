#pragma once

#include <QString>
#include <QStringList>

class TSLDatabase;

// A full disk, made by SQLite itself on one open connection: the file may not
// grow by a single page (PRAGMA max_page_count at its current size) until the
// disk has room again, at the latest when this object ends.
class FullDisk {
public:
    explicit FullDisk(TSLDatabase& db);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // A write that fits into the pages the file has (a counter going from 1 to 2)
    // still succeeds on a full file. On a real full disk it fails all the same,
    // because the journal beside the file cannot grow; here every update of the
    // table also lengthens the row's text column, so that it needs new pages.
    void growEveryUpdateOf(const QString& table, const QString& textColumn);

    // Space again: writes may add pages.
    void room();

private:
    TSLDatabase& db_;
    QStringList triggers_;
    bool full_ = false;
};
