/*
 * Runs the helper program as a process of its own, to its end or killed at a chosen moment, and
 * prepares and reads back the databases, clips and files around such a run. The runners share
 * collect(), which turns the output into a WorkerRun, and result() and values() pick tab-separated
 * lines out of it. integrity(), scalar() and bytes() go through rowsOf(), which opens the database
 * anew on each call. addPair() and addClips() build on the same examplePair() definition, so clips
 * match records only under the same table name.
 */
#include "Reliability.h"

#include "audio/waveio.h"
#include "pairs/NewPair.h"
#include "storage/CharRef.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/ExamplePair.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace reliability {

std::optional<QString> WorkerRun::result(int attempt) const
{
    // The closing tab keeps attempt 1 from matching the line of attempt 10. The first matching
    // line wins.
    const QString head = QStringLiteral("result\t%1\t").arg(attempt);
    for (const QString& l : lines) {
        if (!l.startsWith(head))
            continue;
        const QString rest = l.mid(head.size());
        return rest.startsWith(QLatin1String("error\t")) ? rest.mid(6) : rest;
    }
    return std::nullopt;
}

QStringList WorkerRun::values(const QString& kind) const
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(kind + QLatin1Char('\t')))
            out << l.mid(kind.size() + 1);
    return out;
}

QString WorkerRun::describe() const
{
    // The last two texts go into one arg() call, so a "%4" printed by the helper is not taken for
    // a place marker.
    return QStringLiteral("finished %1, exit %2\n%3\nstderr: %4")
        .arg(finished)
        .arg(exitCode)
        .arg(lines.join(QLatin1Char('\n')), errors.right(2000));
}

namespace {

// Call it only once the process has ended, as the exit status is read here. readBefore is output
// already drained from p; it is joined as bytes before decoding, so a UTF-8 character split
// between two reads stays whole.
void collect(QProcess& p, WorkerRun& run, const QByteArray& readBefore = {})
{
    run.lines = QString::fromUtf8(readBefore + p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(p.readAllStandardError());
    run.finished = p.exitStatus() == QProcess::NormalExit;
    run.exitCode = p.exitCode();
}

} // namespace

WorkerRun runWorker(const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(QStringLiteral(TESMOLI_RELIABILITY_WORKER), args);
    WorkerRun run;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        collect(p, run);
        // Overrides collect(), because a program that never started still reports a normal exit.
        run.finished = false;
        return run;
    }
    collect(p, run);
    return run;
}

WorkerRun killWorker(const QStringList& args, std::chrono::microseconds delay, const QString& from)
{
    QProcess p;
    p.start(QStringLiteral(TESMOLI_RELIABILITY_WORKER), args);
    const QByteArray line = from.toUtf8();
    QByteArray read;
    // The whole output so far is searched, since the awaited line may arrive in pieces; it counts
    // at the very start or after a newline. The loop also ends when the helper exits without
    // printing it.
    while (!read.startsWith(line) && !read.contains('\n' + line) && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(10000);
        read += p.readAllStandardOutput();
    }
    QThread::usleep(static_cast<unsigned long>(delay.count()));
    p.kill();
    p.waitForFinished();
    WorkerRun run;
    collect(p, run, read);
    run.finished = false;
    return run;
}

WorkerRun killWorkerWhen(const QStringList& args, const std::function<bool()>& ready)
{
    QProcess p;
    p.start(QStringLiteral(TESMOLI_RELIABILITY_WORKER), args);
    p.waitForStarted();
    // The one-millisecond wait is both the polling interval and the check that the helper ended by
    // itself.
    while (!ready() && !p.waitForFinished(1)) {
    }
    p.kill();
    p.waitForFinished();
    WorkerRun run;
    collect(p, run);
    run.finished = false;
    return run;
}

PairDefinition addPair(const QString& dbPath, const QString& table, int records)
{
    const PairDefinition def = examplePair(table);
    TSLDatabase db;
    db.DBName = dbPath;
    db.Open();
    NewPair::create(db, def, false);
    // Only "%1" is a place marker here; "i % 3" has a space after the sign and reaches SQL as
    // modulo. Six records get good counters 1, 2, 0, 1, 2, 0 and bad counters 1, 0, 1, 0, 1, 0,
    // adding up to 9.
    db.ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?) "
                              "INSERT INTO %1 (Id, L1, L2, Lesson, Typeq, GoodAnsWA, BadAnsWA, baseq, basew) "
                              "SELECT i, 'q'||i, 'a'||i, 1, 1, i % 3, i % 2, 'b'||i, 'w'||i FROM n")
                   .arg(table),
               {records});
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng=?"), {table.toLatin1()});
    db.Commit();
    return def;
}

