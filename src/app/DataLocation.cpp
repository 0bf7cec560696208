/*
 * Chooses between using the database where it stands and working in a per-user copy of it, then
 * builds that copy. resolve() only works out paths, and a non-empty shipped_ is what marks a
 * per-user tree, so prepare() returns at once without one. Otherwise prepare() makes the folders,
 * copies wave files that are lacking, and creates the database or refreshes its texts, with a
 * stamp file recording which shipped database was last taken over. Failing to build the tree
 * throws TSLError through fail(), while a failed text refresh or stamp write is only logged.
 */
#include "DataLocation.h"

#include "localisation/TextTableRefresh.h"
#include "storage/SLError.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char* const kFixedWaves[] = {"master.wav", "trackstart.wav", "pause02.wav", "pause05.wav", "pause10.wav"};

bool fileSystemWritable(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isWritable();
}

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw TSLError(QStringLiteral("Error opening DB \r\n") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                   reason);
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        fail(path, QStringLiteral("the folder cannot be created"));
}

// Written beside the target and renamed into place once complete, so an
// interrupted copy never leaves a half database where the program looks for one.
void copyInto(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(target, out.errorString());
    // Copies in pieces of at most 1 MiB, so a large database is never held in memory whole. An
    // empty piece counts as a failure only if the file reports an error. When fail() throws here,
    // commit() is not reached and the target keeps its previous state.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            fail(source, in.errorString());
        if (out.write(chunk) != chunk.size())
            fail(target, out.errorString());
    }
    if (!out.commit())
        fail(target, out.errorString());
}

// What identifies one shipped database: a package upgrade changes its time or size.
QByteArray shippedStamp(const QString& shipped)
{
    const QFileInfo info(shipped);
    return (info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n') +
            QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n'))
        .toUtf8();
}

QByteArray readFile(const QString& path)
{
    // A missing or unreadable stamp gives an empty array, which cannot equal a real stamp, so
    // prepare() then refreshes the texts.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.commit();
}

} // namespace

QString DataLocation::installedTree(const QString& programDir)
{
    return QDir::cleanPath(programDir + QStringLiteral("/" TESMOLI_INSTALLED_TREE));
}

DataLocation DataLocation::resolve(const InstallSettings& install, const Folders& folders)
{
    const auto writable = folders.writable ? folders.writable : fileSystemWritable;
    DataLocation location;
    const QString own = ::databasePath(install, folders.programDir);
    location.database_ = own;

    const QFileInfo ownInfo(own);
    // The folder is tested as well as the file: a writable database in a read-only folder is not
    // usable. A database that does not exist yet counts as usable when its folder is writable.
    const bool ownUsable = writable(ownInfo.absolutePath()) && (!ownInfo.exists() || writable(own));
    if (ownUsable || folders.userDataDir.isEmpty())
        return location;
    const QString installed = installedTree(folders.programDir) + QStringLiteral("/Data/tesmoli.db");
    const QString shipped = ownInfo.isFile() ? own : QFileInfo(installed).isFile() ? installed : QString();
    // Nothing to make a tree from: the program opens its own path and reports what is missing.
    if (shipped.isEmpty())
        return location;
    location.shipped_ = QFileInfo(shipped).absoluteFilePath();
    location.database_ = QDir::cleanPath(folders.userDataDir + QStringLiteral("/Data/tesmoli.db"));
    return location;
}

QString DataLocation::dataDir() const
{
    return QFileInfo(database_).absolutePath();
}

DataLocation::Outcome DataLocation::prepare() const
{
    Outcome outcome;
    if (!isPerUser())
        return outcome;

    // The clips live in Audio/ beside Data/, as in the shipped tree.
    const QString audio = QDir::cleanPath(dataDir() + QStringLiteral("/../Audio"));
    const QString shippedAudio = QDir::cleanPath(QFileInfo(shipped_).absolutePath() + QStringLiteral("/../Audio"));
    makeFolder(dataDir());
    makeFolder(audio);
    for (const char* wave : kFixedWaves) {
        const QString name = QString::fromLatin1(wave);
        const QString source = shippedAudio + QLatin1Char('/') + name;
        const QString target = audio + QLatin1Char('/') + name;
        // A clip already in the user's tree is left as it is, even if the shipped one differs, and
        // one lacking in the shipped tree is skipped without an error.
        if (QFileInfo::exists(source) && !QFileInfo::exists(target))
            copyInto(source, target);
    }

    const QString stampPath = dataDir() + QStringLiteral("/shipped-texts.stamp");
    // Taken before the copy or refresh: if the shipped file changes meanwhile, the stored stamp
    // describes the older state and the next start refreshes again.
    const QByteArray stamp = shippedStamp(shipped_);
    if (!QFileInfo::exists(database_)) {
        copyInto(shipped_, database_);
        outcome.created = true;
    } else if (readFile(stampPath) != stamp) {
        try {
            refreshTextTables(shipped_, database_);
            outcome.textsRefreshed = true;
        } catch (const TSLError& e) {
            // The learner's data stays usable with the texts it had; the next start tries again.
            qWarning().noquote() << "The program texts could not be brought up to date:" << e.message();
            // Leaving without writing the stamp keeps the mismatch in place, and that mismatch is
            // what triggers the retry.
            return outcome;
        }
    } else {
        return outcome;
    }
    // Reached only after a successful copy or refresh. If this write fails, the cost is one more
    // refresh at the next start.
    if (!writeFile(stampPath, stamp))
        qWarning().noquote() << "Cannot write" << QDir::toNativeSeparators(stampPath);
    return outcome;
}
