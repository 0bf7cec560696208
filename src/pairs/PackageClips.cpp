#include "PackageClips.h"

#include "audio/ClipTree.h"
#include "storage/SLError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString withoutSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies one file to a name no file has; QFile::copy refuses an existing target and
// writes through a temporary, so the name never holds part of a clip. A failure names
// the file as the learner will find it (`shown`).
void copyClip(const QString& from, const QString& to, const QString& shown)
{
    QFile source(from);
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !source.copy(to))
        throw TSLError(QStringLiteral("Cannot write file ") + QDir::toNativeSeparators(shown) + QStringLiteral(": ") +
                       source.errorString());
}

// A link goes as a link: removing through it would empty the folder it points to.
void removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

// Whether two folders are one, for folders that exist.
bool sameFolder(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

namespace PackageClips {

QString packageRoot(const QString& setupPath)
{
    return QFileInfo(setupPath).absolutePath() + QStringLiteral("/Tesmoli/");
}

Writer::Writer(const AudioStore& installation, const QString& table, const QString& setupPath)
    : installation_(installation)
{
    AudioStore package(packageRoot(setupPath));
    package.setPair(table, QString(), QString());
    audio_ = withoutSlash(package.diskAudioRoot());
    final_ = withoutSlash(package.tableFolder(AudioSource::Disk));
    if (final_.isEmpty())
        throw TSLError(QStringLiteral("Invalid table name ") + table);
    part_ = final_ + QStringLiteral(".part");
    previous_ = final_ + QStringLiteral(".old");
    // A package saved where the installation's own tree is (the folder above an
    // installation folder called Tesmoli) already holds the clips: nothing is moved.
    sameTree_ = sameFolder(audio_, installation_.diskAudioRoot()) ||
                sameFolder(final_, installation_.tableFolder(AudioSource::Disk));
    if (sameTree_)
        return;
    // What a killed export left: its part goes, the previous clips come back.
    removeTree(part_);
    if (!present(final_) && present(previous_))
        QDir().rename(previous_, final_);
    removeTree(previous_);
}

Writer::~Writer()
{
    if (sameTree_)
        return;
    if (placed_ && !finished_) {
        // The package did not become complete: it keeps the clips it had.
        removeTree(final_);
        if (present(previous_))
            QDir().rename(previous_, final_);
    }
    removeTree(part_);
    removeEmptyAudioFolder();
}

void Writer::copy(const RecordCopy::Progress& progress)
{
    if (sameTree_)
        return;
    const ClipTree::Found found = ClipTree::scan(installation_, ClipTree::Links::Followed);
    const int total = int(found.clips.size());
    int done = 0;
    for (const ClipKey& clip : found.clips) {
        const QString inTable = installation_.pathInTable(clip);
        copyClip(installation_.clipPath(clip, AudioSource::Disk), part_ + QLatin1Char('/') + inTable,
                 final_ + QLatin1Char('/') + inTable);
        if (progress)
            progress(++done, total);
    }
}

void Writer::putInPlace()
{
    if (sameTree_)
        return;
    if (present(final_) && !QDir().rename(final_, previous_))
        throw TSLError(QStringLiteral("Cannot write file ") + QDir::toNativeSeparators(final_));
    placed_ = true;
    if (present(part_) && !QDir().rename(part_, final_))
        throw TSLError(QStringLiteral("Cannot write file ") + QDir::toNativeSeparators(final_));
}

void Writer::finish()
{
    finished_ = true;
    if (!sameTree_)
        removeTree(previous_);
}

void Writer::removeEmptyAudioFolder() const
{
    // Only when empty: a package without clips keeps the layout it always had.
    QDir().rmdir(audio_);
}

Brought bringIn(const AudioStore& package, const AudioStore& installation, const RecordCopy::Progress& progress)
{
    Brought brought;
    const QFileInfo audio(withoutSlash(package.diskAudioRoot()));
    if (!audio.exists() && !audio.isSymLink())
        return brought;
    if (audio.isSymLink() || audio.isJunction() || !audio.isDir()) {
        brought.leftOut = 1;
        return brought;
    }
    const ClipTree::Found found = ClipTree::scan(package, ClipTree::Links::Refused);
    brought.leftOut = int(found.foreign.size());
    const int total = int(found.clips.size());
    int done = 0;
    try {
        for (const ClipKey& clip : found.clips) {
            const QString target = installation.clipPath(clip, AudioSource::Disk);
            if (target.isEmpty())
                throw TSLError(QStringLiteral("Invalid audio prefix"));
            if (present(target)) {
                ++brought.kept;
            } else {
                copyClip(package.clipPath(clip, AudioSource::Disk), target, target);
                brought.written << target;
            }
            if (progress)
                progress(++done, total);
        }
    } catch (...) {
        remove(brought);
        throw;
    }
    return brought;
}

void remove(const Brought& brought)
{
    for (const QString& path : brought.written)
        QFile::remove(path);
}

} // namespace PackageClips
