#pragma once

#include "audio/AudioStore.h"
#include "pairs/PairDefinition.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace reliability {

// What one run of the helper program said and how it ended.
struct WorkerRun {
    QStringList lines;
    bool finished = false; // ended by itself, not killed or crashed
    int exitCode = -1;
    QString errors; // its standard error, for the failure report

    // The outcome of an attempt: "ok", the message of its error, or nothing when
    // the attempt was never reported (killed, crashed).
    std::optional<QString> result(int attempt = 1) const;
    bool ok(int attempt = 1) const { return result(attempt) == QStringLiteral("ok"); }
    QStringList values(const QString& kind) const; // the rest of each line "kind\t..."
    QString describe() const;                      // everything, for a failure report
};

// Runs the helper program to its end (or kills it after timeoutMs).
WorkerRun runWorker(const QStringList& args, int timeoutMs = 30000);
// Starts it, waits until a line begins with `from` ("started": the operation began),
// lets it run for `delay`, then kills it (SIGKILL).
WorkerRun killWorker(const QStringList& args, std::chrono::microseconds delay, const QString& from = "started");
// Starts it and kills it (SIGKILL) as soon as `ready` holds, polled every millisecond.
WorkerRun killWorkerWhen(const QStringList& args, const std::function<bool()>& ready);

// The example pair (support/ExamplePair.h) with `records` records in the database
// file (lesson 1, words; counters i % 3 and i % 2); it becomes the active pair.
PairDefinition addPair(const QString& dbPath, const QString& table, int records);
// Clips of `frames` frames (PCM 16-bit mono 22050 Hz, samples that differ by record
// and slot) for records 1..records of the pair, in the installation's audio tree.
void addClips(const QString& installRoot, const QString& table, int records, const QList<AudioSlot>& clipSlots,
              int frames);
// The eight answer counters of every record, added up.
qint64 counterSum(const QString& dbPath, const QString& table);

// "ok" or what PRAGMA integrity_check found; opening the file plays back a journal
// left by a killed writer, as the program's next start would.
QString integrity(const QString& dbPath);
qint64 scalar(const QString& dbPath, const QString& sql);
QByteArray bytes(const QString& dbPath, const QString& sql);
QByteArray fileBytes(const QString& path);
// Every file below a folder (relative paths), hidden ones too.
QStringList filesBelow(const QString& folder);
void copyFile(const QString& from, const QString& to);

// A folder every user may enter, for the helper program running as another user.
void openToEveryone(const QString& path);

} // namespace reliability