void addClips(const QString& installRoot, const QString& table, int records, const QList<AudioSlot>& clipSlots,
              int frames)
{
    AudioStore store(installRoot);
    const PairDefinition def = examplePair(table);
    store.setPair(def.table, def.audioPrefix1, def.audioPrefix2);
    std::vector<qint16> samples(static_cast<size_t>(frames));
    for (int id = 1; id <= records; ++id) {
        for (AudioSlot slot : clipSlots) {
            // The mask keeps samples within 0 to 16383. Record 1 in a slot of value 0 starts 37,
            // 39, 41; record 2 starts at 74.
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = qint16((id * 37 + int(i) * (int(slot) + 2)) & 0x3fff);
            const QString path = store.clipPath(slot, id, false);
            QDir().mkpath(QFileInfo(path).absolutePath());
            TFileWaveStream clip(path, TWaveFormatEx::pcm(1, 22050, 16));
            clip.write(samples.data(), qint64(samples.size()));
            clip.close();
        }
    }
}

qint64 counterSum(const QString& dbPath, const QString& table)
{
    // In SQL a record with a NULL counter drops out of the sum, and an empty table sums to NULL.
    return scalar(dbPath, QStringLiteral("SELECT sum(GoodAnsWA+GoodAnsWAF+BadAnsWA+BadAnsWAF+GoodAnsQS+GoodAnsQSF+"
                                         "BadAnsQS+BadAnsQSF) FROM %1")
                              .arg(table));
}

namespace {

// Every row of a query on a database file, each value as stored.
QList<QByteArrayList> rowsOf(const QString& dbPath, const QString& sql)
{
    TSLDatabase db;
    db.DBName = dbPath;
    db.Open();
    TSLDataSet ds(&db);
    ds.setSQL(sql);
    ds.Open();
    QList<QByteArrayList> rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QByteArrayList row;
        for (int c = 0; c < ds.FieldCount(); ++c)
            row << ds.Field(c).AsBytes();
        rows << row;
    }
    return rows;
}

} // namespace

QString integrity(const QString& dbPath)
{
    // Checked first, because SQLite by default creates a missing file, and an empty database would
    // pass as "ok".
    if (!QFileInfo(dbPath).isFile())
        return QStringLiteral("no file ") + dbPath;
    QStringList found;
    for (const QByteArrayList& row : rowsOf(dbPath, QStringLiteral("PRAGMA integrity_check")))
        found << QString::fromUtf8(row.value(0));
    return found.join(QLatin1Char('\n'));
}

qint64 scalar(const QString& dbPath, const QString& sql)
{
    const QList<QByteArrayList> rows = rowsOf(dbPath, sql);
    // Stays false without a row, so both an empty result and a value that is not a whole number
    // give -1.
    bool ok = false;
    const qint64 value = rows.isEmpty() ? -1 : rows.first().value(0).toLongLong(&ok);
    return ok ? value : -1;
}

QByteArray bytes(const QString& dbPath, const QString& sql)
{
    QByteArray out;
    for (const QByteArrayList& row : rowsOf(dbPath, sql))
        out += row.join('\t') + '\n';
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting lets two listings be compared.
    out.sort();
    return out;
}

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy never overwrites. It also carries over the source's permissions, so they are set
    // afterwards to keep the copy writable for its owner.
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void openToEveryone(const QString& path)
{
    const QString top = QDir(QDir::tempPath()).absolutePath();
    // Climbs from the path to just below the temporary folder: with /tmp as top, /tmp/a/b changes
    // b and a but not /tmp. A path elsewhere is left alone.
    for (QString p = QDir(path).absolutePath(); p.startsWith(top + QLatin1Char('/')); p = QFileInfo(p).absolutePath())
        QFile::setPermissions(p, QFile::permissions(p) | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                     QFile::ExeGroup);
}

} // namespace reliability
