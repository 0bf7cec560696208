/*
 * Turns a selection of vocabulary records into one wave file in two passes over the same loop. The
 * counting pass reads the matching rows from the database, looks up their clips and adds up
 * frames. The appending pass then copies the same kinds of sound into the track, using the counted
 * frames as the total for its progress. Both go through runPass, and a Pass object tells it
 * whether to count or to append. A progress callback that returns false raises an internal
 * exception, which count and build turn into a cancelled flag. The track's format is that of the
 * opening sound, and clips that differ are converted to it.
 */
#include "TrackBuilder.h"

#include "PartialTrack.h"
#include "PcmConvert.h"
#include "Scramble.h"
#include "waveio.h"

#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <vector>

// Used for counting only, since a build appends the pause file itself. The figures must therefore
// match the files, or the progress total drifts. A clip of 22050 frames followed by Five adds
// 22050 + 110109 = 132159 frames.
qint64 pauseFrames(TrackPause pause)
{
    switch (pause) {
    case TrackPause::Two:
        return 44044;
    case TrackPause::Five:
        return 110109;
    case TrackPause::Ten:
        return 220223;
    case TrackPause::None:
        break;
    }
    return 0;
}

// None gives an empty name, so a caller tests for None before joining the name to a folder.
QString pauseFileName(TrackPause pause)
{
    switch (pause) {
    case TrackPause::Two:
        return QStringLiteral("pause02.wav");
    case TrackPause::Five:
        return QStringLiteral("pause05.wav");
    case TrackPause::Ten:
        return QStringLiteral("pause10.wav");
    case TrackPause::None:
        break;
    }
    return {};
}

// Slides the top 30 steps below the maximum down to zero. With a maximum of 50 the offset is 20,
// so 50 shows as 30, 35 as 15, and 12 is cut off at 0. A maximum of 30 or less leaves values
// unchanged.
int trackWindowedValue(int value, int maximum)
{
    constexpr int window = 30;
    if (maximum <= window)
        return value;
    const int shown = value - (maximum - window);
    return shown < 0 ? 0 : shown;
}

namespace {

// Samples move in reads of this many frames.
constexpr qint64 kFramesPerRead = TPCMWaveReader::MaxPcmFramesPerRead;

// Thrown by the progress step when the caller asked to stop.
struct BuildCancelled {};

// Records between two calls of a progress function when no frames move.
constexpr int kRecordsPerBeat = 64;

// Decides between copying frames straight through and converting them. The format tag is left out
// because both sides are formats a PCM reader reports.
bool sameLayout(const TWaveFormatEx& a, const TWaveFormatEx& b)
{
    return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample &&
           a.nBlockAlign == b.nBlockAlign;
}

// Frames a clip of `from` occupies once converted to `to` (the rule of convertPcm).
qint64 framesInTrack(qint64 frames, const TWaveFormatEx& from, const TWaveFormatEx& to)
{
    // A rate of 0 would divide by zero, so such a clip keeps its count. Otherwise the count scales
    // with the rate and the fraction is dropped: 1001 frames at 44100 Hz become 500 at 22050 Hz.
    if (from.nSamplesPerSec == to.nSamplesPerSec || from.nSamplesPerSec == 0)
        return frames;
    return qint64(double(frames) * to.nSamplesPerSec / from.nSamplesPerSec);
}

// Each side of the pair has its own encoding flag, so the flag passed must belong to the side the
// bytes came from.
QString decoded(const QByteArray& bytes, bool unicodeSide)
{
    return unicodeSide ? UnicodeToStr(bytes) : CodePage::toUnicode(bytes);
}

// An empty path stays empty instead of becoming "/", because clipRoot takes empty to mean that no
// installation path is set.
QString withSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// The steps of a counting pass, reported every few records.
struct TrackBuilder::Steps {
    const Progress* progress = nullptr;
    qint64 done = 0;
    qint64 total = 0;

