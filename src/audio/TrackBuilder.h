#pragma once

#include "AudioStore.h"
#include "core/ActivePair.h"
#include "core/Selection.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class TSLDatabase;
class TWaveStream;
struct TWaveFormatEx;

// The pause appended after a clip; the value is its length in seconds.
enum class TrackPause { None = 0, Two = 2, Five = 5, Ten = 10 };
// Frames of the installed pause file (pause02/05/10.wav); 0 for None.
qint64 pauseFrames(TrackPause pause);
QString pauseFileName(TrackPause pause);

// Lower and upper bounds of the counters, and the record limit.
using TrackFilter = CounterFilter;

// The five positions a record's clips are taken from, in track order.
enum TrackPosition { Question1 = 0, Question2, Answer1, Answer2, Answer3, TrackPositionCount };
// Clip counts by slot folder, as the dialog shows them: OUT_L1, OUT_L2, OUT_R1, OUT_R2, OUT_R3.
enum TrackCountSlot { CountL1 = 0, CountL2, CountR1, CountR2, CountR3, TrackCountSlotCount };

// Everything one build depends on: the dialog's working copy of the choices.
struct TrackOptions {
    Choice choice;
    TrackFilter filter;
    std::array<bool, TrackPositionCount> take{true, true, true, true, true}; // AUDIO_ALLOWPLAY_L1 ... R3
    TrackPause afterQuestion = TrackPause::Five;
    TrackPause afterAnswer = TrackPause::Two;
    AudioSource source = AudioSource::Disk;
    QString drive = QStringLiteral("d");
};

// A selected record as the list shows it (columns 0 to 13 of the overview grid).
struct TrackRecord {
    int id = 0;
    QString first, second; // L1 and L2, swapped in direction P-L
    int good = 0, bad = 0;
    std::array<QString, 7> extras; // baseq, q1, q2, q3, basew, q4, q5
};

struct TrackCount {
    bool cancelled = false; // stopped by the count progress; the rest is empty
    qint64 totalFrames = 0; // clips and pauses, without the opening sound
    std::array<int, TrackCountSlotCount> clips{};
    int maxGood = 0, maxBad = 0; // MG, MB
    std::vector<TrackRecord> records;
};

struct TrackResult {
    bool built = false;     // the named file now holds the finished track
    bool cancelled = false; // stopped by the progress callback; nothing was written
    bool notice = false;    // a scrambled clip went into the track
    qint64 frames = 0;      // frames of the track, the opening sound included
    TrackCount count;
};

// The bars of the list show at most the 30 highest steps below the maximum.
int trackWindowedValue(int value, int maximum);

// Strings the clips of the selected records into one wave file: the opening sound,
// then per record in ID order each taken clip followed by its pause. Failures
// throw EWaveStreamError or TSLError with their fixed messages.
class TrackBuilder {
public:
    // installRoot: the folder holding Program/, Data/ and Audio/; installPath: the
    // installation path setting, empty when there is none.
    TrackBuilder(TSLDatabase& db, const ActivePair& pair, const QString& installRoot,
                 const QString& installPath = QString());

    void setDriveResolver(std::function<QString(const QString& letter)> resolver);

    // Called with the frames appended so far and the counted total; false stops the build.
    // It is called every few records also while no frames move, so a caller can keep
    // its window painting through records without clips.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // Called every few records of the counting pass (on its own and inside a build)
    // with the steps done and the steps in all: each selected row is read, then its
    // clips looked up. False stops the count, and a build with it.
    void setCountProgress(Progress progress) { countProgress_ = std::move(progress); }

    // The counting pass: the selected records, their clips' frames and pauses.
    TrackCount count(const TrackOptions& options);
    // Counts, then writes the track. A name not ending exactly in ".wav" builds nothing.
    // The track is written beside the target and only replaces it once complete, so a
    // failure or a cancel leaves no partial track and any earlier file as it was.
    TrackResult build(const TrackOptions& options, const QString& fileName, const Progress& progress = {});

    static bool acceptsTrackName(const QString& fileName);
    // The name a track is saved under: ending in ".wav" as the builder wants it, so
    // that a name typed without the ending (or with another case of it) still builds.
    static QString trackFileName(const QString& chosen);

    // Where a position's clips are read, and where the opening sound and pauses are.
    QString clipRoot(const TrackOptions& options, TrackPosition position) const;
    QString audioBase(const TrackOptions& options) const;
    // The clip slot a position takes in a direction; false for answer 3 in P-L.
    static bool positionSlot(TrackPosition position, Direction direction, AudioSlot& slot);

private:
    struct Pass;
    struct Steps;
    void runPass(const TrackOptions& options, Pass& pass, const std::vector<TrackRecord>& records);
    std::vector<TrackRecord> selectRecords(const TrackOptions& options, int& maxGood, int& maxBad, Steps& steps);
    std::optional<FoundClip> findClip(const QString& root, AudioSlot slot, int id) const;
    const QSet<QString>& filesIn(const QString& folder) const;

    TSLDatabase& db_;
    ActivePair pair_;
    QString installPath_;
    AudioStore store_;
    Progress countProgress_;
    // The file names of each clip folder a pass has looked into, listed once per pass:
    // asking the file system about every clip of every record took most of a long pass.
    mutable QHash<QString, QSet<QString>> folderFiles_;
};
