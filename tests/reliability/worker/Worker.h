#pragma once

// The reliability suite's helper program: one operation of the trainer's logic on
// the files it is given, reported line by line on standard output, so that the suite
// can kill it at any point, run it against a full disk or without the rights to
// write, and then look at what is on disk.
//
//   tesmoli_reliability_worker [--fsize BYTES] [--unprivileged] [--retry-after-freeing PATH] OP ARGS...
//
//   --fsize                a file-size limit for every file it writes (SIGXFSZ ignored)
//   --unprivileged         as root, the rest runs as "nobody", so file modes bind it
//   --retry-after-freeing  after the first attempt, delete PATH ("-": nothing), lift the
//                          file-size limit and run the operation once more
//
// Lines written: "started" when the operation begins, "verdict\t<id>\t<right>" after
// each committed verdict of a drill, "message\t<text>" for each message the learner
// would see, and "result\t<attempt>\tok" or "result\t<attempt>\terror\t<text>" for
// each attempt. Line breaks in texts are written as "\n".

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace worker {

// One line to the suite, flushed at once: a kill right after it still leaves it read.
void say(const QString& line);
// A text in one line.
QString oneLine(const QString& text);

// An operation: runs one attempt with its arguments; throws on failure. The attempt
// number starts at 1.
using Operation = std::function<void(const QStringList& args, int attempt)>;

// The operations by name (WorkerRecords.cpp, WorkerFiles.cpp, WorkerStart.cpp).
void addRecordOperations(QHash<QString, Operation>& ops);
void addFileOperations(QHash<QString, Operation>& ops);
void addStartOperation(QHash<QString, Operation>& ops);

} // namespace worker