    void advance()
    {
        // With 64 records per beat, the callback hears of steps 64, 128 and so on; the last
        // partial group is covered by the final report in count.
        if (++done % kRecordsPerBeat == 0)
            report();
    }
    void report() const
    {
        // The clamp keeps the bar from passing its end should more rows be read than were counted
        // beforehand.
        if (progress && *progress && !(*progress)(std::min(done, total), total))
            throw BuildCancelled{};
    }
};

// Working state of one runPass. Counting fills count and uses steps and trackFormat; appending
// needs out, base, progress and total, and sets notice when a scrambled clip is used.
struct TrackBuilder::Pass {
    bool appending = false;
    Steps* steps = nullptr; // the counting pass's
    TWaveStream* out = nullptr;
    std::optional<TWaveFormatEx> trackFormat; // known when the opening sound could be read
    QString base;                             // audio base folder
    const Progress* progress = nullptr;
    qint64 done = 0;
    qint64 total = 0;
    bool notice = false;
    TrackCount* count = nullptr;
    std::vector<char> buffer;

    // The exception leaves through runPass up to build, which deletes the unfinished file.
    void advance(qint64 frames)
    {
        done += frames;
        if (progress && *progress && !(*progress)(done, total))
            throw BuildCancelled{};
    }

    // One record visited: now and then the caller hears of it even when no frames move.
    void beat()
    {
        // Counting always moves the step counter. Appending repeats the current frame position
        // instead, so the callback can still cancel while records have no clips.
        if (steps)
            steps->advance();
        else if (appending && ++records % kRecordsPerBeat == 0)
            advance(0);
    }
    int records = 0;

    // Cuts the data into reads of at most kFramesPerRead frames, so a long converted clip still
    // reports progress and can be cancelled between pieces. Offsets are in bytes, hence the
    // multiplication by the block size.
    void writeFrames(const char* data, qint64 frames)
    {
        const int align = out->format().nBlockAlign;
        for (qint64 at = 0; at < frames; at += kFramesPerRead) {
            const qint64 n = std::min(kFramesPerRead, frames - at);
            out->write(data + at * align, n);
            advance(n);
        }
    }

    // Appends every PCM frame of a wave stream, converted when its format is not the track's.
    void append(TWaveStream& source)
    {
        // The reader hands out PCM whatever the source is stored as, so the comparison below uses
        // the decoded format and not the one in the file.
        TPCMWaveReader reader(source);
        const TWaveFormatEx& in = reader.pcmFormat();
        const int align = in.nBlockAlign;
        // Frames of any size fit: the transfer buffer grows with the block size.
        buffer.resize(size_t(std::max<qint64>(16000, kFramesPerRead * align)));
        if (sameLayout(in, out->format())) {
            for (;;) {
                const qint64 got = reader.readPCM(buffer.data(), kFramesPerRead);
                if (got <= 0)
                    break;
                out->write(buffer.data(), got);
                advance(got);
            }
            return;
        }
        // The whole clip is gathered before converting, so a change of rate is rounded once per
        // clip, as framesInTrack counts it, and not once per read.
        QByteArray pcm;
        for (;;) {
            const qint64 got = reader.readPCM(buffer.data(), kFramesPerRead);
            if (got <= 0)
                break;
            pcm.append(buffer.data(), got * align);
        }
        const PcmFormat from = pcmFormatOf(in);
        const PcmFormat to = pcmFormatOf(out->format());
        if (!from.valid() || !to.valid())
            throw EWaveStreamError("Unable to convert sample.");
        const QByteArray converted = convertPcm({from, pcm}, to);
        writeFrames(converted.constData(), converted.size() / to.bytesPerFrame());
    }

    void appendFile(const QString& path)
    {
        TFileWaveStream source(path);
        append(source);
    }

    void appendScrambled(const QString& path)
    {
        // The flag ends up in TrackResult::notice, telling the caller that scrambled material is
        // in the track.
        notice = true;
        // Unscrambled in memory: no plain copy of the clip is left on disk, even after a failure.
        TMemoryWaveStream source(Unscramble(path));
        append(source);
    }

