#pragma once

#include "RecordCopy.h"

#include "audio/AudioStore.h"

#include <QString>
#include <QStringList>

// The recordings a set-up package carries: Tesmoli/Audio/<table>/ in the setup
// file's folder, laid out below it as the installation's clip tree below Audio/<table>/.
namespace PackageClips {

// The root from which an AudioStore finds a package's clips: the setup file's folder + "Tesmoli/".
QString packageRoot(const QString& setupPath);

// The clips of a package being written. They are copied into a folder of their own
// beside the package's table folder, which takes that folder's place only once the
// copy is complete; until finish() the previous package's clips can come back.
class Writer {
public:
    // installation: the exported pair's store on the installation.
    Writer(const AudioStore& installation, const QString& table, const QString& setupPath);
    // Removes copied clips that were never put in place, and brings the previous
    // package's clips back when finish() was not reached.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Copies every clip of the pair. Throws TSLError naming the file that could not be written.
    void copy(const RecordCopy::Progress& progress);
    // The copied clips become the package's; the previous ones wait aside.
    void putInPlace();
    // The package is complete: the previous clips go.
    void finish();

private:
    void removeEmptyAudioFolder() const;

    AudioStore installation_;
    QString audio_;    // the package's Audio folder
    QString final_;    // its table folder
    QString part_;     // where the clips are copied
    QString previous_; // where the previous package's clips wait
    bool sameTree_ = false;
    bool placed_ = false;
    bool finished_ = false;
};

// What an attach did with a package's clips.
struct Brought {
    QStringList written; // clip files written into the installation
    int kept = 0;        // clips whose file the installation already had, left as they were
    int leftOut = 0;     // entries of the package that are no clip of the pair
};

// Copies the clips of `package` (the package's store, with the names they were
// written with) into `installation` (the attached pair's store), each under the
// installation's name; an existing file is never replaced. Throws TSLError on a
// failed copy, after removing what it wrote.
Brought bringIn(const AudioStore& package, const AudioStore& installation, const RecordCopy::Progress& progress);
// Removes what bringIn wrote, when the attach fails after it.
void remove(const Brought& brought);

} // namespace PackageClips
