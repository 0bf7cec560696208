/*
 * Turns a slot and record ID into the path of a clip file, and a path back into its clip. A path
 * grows from the source's audio root through the table, slot and thousand folder to the file name.
 * setPair() must run first: until it has accepted the names, the clip paths come out empty. An
 * empty string means that no such place exists, and it passes from audioRoot() through
 * clipFolder() and clipPath() to findClip(). pathInTable() and clipAt() are inverses, working
 * below the table folder without a source.
 */
#include "AudioStore.h"

#include "storage/Identifier.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>

// IDs 1 to 1000 share block k = 0 and 1001 to 2000 share k = 1. ID 1234 gives 1233 / 1000, cut to
// 1, and so "_0001001_0002000".
QString ID_TO_AUDIO_DIRECTORY(int id)
{
    // Truncation towards zero: ID 0 lands in the first folder like ID 1.
    const qint64 k = qint64(std::trunc((double(id) - 1.0) / 1000.0));
    // Pads to seven digits by adding 10000000 and dropping the leading 1: 1001 becomes 10001001,
    // then "0001001". This holds for numbers below 10000000.
    auto seven = [](qint64 n) { return QString::number(10000000 + n).mid(1); };
    return QLatin1Char('_') + seven(k * 1000 + 1) + QLatin1Char('_') + seven(k * 1000 + 1000);
}

// These codes are folder names on disk and are compared again in clipAt(), so changing one would
// lose the clips already stored under it.
QString audioSlotName(AudioSlot slot)
{
    switch (slot) {
    case AudioSlot::L1:
        return QStringLiteral("L1");
    case AudioSlot::L2:
        return QStringLiteral("L2");
    case AudioSlot::L3:
        return QStringLiteral("L3");
    case AudioSlot::R1:
        return QStringLiteral("R1");
    case AudioSlot::R2:
        return QStringLiteral("R2");
    case AudioSlot::R3:
        return QStringLiteral("R3");
    }
    return {};
}