    qint64 clipFrames(const FoundClip& clip) const
    {
        // Without a track format the clip's own frame count is returned, so the total is then
        // exact only for clips already at the track's rate.
        TFileWaveStream file(clip.path);
        TWaveFormatEx format;
        qint64 frames = 0;
        // The first block of a scrambled clip is plain and holds the header, so a PCM
        // clip is counted from it as it is; a compressed one must be decoded.
        if (clip.scrambled && file.format().wFormatTag != WAVE_FORMAT_PCM) {
            TMemoryWaveStream plain(Unscramble(clip.path));
            TPCMWaveReader reader(plain);
            format = reader.pcmFormat();
            frames = reader.length();
        } else {
            TPCMWaveReader reader(file);
            format = reader.pcmFormat();
            frames = reader.length();
        }
        return trackFormat ? framesInTrack(frames, format, *trackFormat) : frames;
    }
};

// The slash added to the installation path lets clipRoot append "Audio/" directly. The store gets
// the same pair whose table selectRecords queries, which keeps record IDs and clip folders in
// step.
TrackBuilder::TrackBuilder(TSLDatabase& db, const ActivePair& pair, const QString& installRoot,
                           const QString& installPath)
    : db_(db), pair_(pair), installPath_(withSlash(installPath)), store_(installRoot)
{
    store_.setPair(pair.table, pair.audioPrefix1, pair.audioPrefix2);
}

void TrackBuilder::setDriveResolver(std::function<QString(const QString&)> resolver)
{
    store_.setDriveResolver(std::move(resolver));
}

// The comparison minds case, so "a.WAV" is refused here; trackFileName turns it into an accepted
// name.
bool TrackBuilder::acceptsTrackName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".wav"), Qt::CaseSensitive);
}

// "a" becomes "a.wav", "a.WAV" becomes "a.wav", and "a.mp3" becomes "a.mp3.wav". An empty name
// stays empty and is later refused by build.
QString TrackBuilder::trackFileName(const QString& chosen)
{
    const QLatin1String ending(".wav");
    if (chosen.isEmpty() || acceptsTrackName(chosen))
        return chosen;
    if (chosen.endsWith(ending, Qt::CaseInsensitive))
        return chosen.left(chosen.size() - ending.size()) + ending;
    return chosen + ending;
}

// Questions take the clips of the language asked, answers those of the other one, so direction P-L
// swaps L and R. The third answer exists on the R side alone; in P-L the slot is still written, so
// callers must go by the return value.
bool TrackBuilder::positionSlot(TrackPosition position, Direction direction, AudioSlot& slot)
{
    const bool lp = direction == Direction::LP;
    switch (position) {
    case Question1:
        slot = lp ? AudioSlot::L1 : AudioSlot::R1;
        return true;
    case Question2:
        slot = lp ? AudioSlot::L2 : AudioSlot::R2;
        return true;
    case Answer1:
        slot = lp ? AudioSlot::R1 : AudioSlot::L1;
        return true;
    case Answer2:
        slot = lp ? AudioSlot::R2 : AudioSlot::L2;
        return true;
    case Answer3:
        slot = AudioSlot::R3;
        return lp;
    default:
        return false;
    }
}

QString TrackBuilder::clipRoot(const TrackOptions& options, TrackPosition position) const
{
    if (options.source == AudioSource::Disk)
        return store_.diskAudioRoot();
    // The drive is set on a copy, so looking at another drive leaves the builder's own store as it
    // was.
    AudioStore drive = store_;
    drive.setDrive(options.drive);
    const QString driveRoot = drive.audioRoot(AudioSource::CdDvd);
    // The second question is read from the drive itself even when the installation lies on that
    // drive; the other positions then use the installation's Audio folder.
    if (position == Question2)
        return driveRoot;
    // The installation itself may sit on the chosen drive.
    if (!installPath_.isEmpty() && installPath_.left(1) == options.drive)
        return installPath_ + QStringLiteral("Audio/");
    return driveRoot;
}

QString TrackBuilder::audioBase(const TrackOptions& options) const
{
    return clipRoot(options, Question1);
}

