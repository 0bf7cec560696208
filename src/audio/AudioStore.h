#pragma once

#include <QString>
#include <functional>
#include <optional>

// The clip slots of a record. L3 is only ever read (third answer clip in direction P-L).
enum class AudioSlot { L1, L2, L3, R1, R2, R3 };
enum class AudioSource { Disk, CdDvd };

// "_" + first ID + "_" + last ID of the 1000 IDs sharing one folder, each with 7 digits.
QString ID_TO_AUDIO_DIRECTORY(int id);

QString audioSlotName(AudioSlot slot);

// A CD/DVD drive offered by the drive selector: its letter and where it is mounted.
struct AudioDrive {
    QChar letter;
    QString root; // with a trailing '/'
};
// Mounted drives: on Windows every volume by its letter; elsewhere removable media
// mounted below /media, /mnt or /run/media, lettered from "d" on in path order.
std::vector<AudioDrive> availableAudioDrives();

// One clip file of a pair: its slot, its record and its form.
struct ClipKey {
    AudioSlot slot = AudioSlot::L1;
    int id = 0;
    bool scrambled = false;
    friend bool operator==(const ClipKey&, const ClipKey&) = default;
};

struct FoundClip {
    QString path;
    bool scrambled = false;
};

// Builds every path of the clip tree from the installation root, the active pair's
// table and audio prefixes, the audio source and the record ID.
class AudioStore {
public:
    // installRoot: the folder holding Program/, Data/ and Audio/.
    explicit AudioStore(const QString& installRoot);

    void setPair(const QString& table, const QString& prefix1, const QString& prefix2);
    void setSource(AudioSource source) { source_ = source; }
    AudioSource source() const { return source_; }
    // The drive letter in the case stored (lower case from the drive selector).
    void setDrive(const QString& letter) { drive_ = letter; }
    const QString& drive() const { return drive_; }
    // Where a drive letter is mounted; the default looks it up in availableAudioDrives().
    void setDriveResolver(std::function<QString(const QString& letter)> resolver) { resolver_ = std::move(resolver); }

    QString installRoot() const { return root_; }
    QString diskAudioRoot() const { return root_ + QStringLiteral("Audio/"); }
    QString audioRoot(AudioSource source) const;
    QString audioRoot() const { return audioRoot(source_); }
    QString masterPath() const { return diskAudioRoot() + QStringLiteral("master.wav"); }

    // File name without folders: prefix + ID + suffix + extension.
    QString clipFileName(AudioSlot slot, int id, bool scrambled) const;
    // The folder a clip lies in, with its trailing '/'; empty where clipPath is.
    QString clipFolder(AudioSlot slot, int id, bool scrambled, AudioSource source) const;
    QString clipPath(AudioSlot slot, int id, bool scrambled, AudioSource source) const;
    QString clipPath(AudioSlot slot, int id, bool scrambled) const { return clipPath(slot, id, scrambled, source_); }
    QString clipPath(const ClipKey& clip, AudioSource source) const
    {
        return clipPath(clip.slot, clip.id, clip.scrambled, source);
    }
    // The pair's folder in a source's tree, with its trailing '/'; empty where clipPath is.
    QString tableFolder(AudioSource source) const;
    // Where a clip lies below the table folder: slot/thousand folder/[Awf/]file name.
    QString pathInTable(const ClipKey& clip) const;
    // The clip that a path below the table folder names in this pair's naming, exactly
    // as pathInTable writes it; nothing for any other path ("..", another prefix,
    // suffix, folder or extension, a leading zero), so that outside names are safe.
    std::optional<ClipKey> clipAt(const QString& pathInTable) const;
    // The scrambled clip when it exists, else the plain one, else nothing.
    std::optional<FoundClip> findClip(AudioSlot slot, int id) const;
    // The plain clip on the disk source, its folders made when missing (the Audio folder itself is not).
    QString recordingTarget(AudioSlot slot, int id) const;

    // False for a table or prefix that could lead out of the clip tree; such a pair has no clips.
    bool pairNamesSafe() const { return namesSafe_; }

private:
    QString root_;
    QString table_, prefix1_, prefix2_;
    bool namesSafe_ = false;
    AudioSource source_ = AudioSource::Disk;
    QString drive_ = QStringLiteral("E");
    std::function<QString(const QString&)> resolver_;
};
