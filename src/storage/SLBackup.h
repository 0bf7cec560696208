#pragma once

#include <QString>
#include <functional>

// Copies of whole database files through SQLite's online backup. The source is
// read through a connection of its own, so a copy holds what was committed and
// never a write that another connection has not committed yet.

struct SLBackupSteps {
    int pages = -1; // pages copied per step; -1 copies everything in one step
    // Called between two steps while pages are left; a source changed by another
    // connection meanwhile is copied again from the start.
    std::function<void()> betweenSteps;
};

// Writes a copy of the database `source` to `target`: under a temporary name beside
// it, renamed into place once complete, so `target` is never half written. Throws
// TSLError; a failure leaves no temporary file behind and `target` as it was.
void SLBackupToFile(const QString& source, const QString& target, const SLBackupSteps& steps = {});

// Replaces the content of the existing database `target` with that of `source` in
// one transaction of the target: it ends with all of its old pages or all new ones.
// No other connection may be open on `target`. Throws TSLError.
void SLRestoreFromFile(const QString& source, const QString& target);