// Looks for the scrambled clip first and takes the plain one only when there is none. The folder
// is worked out for the disk, its audio root is cut off by length, and the rest is attached to the
// given root. That is why the lookup asks for AudioSource::Disk even when reading from a drive.
std::optional<FoundClip> TrackBuilder::findClip(const QString& root, AudioSlot slot, int id) const
{
    if (root.isEmpty())
        return std::nullopt;
    const int prefix = int(store_.diskAudioRoot().size());
    for (bool scrambled : {true, false}) {
        // The tree below the audio folder is the same on every source.
        const QString onDisk = store_.clipFolder(slot, id, scrambled, AudioSource::Disk);
        if (onDisk.isEmpty())
            return std::nullopt;
        const QString folder = root + onDisk.mid(prefix);
        const QSet<QString>& files = filesIn(folder);
        if (files.isEmpty())
            continue;
        const QString name = store_.clipFileName(slot, id, scrambled);
        if (files.contains(name))
            return FoundClip{folder + name, scrambled};
    }
    return std::nullopt;
}

// Lists a folder on first use and answers from memory afterwards; a folder that is missing or
// empty is remembered as an empty set. The reference points into the hash, so use it before asking
// for another folder, as an insertion may move the entries.
const QSet<QString>& TrackBuilder::filesIn(const QString& folder) const
{
    auto files = folderFiles_.find(folder);
    if (files == folderFiles_.end()) {
        // Files and links to files, as a file test on each name would find them.
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files = folderFiles_.insert(folder, QSet<QString>(names.begin(), names.end()));
    }
    return *files;
}

// Runs three kinds of query over one condition: the two counter maxima, the number of rows, and
// the rows themselves in ID order. Throws BuildCancelled when the progress callback says stop.
std::vector<TrackRecord> TrackBuilder::selectRecords(const TrackOptions& options, int& maxGood, int& maxBad,
                                                     Steps& steps)
{
    const User user = options.choice.user;
    const Direction direction = options.choice.direction;
    const QString good = rightCounter(user, direction);
    const QString bad = wrongCounter(user, direction);
    Scope scope = options.choice.scope;
    // The table comes from the builder's pair, whatever the choice holds, because clips are looked
    // up for that pair.
    scope.table = pair_.table;

    SqlClause where = scopeClause(scope);
    const TrackFilter& f = options.filter;
    where += f.conditions(good, bad);
    // Kept apart from the condition because ORDER BY has to stand between the two in the row
    // query. The parameters follow the same order: condition first, limit last.
    const SqlClause limit = f.limitClause();

    auto maximum = [this, &where, &limit](const QString& column, const QString& alias) {
        TSLDataSet ds(&db_);
        SLParams params = where.params;
        params += limit.params;
        ds.setSQL(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") as ") + alias + QLatin1Char(' ') +
                      where.text + limit.text,
                  params);
        ds.Open();
        // MAX over no matching rows is NULL, which reads as 0 here.
        return ds.Eof() ? 0 : int(ds.FieldByName(alias).AsIntegerOr(0));
    };
    maxGood = maximum(good, QStringLiteral("MG"));
    maxBad = maximum(bad, QStringLiteral("MB"));

    SLParams params = where.params;
    params += limit.params;
    const QString select = QStringLiteral("SELECT Id, L1, L2, ") + good + QStringLiteral(" AS good, ") + bad +
                           QStringLiteral(" AS bad, baseq, q1, q2, q3, basew, q4, q5 ") + where.text +
                           QStringLiteral(" ORDER BY ID") + limit.text;
    {
        // Counting the full select as a subquery makes the limit apply. The total is doubled
        // because a row takes one step when read and one when its clips are looked up: 100 rows
        // make 200 steps.
        TSLDataSet selected(&db_);
        selected.setSQL(QStringLiteral("SELECT count(*) FROM (") + select + QLatin1Char(')'), params);
        selected.Open();
        steps.total = 2 * selected.Field(0).AsIntegerOr(0);
    }
    steps.report();

    // The rows are read one by one rather than all at once, so the steps are reported
    // while a long selection is read too.
    std::vector<TrackRecord> records;
    records.reserve(size_t(steps.total / 2));
    const bool u1 = pair_.l1Unicode, u2 = pair_.l2Unicode;
    bool cancelled = false;
    db_.ReadSQL(select, params, [&](sqlite3_stmt* st) {
        // A NULL column comes back as a null pointer with length 0 and so turns into an empty
        // array.
        auto bytes = [st](int column) {
            return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                              sqlite3_column_bytes(st, column));
        };
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // The exception must not pass through the storage layer's call, so it is held as a
            // flag and thrown again once ReadSQL has returned.
            try {
                steps.advance();
            } catch (const BuildCancelled&) {
                cancelled = true; // the statement is finished by the storage layer first
                return SQLITE_DONE;
            }
            // A record without a first-language text is left out of both the list and the track.
            // Its lookup step is then never taken, which count makes up for at the end.
            const QByteArray l1 = bytes(1);
            if (l1.isEmpty())
                continue;
            TrackRecord r;
            r.id = int(sqlite3_column_int64(st, 0));
            const QString t1 = decoded(l1, u1);
            const QString t2 = decoded(bytes(2), u2);
            r.first = direction == Direction::PL ? t2 : t1;
            r.second = direction == Direction::PL ? t1 : t2;
            r.good = int(sqlite3_column_int64(st, 3));
            r.bad = int(sqlite3_column_int64(st, 4));
            // Selected columns 5 to 11 hold the extras, so i = 3 reads column 8 (q3) with the
            // first side's encoding and i = 4 reads column 9 (basew) with the second's.
            for (int i = 0; i < 7; ++i) // baseq, q1, q2, q3 on the L1 side; basew, q4, q5 on the L2 side
                r.extras[size_t(i)] = decoded(bytes(5 + i), i < 4 ? u1 : u2);
            records.push_back(std::move(r));
        }
        return rc;
    });
    if (cancelled)
        throw BuildCancelled{};
    return records;
}