std::vector<AudioDrive> availableAudioDrives()
{
    std::vector<AudioDrive> drives;
    const auto volumes = QStorageInfo::mountedVolumes();
#ifdef Q_OS_WIN
    for (const QStorageInfo& v : volumes) {
        const QString r = v.rootPath();
        // Takes roots that begin with a drive letter: "C:/" is stored as letter "c" with root
        // "C:/".
        if (r.size() >= 2 && r[1] == QLatin1Char(':'))
            drives.push_back({r[0].toLower(), r.left(2) + QLatin1Char('/')});
    }
#else
    QStringList roots;
    for (const QStorageInfo& v : volumes) {
        const QString r = v.rootPath();
        if (r.startsWith(QLatin1String("/media/")) || r.startsWith(QLatin1String("/mnt/")) ||
            r.startsWith(QLatin1String("/run/media/")))
            roots << r;
    }
    // Sorting first makes the letters depend on the paths and not on the order of mounting:
    // /media/a gets "d" and /media/b gets "e". A volume added or removed can still shift the
    // letters after it.
    std::sort(roots.begin(), roots.end());
    char letter = 'd';
    for (const QString& r : roots) {
        // Letters run from "d" to "z", so volumes beyond the 23rd are left out.
        if (letter > 'z')
            break;
        drives.push_back({QChar::fromLatin1(letter++), r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/')});
    }
#endif
    std::sort(drives.begin(), drives.end(),
              [](const AudioDrive& a, const AudioDrive& b) { return a.letter < b.letter; });
    return drives;
}

// Keeps root_ with forward slashes and a slash at the end, because the other methods append folder
// names to it directly.
AudioStore::AudioStore(const QString& installRoot) : root_(QDir::fromNativeSeparators(installRoot))
{
    if (!root_.endsWith(QLatin1Char('/')))
        root_ += QLatin1Char('/');
}

void AudioStore::setPair(const QString& table, const QString& prefix1, const QString& prefix2)
{
    table_ = table;
    prefix1_ = prefix1;
    prefix2_ = prefix2;
    // Table and prefixes come from pair packages too: they must not lead out of the clip tree.
    static const QRegularExpression prefix(QStringLiteral("^[^/\\\\:\\x00-\\x1f]{0,11}$"));
    // An empty prefix is accepted; one with a slash, backslash or colon is not. Refused names are
    // still stored, but the flag turns false and the path methods that check it then return
    // nothing.
    namesSafe_ =
        SLIdentifier::isValid(table_) && prefix.match(prefix1_).hasMatch() && prefix.match(prefix2_).hasMatch();
}

QString AudioStore::audioRoot(AudioSource source) const
{
    if (source == AudioSource::Disk)
        return diskAudioRoot();
    QString driveRoot;
    // A resolver, when set, replaces the lookup entirely; its answer may lack the final slash,
    // which is added below.
    if (resolver_) {
        driveRoot = resolver_(drive_);
    } else {
#ifdef Q_OS_WIN
        // The letter is taken as it is, without asking whether the drive exists; a missing one
        // shows up when no file is found.
        driveRoot = drive_ + QStringLiteral(":/");
#else
        // Lists the mounted volumes afresh on each call, so a disc mounted later is found. Case is
        // ignored because the list is lower-case and the stored letter may not be.
        for (const AudioDrive& d : availableAudioDrives())
            if (QString(d.letter).compare(drive_, Qt::CaseInsensitive) == 0)
                driveRoot = d.root;
#endif
    }
    if (driveRoot.isEmpty())
        return {}; // no such drive: nothing is found there
    if (!driveRoot.endsWith(QLatin1Char('/')))
        driveRoot += QLatin1Char('/');
    return driveRoot + QStringLiteral("Tesmoli/Audio/");
}

// The ID is not padded here, unlike in the folder name, and the first slot of a side has no
// suffix. With prefix "ab", slot L2 and ID 1234 the plain name is "ab1234_2.wav".
QString AudioStore::clipFileName(AudioSlot slot, int id, bool scrambled) const
{
    const bool l = slot == AudioSlot::L1 || slot == AudioSlot::L2 || slot == AudioSlot::L3;
    QString suffix;
    if (slot == AudioSlot::L2 || slot == AudioSlot::R2)
        suffix = QStringLiteral("_2");
    else if (slot == AudioSlot::L3 || slot == AudioSlot::R3)
        suffix = QStringLiteral("_3");
    return (l ? prefix1_ : prefix2_) + QString::number(id) + suffix +
           (scrambled ? QStringLiteral(".awf") : QStringLiteral(".wav"));
}

QString AudioStore::clipFolder(AudioSlot slot, int id, bool scrambled, AudioSource source) const
{
    const QString root = audioRoot(source);
    if (root.isEmpty() || !pairNamesSafe())
        return {};
    // For slot L2 and ID 1234 this gives table/L2/_0001001_0002000/ below the root. pathInTable()
    // builds the same layout separately, so a change must be made in both.
    QString folder = root + table_ + QLatin1Char('/') + audioSlotName(slot) + QLatin1Char('/') +
                     ID_TO_AUDIO_DIRECTORY(id) + QLatin1Char('/');
    if (scrambled)
        folder += QStringLiteral("Awf/");
    return folder;
}

QString AudioStore::clipPath(AudioSlot slot, int id, bool scrambled, AudioSource source) const
{
    const QString folder = clipFolder(slot, id, scrambled, source);
    // An empty folder is passed on as it is; adding the file name would give a relative path that
    // points into the current directory.
    return folder.isEmpty() ? folder : folder + clipFileName(slot, id, scrambled);
}

QString AudioStore::tableFolder(AudioSource source) const
{
    const QString root = audioRoot(source);
    if (root.isEmpty() || !pairNamesSafe())
        return {};
    return root + table_ + QLatin1Char('/');
}

// Does not check the pair's names itself; clipAt() does so before calling it.
QString AudioStore::pathInTable(const ClipKey& clip) const
{
    QString path = audioSlotName(clip.slot) + QLatin1Char('/') + ID_TO_AUDIO_DIRECTORY(clip.id) + QLatin1Char('/');
    if (clip.scrambled)
        path += QStringLiteral("Awf/");
    return path + clipFileName(clip.slot, clip.id, clip.scrambled);
}

// Reads slot, form and ID out of the path, then rebuilds the path from them and compares. With
// prefix "ab", "ab007.wav" reads as ID 7, which is rebuilt as "ab7.wav" and therefore refused.
std::optional<ClipKey> AudioStore::clipAt(const QString& path) const
{
    if (!pairNamesSafe())
        return std::nullopt;
    const QStringList parts = path.split(QLatin1Char('/'));
    // Three parts are slot, thousand folder and file; a fourth can come only from the "Awf"
    // folder, so the count decides the form. The folder's name is checked by the comparison at the
    // end.
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    ClipKey clip;
    clip.scrambled = parts.size() == 4;
    bool slotKnown = false;
    for (AudioSlot slot : {AudioSlot::L1, AudioSlot::L2, AudioSlot::L3, AudioSlot::R1, AudioSlot::R2, AudioSlot::R3})
        if (parts[0] == audioSlotName(slot)) {
            clip.slot = slot;
            slotKnown = true;
        }
    if (!slotKnown)
        return std::nullopt;
    const bool l = clip.slot == AudioSlot::L1 || clip.slot == AudioSlot::L2 || clip.slot == AudioSlot::L3;
    const QString& prefix = l ? prefix1_ : prefix2_;
    const QString& name = parts.last();
    if (!name.startsWith(prefix))
        return std::nullopt;
    // The record's ID: the digits after the prefix, at most the 7 a thousand folder holds.
    qsizetype end = prefix.size();
    // Reads up to eight digits, one more than allowed, so that a longer number fails the range
    // check instead of being cut to a valid one; eight digits still fit an int. Other scripts'
    // digits do not count.
    while (end < name.size() && end - prefix.size() < 8 && name[end] >= QLatin1Char('0') &&
           name[end] <= QLatin1Char('9'))
        ++end;
    bool ok = false;
    clip.id = name.mid(prefix.size(), end - prefix.size()).toInt(&ok);
    // No digits at all makes the conversion fail. 9999000 is the last ID whose folder name fits
    // seven digits, since the next block would end at 10000000.
    if (!ok || clip.id < 1 || clip.id > 9999000)
        return std::nullopt;
    // Whatever else the path holds, it must be the one this pair's clip has.
    if (pathInTable(clip) != path)
        return std::nullopt;
    return clip;
}

// Searches the currently selected source. An unknown drive or refused pair name gives an empty
// path, which counts as not found.
std::optional<FoundClip> AudioStore::findClip(AudioSlot slot, int id) const
{
    for (bool scrambled : {true, false}) {
        const QString p = clipPath(slot, id, scrambled);
        if (!p.isEmpty() && QFileInfo(p).isFile())
            return FoundClip{p, scrambled};
    }
    return std::nullopt;
}

// Uses the disk source even while CD/DVD is selected for playing.
QString AudioStore::recordingTarget(AudioSlot slot, int id) const
{
    // Failures here report nothing; the save that follows fails instead.
    QDir base(diskAudioRoot());
    const QString folder =
        table_ + QLatin1Char('/') + audioSlotName(slot) + QLatin1Char('/') + ID_TO_AUDIO_DIRECTORY(id);
    // mkpath() would also create a missing Audio folder, so its existence is tested first. The
    // names are tested before anything is created, which keeps new folders inside the clip tree.
    if (base.exists() && pairNamesSafe())
        base.mkpath(folder);
    // The path is returned even when the folders could not be made; it is empty when the pair's
    // names were refused.
    return clipPath(slot, id, false, AudioSource::Disk);
}