// The one loop behind counting and building. Sharing it keeps the order of clips, the skipping of
// missing ones and the choice of pause the same in both, so the counted total fits what is
// appended.
void TrackBuilder::runPass(const TrackOptions& options, Pass& pass, const std::vector<TrackRecord>& records)
{
    const Direction direction = options.choice.direction;
    folderFiles_.clear(); // each pass sees the clips as they are now
    // Roots are worked out once per position, as they depend on the options and not on the record.
    QString roots[TrackPositionCount];
    for (int p = 0; p < TrackPositionCount; ++p)
        roots[p] = clipRoot(options, TrackPosition(p));

    // Clips are tallied by the slot they come from, not by position: in P-L the first question
    // adds to CountR1.
    auto countSlot = [](AudioSlot slot) {
        switch (slot) {
        case AudioSlot::L1:
            return CountL1;
        case AudioSlot::L2:
            return CountL2;
        case AudioSlot::R1:
            return CountR1;
        case AudioSlot::R2:
            return CountR2;
        default:
            return CountR3;
        }
    };

    for (const TrackRecord& record : records) {
        pass.beat();
        if (record.id == 0)
            continue; // ID 0 has no clips
        for (int p = 0; p < TrackPositionCount; ++p) {
            // The slot has no value until positionSlot has filled it, so it is read only after
            // that call returned true.
            AudioSlot slot;
            if (!options.take[size_t(p)] || !positionSlot(TrackPosition(p), direction, slot))
                continue;
            const std::optional<FoundClip> clip = findClip(roots[p], slot, record.id);
            if (!clip)
                continue; // a missing clip is skipped, and so is its pause
            const TrackPause pause = p <= Question2 ? options.afterQuestion : options.afterAnswer;
            if (pass.appending) {
                if (clip->scrambled)
                    pass.appendScrambled(clip->path);
                else
                    pass.appendFile(clip->path);
                // Pauses go through the same append as clips and are converted too if their format
                // differs from the track's.
                if (pause != TrackPause::None)
                    pass.appendFile(pass.base + pauseFileName(pause));
            } else {
                pass.count->totalFrames += pass.clipFrames(*clip) + pauseFrames(pause);
                ++pass.count->clips[size_t(countSlot(slot))];
            }
        }
    }
}

// Can run alone for a preview or as the first half of build. Only a cancel is turned into a
// result; database errors and unreadable clips reach the caller as exceptions.
TrackCount TrackBuilder::count(const TrackOptions& options)
{
    TrackCount result;
    Steps steps;
    steps.progress = &countProgress_;
    try {
        result.records = selectRecords(options, result.maxGood, result.maxBad, steps);
        Pass pass;
        pass.count = &result;
        pass.steps = &steps;
        pass.base = audioBase(options);
        // Clips of another format are counted as they will be once converted.
        try {
            TFileWaveStream start(pass.base + QStringLiteral("trackstart.wav"));
            pass.trackFormat = TPCMWaveReader(start).pcmFormat();
        } catch (const EWaveStreamError&) {
            // The build reports a missing opening sound; a count does without it.
        }
        runPass(options, pass, result.records);
        // Skipped records leave the step count short, so it is set to the total to finish the bar.
        // This last report can still cancel.
        steps.done = steps.total;
        steps.report();
    } catch (const BuildCancelled&) {
        // A half-filled count is thrown away so that nobody takes its numbers for a complete one.
        result = TrackCount{};
        result.cancelled = true;
    }
    return result;
}

// Order matters here: count, open the opening sound, write the partial file, then rename it over
// the target. Errors before the rename leave an earlier track untouched.
TrackResult TrackBuilder::build(const TrackOptions& options, const QString& fileName, const Progress& progress)
{
    TrackResult result;
    if (!acceptsTrackName(fileName))
        return result;
    // The count comes first because its frame total is the progress total below, and its records
    // are the ones appended, so the selection is not queried again.
    result.count = count(options);
    if (result.count.cancelled) {
        result.cancelled = true;
        return result;
    }

    const QString base = audioBase(options);
    // Opened before any file is created, so a missing opening sound throws without leaving
    // anything to tidy up.
    TFileWaveStream start(base + QStringLiteral("trackstart.wav"));
    TPCMWaveReader startReader(start);

    // The track grows in a file of its own beside the target and replaces the target at the end.
    const QFileInfo target(fileName);
    PartialTrack::removeStale(target.absolutePath());
    QString partial;
    {
        // Serves only to reserve an unused name. Automatic removal is off because the file must
        // outlive this block, whose end closes it so that the wave stream can open it by name.
        QTemporaryFile tmp(PartialTrack::fileTemplate(target));
        tmp.setAutoRemove(false);
        if (!tmp.open())
            throw EWaveStreamError("Can't open file stream.");
        partial = tmp.fileName();
    }
    try {
        // Declared inside the try block, so on an exception the stream is destroyed before the
        // handlers delete its file.
        TFileWaveStream out(partial, startReader.pcmFormat());
        Pass pass;
        pass.appending = true;
        pass.out = &out;
        pass.base = base;
        pass.progress = &progress;
        pass.total = result.count.totalFrames;
        std::vector<char> buffer(size_t(std::max<qint64>(16000, kFramesPerRead * out.format().nBlockAlign)));
        // These frames bypass the pass's progress because the counted total leaves the opening
        // sound out; result.frames does include them.
        for (;;) {
            const qint64 got = startReader.readPCM(buffer.data(), kFramesPerRead);
            if (got <= 0)
                break;
            out.write(buffer.data(), got);
        }
        runPass(options, pass, result.count.records);
        out.close();
        result.frames = out.length();
        result.notice = pass.notice;
    } catch (const BuildCancelled&) {
        QFile::remove(partial);
        result.cancelled = true;
        return result;
    } catch (...) {
        // Any other failure is passed on unchanged once the partial file is gone.
        QFile::remove(partial);
        throw;
    }

    // A temporary file is private to its owner on Unix. A new track is made readable for everyone
    // instead, and a replaced one keeps the permissions it had.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (target.exists())
        permissions = QFile::permissions(target.absoluteFilePath());
    QFile::setPermissions(partial, permissions);
    std::error_code error;
    // This rename replaces an existing target, which QFile::rename refuses to do.
    std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error) {
        QFile::remove(partial);
        throw EWaveStreamError("Error writing to file.");
    }
    result.built = true;
    return result;
}
