/*
 * Builds audio tracks from small clips in a throw-away installation and compares the result sample
 * by sample with a track assembled by hand: the opening sound, then each clip followed by its
 * pause. The first fixture drives the builder directly through count and build, covering record
 * choice, formats, drives, failure, cancelling and progress. The second puts the dialog on top of
 * the same data and replaces its file chooser and messages with recorders, so its buttons can be
 * clicked without a modal window. The dialog reads its context through a callback, so a test sets
 * the main window's choices before it shows the dialog. The placement test stands apart and needs
 * no records.
 */
#include "WaveFixtures.h"
#include "audio/AudioStore.h"
#include "audio/LBackup.h"
#include "audio/Scramble.h"
#include "audio/TrackBuilder.h"
#include "audio/TrackBuilderList.h"
#include "audio/waveio.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "support/ChildProcess.h"
#include "support/TempInstall.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A pair "trk" in a throw-away installation, with helpers that put clips into its
// audio tree and read a built track back.
class TrackBuilderFixture : public ::testing::Test {
protected:
    // The pair and the store must agree on table and prefixes, because the tests place clips
    // through the store and the builder looks for them through the pair.
    void SetUp() override
    {
        db.DBName = install.dbPath();
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("trk"), false, false));
        db.Commit();
        pair.table = QStringLiteral("trk");
        pair.audioPrefix1 = QStringLiteral("ta");
        pair.audioPrefix2 = QStringLiteral("tb");
        pair.name = QStringLiteral("Track pair");
        pair.l1Name = QStringLiteral("First");
        pair.l2Name = QStringLiteral("Second");
        store.setPair(pair.table, pair.audioPrefix1, pair.audioPrefix2);
    }

    // Records 1..n without clips, in one go.
    void addRecords(int n)
    {
        // The recursive query counts from 1 up to the bound value and inserts all rows in one
        // statement, which keeps selections of thousands of records quick to set up. The first row
        // comes without a test of the limit, so n must be at least 1.
        db.ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?) "
                                  "INSERT INTO trk (Id, L1, L2, Lesson, Typeq) SELECT i, 'w'||i, 'two', 1, 1 FROM n"),
                   {n});
        db.Commit();
    }

    // The second text is fixed, so an empty l1 is the only way a test makes a record without text.
    // The last argument fills the first user's count of right answers; the second user's counters
    // stay at their default.
    void addRecord(int id, const QString& l1, int lesson = 1, int typeq = 1, int goodWA = 0)
    {
        db.ExecSQL(QStringLiteral("INSERT INTO trk (Id, L1, L2, Lesson, Typeq, GoodAnsWA) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, l1.toLatin1(), QByteArray("two"), lesson, typeq, goodWA});
        db.Commit();
    }

    // A clip of constant samples, so each one is recognised in the track.
    static std::vector<qint16> clipSamples(qint16 value, int frames)
    {
        return std::vector<qint16>(size_t(frames), value);
    }

    // Takes a whole wave image rather than samples, so a test can supply other formats. The image
    // is scrambled here when asked, and the same flag selects the matching file path. The file is
    // closed on return, so a build that follows sees all its bytes; a second call for the same
    // slot and record replaces the first clip.
    void putImage(AudioSlot slot, int id, bool scrambled, const QByteArray& image)
    {
        const QString p = store.clipPath(slot, id, scrambled);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scrambled ? scrambleImage(image) : image);
    }

    void putClip(AudioSlot slot, int id, const std::vector<qint16>& samples, bool scrambled = false)
    {
        putImage(slot, id, scrambled, wavefix::pcmWave(samples));
    }

    struct Track {
        TWaveFormatEx format;
        std::vector<qint16> samples;
    };
    // The sample buffer is sized from the length in frames. That is enough only because a built
    // track is mono 16-bit, where one frame is one sample.
    static Track readTrack(const QString& path)
    {
        TFileWaveStream s(path);
        Track t;
        t.format = s.format();
        t.samples.resize(size_t(s.length()));
        s.read(t.samples.data(), s.length());
        return t;
    }

    // Read from the installation instead of being written down here, so the expected tracks follow
    // whatever opening sound is installed.
    std::vector<qint16> opening() const
    {
        return readTrack(install.audioDir() + QStringLiteral("/trackstart.wav")).samples;
    }

    static void append(std::vector<qint16>& to, const std::vector<qint16>& more)
    {
        to.insert(to.end(), more.begin(), more.end());
    }
    // A pause is expected as pure zero samples, as many as the builder's own pauseFrames gives, so
    // a pause file with noise or another length makes the comparison fail.
    static void appendPause(std::vector<qint16>& to, TrackPause pause)
    {
        to.resize(to.size() + size_t(pauseFrames(pause)), 0);
    }

    // Only the chosen positions taken: question 1, question 2, answer 1, answer 2, answer 3.
    static TrackOptions taking(std::array<bool, TrackPositionCount> take)
    {
        // The scope is left at all lessons and topics with no filter, and the pauses at their
        // defaults: Five after a question and Two after an answer, as the first test spells out.
        TrackOptions o;
        o.choice.scope.table = QStringLiteral("trk");
        o.take = take;
        return o;
    }

    QString out(const QString& name = QStringLiteral("track.wav")) const
    {
        return install.root() + QLatin1Char('/') + name;
    }

    TempInstall install;
    TSLDatabase db;
    ActivePair pair;
    // Initialised from install, so it must stay declared after it.
    AudioStore store{install.root()};
};

// The flags are positions in a record's turn, not slots. In the LP direction these two play L1 as
// the question and R1 as the answer.
const std::array<bool, TrackPositionCount> kL1AndR1{true, false, true, false, false};
const std::array<bool, TrackPositionCount> kAll{true, true, true, true, true};

TEST_F(TrackBuilderFixture, MissingClipIsSkippedWithItsPauseAndTheTrackHoldsExactlyClipsAndPauses)
{
    addRecord(1, QStringLiteral("one"));
    addRecord(2, QStringLiteral("two"));
    addRecord(3, QStringLiteral("three"));
    putClip(AudioSlot::L1, 1, clipSamples(11, 1000));
    putClip(AudioSlot::R1, 1, clipSamples(12, 900));
    // The builder must leave out the missing answer and also the Two pause that would have
    // followed it, so record 3 starts straight after the Five pause of this question.
    putClip(AudioSlot::L1, 2, clipSamples(21, 1200)); // record 2 has no R1 clip
    putClip(AudioSlot::L1, 3, clipSamples(31, 1400));
    putClip(AudioSlot::R1, 3, clipSamples(32, 700));

    TrackBuilder b(db, pair, install.root());
    const TrackResult r = b.build(taking(kL1AndR1), out());
    ASSERT_TRUE(r.built);
    // The notice is reserved for tracks that contain a scrambled clip, and all the clips here are
    // plain.
    EXPECT_FALSE(r.notice);

    std::vector<qint16> expected = opening();
    // Kept apart because the two totals differ by it: the result's frames include the opening
    // sound, while the count's totalFrames covers only clips and pauses.
    const size_t openingFrames = expected.size();
    ASSERT_GT(openingFrames, 0u);
    append(expected, clipSamples(11, 1000));
    appendPause(expected, TrackPause::Five);
    append(expected, clipSamples(12, 900));
    appendPause(expected, TrackPause::Two);
    append(expected, clipSamples(21, 1200));
    appendPause(expected, TrackPause::Five);
    append(expected, clipSamples(31, 1400));
    appendPause(expected, TrackPause::Five);
    append(expected, clipSamples(32, 700));
    appendPause(expected, TrackPause::Two);

    const Track t = readTrack(out());
    EXPECT_EQ(t.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(t.format.nChannels, 1);
    EXPECT_EQ(t.format.nSamplesPerSec, 22050u);
    ASSERT_EQ(t.samples.size(), expected.size());
    // Compared as one boolean, since a mismatch printed by EXPECT_EQ would try to show two long
    // sample vectors.
    EXPECT_TRUE(t.samples == expected);
    EXPECT_EQ(r.frames, qint64(expected.size()));
    EXPECT_EQ(r.count.totalFrames, qint64(expected.size() - openingFrames));
    EXPECT_EQ(r.count.clips[CountL1], 3);
    EXPECT_EQ(r.count.clips[CountR1], 2);
    // Record 2 is still listed although one of its clips is missing.
    EXPECT_EQ(r.count.records.size(), 3u);
}

TEST_F(TrackBuilderFixture, PositionsTakeTheirSlotsByDirectionAndThirdAnswerOnlyInLP)
{
    addRecord(1, QStringLiteral("one"));
    const AudioSlot clipSlots[5] = {AudioSlot::L1, AudioSlot::L2, AudioSlot::R1, AudioSlot::R2, AudioSlot::R3};
    // Each slot gets its own constant, 1 for L1 up to 5 for R3, so the values in the track show
    // the order in which the slots were played.
    for (int i = 0; i < 5; ++i)
        putClip(clipSlots[i], 1, clipSamples(qint16(i + 1), 100));

    // In PL the right-hand clips are the questions and the left-hand ones the answers, which turns
    // the order into 3, 4, 1, 2. There is no third answer on that side, so R3 is not played even
    // though its position is taken. The counts are kept by slot and not by position, hence the
    // zero in the last place.
    const struct {
        Direction direction;
        std::vector<qint16> order; // clip values in track order
        std::array<int, TrackCountSlotCount> counts;
    } cases[] = {
        {Direction::LP, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
        {Direction::PL, {3, 4, 1, 2}, {1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        TrackOptions o = taking(kAll);
        o.choice.direction = c.direction;
        // Without pauses the track is nothing but clips, and the expected samples can be listed by
        // value alone.
        o.afterQuestion = TrackPause::None;
        o.afterAnswer = TrackPause::None;
        TrackBuilder b(db, pair, install.root());
        const TrackResult r = b.build(o, out());
        ASSERT_TRUE(r.built);
        std::vector<qint16> expected = opening();
        for (qint16 v : c.order)
            append(expected, clipSamples(v, 100));
        EXPECT_TRUE(readTrack(out()).samples == expected) << int(c.direction);
        EXPECT_EQ(r.count.clips, c.counts) << int(c.direction);
    }
}

TEST_F(TrackBuilderFixture, ScrambledClipIsAppendedAsItsPlainSamplesAndRaisesTheNotice)
{
    addRecord(1, QStringLiteral("one"));
    // Several scrambled blocks, with samples that differ from block to block.
    std::vector<qint16> ramp(6000);
    // The values climb from -1000 to 999 and start again every 2000 samples. A constant clip would
    // not do here: swapped halves of a block would look the same as the right order.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = qint16(int(i % 2000) - 1000);
    putClip(AudioSlot::L1, 1, ramp, true);

    TrackOptions o = taking({true, false, false, false, false});
    o.afterQuestion = TrackPause::None;
    TrackBuilder b(db, pair, install.root());
    const TrackResult r = b.build(o, out());
    ASSERT_TRUE(r.built);
    EXPECT_TRUE(r.notice);
    std::vector<qint16> expected = opening();
    append(expected, ramp);
    EXPECT_TRUE(readTrack(out()).samples == expected);
    EXPECT_EQ(r.count.totalFrames, 6000);
    // No plain copy of the scrambled clip is left anywhere in the audio tree.
    EXPECT_FALSE(QFile::exists(install.audioDir() + QStringLiteral("/sndawf.wav")));
}

TEST_F(TrackBuilderFixture, ClipOfAnotherFormatIsConvertedToTheTrackFormat)
{
    addRecord(1, QStringLiteral("one"));
    using namespace wavefix;
    // Both channels carry 8000, so mixing them down to mono must give 8000 again. The 2000 frames
    // at 44100 Hz become 1000 at the track's 22050 Hz.
    QByteArray stereo44;
    for (int i = 0; i < 2000; ++i)
        stereo44 += le16(8000) + le16(8000);
    // Eight-bit wave samples are unsigned with silence at 128, so 192 becomes (192 - 128) * 256 =
    // 16384. The rate already fits there, and the 500 frames stay 500.
    const struct {
        const char* name;
        QByteArray image;
        qint64 frames; // in the track's 22050 Hz mono
        qint16 value;
    } cases[] = {
        {"stereo 44100 Hz", riff(chunk("fmt ", fmt16(1, 2, 44100, 4, 16)) + chunk("data", stereo44)), 1000, 8000},
        {"8-bit", riff(chunk("fmt ", fmt16(1, 1, 22050, 1, 8)) + chunk("data", QByteArray(500, char(192)))), 500,
         16384},
    };
    for (const auto& c : cases) {
        // Both cases use the same record and slot, and each image overwrites the one before it.
        putImage(AudioSlot::L1, 1, false, c.image);
        TrackOptions o = taking({true, false, false, false, false});
        o.afterQuestion = TrackPause::None;
        TrackBuilder b(db, pair, install.root());
        const TrackResult r = b.build(o, out());
        ASSERT_TRUE(r.built) << c.name;
        const Track t = readTrack(out());
        const size_t openingFrames = opening().size();
        EXPECT_EQ(t.format.nChannels, 1) << c.name;
        // The length is asserted before the samples are compared, so the loop below covers exactly
        // the converted clip.
        ASSERT_EQ(qint64(t.samples.size()), qint64(openingFrames) + c.frames) << c.name;
        EXPECT_EQ(r.count.totalFrames, c.frames) << c.name;
        // A deviation of 2 is allowed for rounding in the resampling and mixing.
        for (size_t i = openingFrames; i < t.samples.size(); ++i)
            ASSERT_NEAR(t.samples[i], c.value, 2) << c.name << " frame " << i;
    }
}

TEST_F(TrackBuilderFixture, RecordsAreChosenByScopeFiltersAndLimitAndEmptyL1AndIdZeroGiveNoClips)
{
    // Record 0 is expected as a row in the results but never as a clip, so "everything" gives five
    // rows and four clips.
    addRecord(0, QStringLiteral("zero"));
    addRecord(1, QStringLiteral("a"));
    addRecord(2, QString()); // empty L1: neither a row nor clips
    addRecord(3, QStringLiteral("c"), 2);
    addRecord(4, QStringLiteral("d"), 1, 2, 3);
    addRecord(5, QStringLiteral("e"), 1, 1, 5);
    // Clips are stored for records 0 and 2 as well. When they are not counted, it is the rule
    // about the record that left them out and not an absent file.
    for (int id = 0; id <= 5; ++id)
        putClip(AudioSlot::L1, id, clipSamples(qint16(id), 10));

    // Both bounds include their own value: record 4 with 3 right answers appears under "min right
    // 3" and under "max right 3". The limit of 3 takes records 0, 1 and 2, then record 2 drops out
    // for its empty text, and record 0 brings no clip, which leaves two rows and one clip. The
    // second user has no right answers, so a minimum of 1 finds nothing.
    const struct {
        const char* name;
        std::function<void(TrackOptions&)> choose;
        std::vector<int> rows;
        int clips;
    } cases[] = {
        {"everything", [](TrackOptions&) {}, {0, 1, 3, 4, 5}, 4},
        {"lesson 1", [](TrackOptions& o) { o.choice.scope.selectedLessons = true; }, {0, 1, 4, 5}, 3},
        {"phrases", [](TrackOptions& o) { o.choice.scope.topic = Topic::Phrases; }, {4}, 1},
        {"min right 3",
         [](TrackOptions& o) {
             o.filter.minGood = true;
             o.filter.minGoodN = 3;
         },
         {4, 5},
         2},
        {"max right 3",
         [](TrackOptions& o) {
             o.filter.maxGood = true;
             o.filter.maxGoodN = 3;
         },
         {0, 1, 3, 4},
         3},
        // The limit counts records before the empty ones are left out.
        {"limit 3",
         [](TrackOptions& o) {
             o.filter.limit = true;
             o.filter.limitN = 3;
         },
         {0, 1},
         1},
        {"second user's counters",
         [](TrackOptions& o) {
             o.choice.user = User::Second;
             o.filter.minGood = true;
             o.filter.minGoodN = 1;
         },
         {},
         0},
    };
    for (const auto& c : cases) {
        TrackOptions o = taking({true, false, false, false, false});
        c.choose(o);
        const TrackCount count = TrackBuilder(db, pair, install.root()).count(o);
        std::vector<int> ids;
        for (const TrackRecord& r : count.records)
            ids.push_back(r.id);
        EXPECT_EQ(ids, c.rows) << c.name;
        EXPECT_EQ(count.clips[CountL1], c.clips) << c.name;
        // Each counted clip adds its 10 frames and one Five pause, since only the first question
        // is taken. For "lesson 1" that is three times the sum.
        EXPECT_EQ(count.totalFrames, qint64(c.clips) * (10 + pauseFrames(TrackPause::Five))) << c.name;
    }
}

TEST_F(TrackBuilderFixture, NoMatchingRecordsGiveOnlyTheOpeningSound)
{
    addRecord(1, QStringLiteral("one"));
    putClip(AudioSlot::L1, 1, clipSamples(7, 100));
    TrackOptions o = taking(kAll);
    // The only record is of another type. An empty selection is no failure: the build succeeds and
    // writes a track that holds just the opening sound.
    o.choice.scope.topic = Topic::Grammar;
    const TrackResult r = TrackBuilder(db, pair, install.root()).build(o, out());
    ASSERT_TRUE(r.built);
    EXPECT_TRUE(readTrack(out()).samples == opening());
    EXPECT_TRUE(r.count.records.empty());
}

TEST_F(TrackBuilderFixture, NameWithoutTheExactWavEndingBuildsNothing)
{
    addRecord(1, QStringLiteral("one"));
    // The ending is compared with its case, so "track.WAV" is refused too. The refusal comes as
    // built being false, without an exception and before any file is created.
    for (const char* name : {"track.WAV", "track.wav.bak", "track", "track.wa"}) {
        const TrackResult r = TrackBuilder(db, pair, install.root()).build(taking(kAll), out(QLatin1String(name)));
        EXPECT_FALSE(r.built) << name;
        EXPECT_FALSE(QFile::exists(out(QLatin1String(name)))) << name;
    }
}

// Files left in the output folder besides the given ones.
QStringList leftovers(const QString& folder, const QStringList& expected)
{
    // The hidden flag is essential, because a build's partial file begins with a dot and would not
    // be listed without it.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : expected)
        names.removeAll(e);
    return names;
}

TEST_F(TrackBuilderFixture, FailuresAreReportedAndLeaveNoPartialTrackAndTheOldFileIntact)
{
    addRecord(1, QStringLiteral("one"));
    putClip(AudioSlot::L1, 1, clipSamples(5, 100));
    const QString folder = install.root() + QStringLiteral("/out");
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/old.wav");
    {
        // The inner block closes the file, so its text is on disk before the first build runs.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the learner's earlier track");
    }

    // Every failure reaches the caller as the same exception with the same text, whether the
    // output or one of the installed sounds cannot be opened. The last two cases aim at a track
    // that already exists, to prove it is not replaced until a build has succeeded.
    const struct {
        const char* name;
        std::function<void()> breakIt;
        QString fileName;
        const char* message;
    } cases[] = {
        {"unwritable output", [] {}, install.root() + QStringLiteral("/missing/folder/t.wav"),
         "Can't open file stream."},
        {"missing pause file", [this] { QFile::remove(install.audioDir() + QStringLiteral("/pause05.wav")); }, target,
         "Can't open file stream."},
        {"missing opening sound", [this] { QFile::remove(install.audioDir() + QStringLiteral("/trackstart.wav")); },
         target, "Can't open file stream."},
    };
    for (const auto& c : cases) {
        c.breakIt();
        TrackBuilder b(db, pair, install.root());
        try {
            b.build(taking(kAll), c.fileName);
            // Reached only when build returns normally; without it a case that failed to throw
            // would pass unnoticed.
            ADD_FAILURE() << c.name << ": no failure reported";
        } catch (const EWaveStreamError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        // The existing target is excluded here because it has to survive; its content is compared
        // below instead.
        if (c.fileName != target) {
            EXPECT_FALSE(QFile::exists(c.fileName)) << c.name;
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the learner's earlier track")) << c.name;
        EXPECT_EQ(leftovers(folder, {QStringLiteral("old.wav")}), QStringList()) << c.name;
    }
}

// A killed build left its hidden partial of hundreds of megabytes beside the target
// for ever. The next build into the folder removes the partials of builds that ended
// before this run began, and nothing else.
TEST_F(TrackBuilderFixture, TheNextBuildRemovesWhatKilledBuildsLeftInItsFolder)
{
    addRecord(1, QStringLiteral("one"));
    putClip(AudioSlot::L1, 1, clipSamples(5, 9000));
    const QString folder = install.root() + QStringLiteral("/out");
    QDir().mkpath(folder);

    // A build killed half-way, in a process of its own.
    const int killedBy = inChildProcess([&] {
        // The child opens a connection of its own rather than using the one it inherits from the
        // parent.
        TSLDatabase own;
        own.DBName = install.dbPath();
        own.Open();
        // The progress callback kills the process at its first call, while the partial file is
        // open. No destructor or cleanup code can run after SIGKILL, so what the build had written
        // so far stays in the folder.
        TrackBuilder(own, pair, install.root())
            .build(taking(kAll), folder + QStringLiteral("/lesson.wav"),
                   [](qint64, qint64) { return raise(SIGKILL) == 0; });
        return 0;
    });
    // The helper reports death by a signal as 128 plus the signal's number, so a child that ended
    // normally with 0 fails here.
    ASSERT_EQ(killedBy, 128 + SIGKILL);
    const QStringList killed = leftovers(folder, {});
    ASSERT_EQ(killed.size(), 1);
    // The partial is named after its target with a dot in front and a further ending behind. The
    // ending is not fixed, so only the start is checked.
    EXPECT_TRUE(killed[0].startsWith(QLatin1String(".lesson.wav."))) << killed[0].toStdString();

    const QDateTime earlierRun = QDateTime::currentDateTime().addSecs(-3600);
    auto write = [&](const QString& name, const QByteArray& bytes, const QDateTime& when) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    {
        // The partial was written a moment ago and would count as belonging to this run, so its
        // time is moved back an hour. ReadWrite opens the file without emptying it, which keeps
        // the content that the cleanup looks at.
        QFile f(folder + QLatin1Char('/') + killed[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(earlierRun, QFileDevice::FileModificationTime)) << "killed in an earlier run";
    }
    // An empty file named like a partial is removed as well, although it belongs to another
    // target: the cleanup covers the folder and not just the track now being built.
    write(QStringLiteral(".other.wav.Ab3dEf"), QByteArray(), earlierRun); // killed before it wrote a byte
    write(QStringLiteral(".fresh.wav.QwErTy"), "RIFF\0\0\0\0WAVE", QDateTime::currentDateTime().addSecs(5));
    write(QStringLiteral(".notes.wav.Xyzabc"), "not a wave file", earlierRun);
    write(QStringLiteral(".lesson.wav.swp"), "RIFF\0\0\0\0WAVE", earlierRun);
    write(QStringLiteral("lesson.wav.Abcdef"), "RIFF\0\0\0\0WAVE", earlierRun);

    ASSERT_TRUE(
        TrackBuilder(db, pair, install.root()).build(taking(kAll), folder + QStringLiteral("/lesson.wav")).built);
    // Two files must be gone, the killed build's partial and the empty one. The names are sorted
    // because the order of a folder listing should not decide the comparison.
    QStringList kept = leftovers(folder, {QStringLiteral("lesson.wav")});
    kept.sort();
    EXPECT_EQ(kept.join(QLatin1Char(' ')).toStdString(),
              ".fresh.wav.QwErTy .lesson.wav.swp .notes.wav.Xyzabc lesson.wav.Abcdef")
        << "a partial written in this run, other names and files that are not waves stay";
}

TEST_F(TrackBuilderFixture, CancelledBuildLeavesNoFileAndProgressReachesTheCountedTotal)
{
    addRecord(1, QStringLiteral("one"));
    addRecord(2, QStringLiteral("two"));
    putClip(AudioSlot::L1, 1, clipSamples(5, 9000));
    putClip(AudioSlot::L1, 2, clipSamples(6, 9000));

    TrackBuilder b(db, pair, install.root());
    int calls = 0;
    // The callback agrees twice and refuses on its third call. The build then stops in the middle
    // of writing, and neither the track nor its hidden partial may remain.
    const TrackResult cancelled = b.build(taking(kAll), out(), [&calls](qint64, qint64) { return ++calls < 3; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.built);
    EXPECT_FALSE(QFile::exists(out()));
    EXPECT_EQ(leftovers(install.root(), {}), QStringList());

    // The total starts at -1, so a build that never called back would fail the comparison with the
    // counted frames.
    qint64 last = 0, total = -1;
    // The same builder is used again after the cancelled build, which shows that cancelling leaves
    // no state behind. The progress may stand still but not go back, and it has to end exactly at
    // the count's total, which leaves out the opening sound.
    const TrackResult r = b.build(taking(kAll), out(), [&](qint64 done, qint64 t) {
        EXPECT_GE(done, last);
        last = done;
        total = t;
        return true;
    });
    ASSERT_TRUE(r.built);
    EXPECT_EQ(total, r.count.totalFrames);
    EXPECT_EQ(last, total);
}

// A long selection without clips used to run without a single call back, so the
// window stayed frozen for the whole count and build.
TEST_F(TrackBuilderFixture, LongSelectionReportsEveryFewRecordsEvenWithoutClips)
{
    addRecords(3000);
    // A single clip far into the selection: nearly all the records bring no frames, so progress
    // tied to frames alone would stay silent for long stretches.
    putClip(AudioSlot::L1, 2000, clipSamples(5, 100));
    TrackBuilder b(db, pair, install.root());
    std::vector<std::pair<qint64, qint64>> steps;
    b.setCountProgress([&steps](qint64 done, qint64 total) {
        steps.emplace_back(done, total);
        return true;
    });
    const TrackCount counted = b.count(taking(kAll));
    EXPECT_EQ(counted.records.size(), 3000u);
    // The total of 6000 is two steps for each of the 3000 records. With at most 64 steps between
    // calls, at least 6000 / 64 = 93 reports are due.
    ASSERT_GE(steps.size(), 2u * 3000 / 64);
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].first, steps[i - 1].first);
        // This is the limit that keeps a window alive: no stretch of more than 64 steps may pass
        // without a call.
        EXPECT_LE(steps[i].first - steps[i - 1].first, 64);
        EXPECT_EQ(steps[i].second, 6000);
    }
    EXPECT_EQ(steps.back().first, 6000);

    // The frames' progress hears of the records that bring none.
    int calls = 0;
    steps.clear();
    // The comma expression counts the call and then returns true, so the build goes on.
    const TrackResult built = b.build(taking(kAll), out(), [&calls](qint64, qint64) { return ++calls, true; });
    EXPECT_TRUE(built.built);
    // The build walks the records once, so the bound is 3000 / 64 = 46 calls here, half of the
    // count's.
    EXPECT_GE(calls, 3000 / 64);
    EXPECT_FALSE(steps.empty()) << "the count inside the build reports too";

    // Stopped by the count's progress: no count, and a build writes nothing.
    b.setCountProgress([](qint64 done, qint64) { return done < 1000; });
    const TrackCount stopped = b.count(taking(kAll));
    EXPECT_TRUE(stopped.cancelled);
    // A stopped count hands back an empty list rather than the records found so far, so a caller
    // cannot take a part for the whole.
    EXPECT_TRUE(stopped.records.empty());
    // The track from the build above is removed first; otherwise the last check would find that
    // file and say nothing about the cancelled build.
    ASSERT_TRUE(QFile::remove(out()));
    const TrackResult cancelled = b.build(taking(kAll), out());
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.built);
    EXPECT_FALSE(QFile::exists(out()));
}

TEST_F(TrackBuilderFixture, CdDvdSourceReadsFromTheDriveUnlessTheInstallationIsOnIt)
{
    const QString mount = install.root() + QStringLiteral("/media/");
    // Stands in for the system's drives: "e" leads to a folder inside the installation, and any
    // other letter resolves to an empty path.
    auto resolver = [mount](const QString& letter) { return letter == QLatin1String("e") ? mount : QString(); };
    const QString disk = install.root() + QStringLiteral("/Audio/");
    const QString drive = mount + QStringLiteral("Tesmoli/Audio/");
    // From the disk every position reads the installation's own Audio folder. From the CD/DVD they
    // read the drive, except where the installation path itself begins with the chosen drive: then
    // question 1 and answer 1 stay with the installation while question 2 still goes to the drive.
    // A drive that cannot be resolved gives empty roots.
    const struct {
        AudioSource source;
        QString drive;
        QString installPath;
        QString question1, question2, answer1;
    } cases[] = {
        {AudioSource::Disk, QStringLiteral("e"), QString(), disk, disk, disk},
        {AudioSource::CdDvd, QStringLiteral("e"), QStringLiteral("/opt/tesmoli"), drive, drive, drive},
        {AudioSource::CdDvd, QStringLiteral("e"), QStringLiteral("e:/inst"), QStringLiteral("e:/inst/Audio/"), drive,
         QStringLiteral("e:/inst/Audio/")},
        // The drive letter is compared exactly as stored.
        {AudioSource::CdDvd, QStringLiteral("e"), QStringLiteral("E:/inst"), drive, drive, drive},
        {AudioSource::CdDvd, QStringLiteral("x"), QString(), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        TrackBuilder b(db, pair, install.root(), c.installPath);
        b.setDriveResolver(resolver);
        TrackOptions o = taking(kAll);
        o.source = c.source;
        o.drive = c.drive;
        EXPECT_EQ(b.clipRoot(o, Question1), c.question1) << c.installPath.toStdString();
        EXPECT_EQ(b.clipRoot(o, Question2), c.question2) << c.installPath.toStdString();
        EXPECT_EQ(b.clipRoot(o, Answer1), c.answer1) << c.installPath.toStdString();
        // The general audio folder follows the rule of the first question, so it can differ from
        // the folder of question 2.
        EXPECT_EQ(b.audioBase(o), c.question1);
    }

    // A clip on the drive is found there, not on the disk.
    addRecord(1, QStringLiteral("one"));
    // A second store, set to the drive, works out the path, so the clip lands where the builder is
    // expected to search and the layout is not repeated here.
    AudioStore onDrive(install.root());
    onDrive.setPair(pair.table, pair.audioPrefix1, pair.audioPrefix2);
    onDrive.setDriveResolver(resolver);
    onDrive.setSource(AudioSource::CdDvd);
    onDrive.setDrive(QStringLiteral("e"));
    const QString p = onDrive.clipPath(AudioSlot::L2, 1, false);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wavefix::pcmWave(clipSamples(1, 50)));
    // Closed by hand because the count below reads the file while f is still in scope, and
    // buffered bytes would not be on disk yet.
    f.close();
    TrackBuilder b(db, pair, install.root());
    b.setDriveResolver(resolver);
    TrackOptions o = taking(kAll);
    o.source = AudioSource::CdDvd;
    o.drive = QStringLiteral("e");
    EXPECT_EQ(b.count(o).clips[CountL2], 1);
    // The same record counted from the disk finds no L2 clip, which proves that the hit above came
    // from the drive.
    o.source = AudioSource::Disk;
    EXPECT_EQ(b.count(o).clips[CountL2], 0);
}

// ---- the dialog ----

class TrackBuilderDialog : public TrackBuilderFixture {
protected:
    void SetUp() override
    {
        // The base fixture opens the database and fills the pair; both must be ready before the
        // dialog is created on that database.
        TrackBuilderFixture::SetUp();
        pair.l1Short = QStringLiteral("EN");
        pair.l2Short = QStringLiteral("CS");
        dialog = std::make_unique<TXBackup>(db);
        // The callback reads the fixture's members at the moment the dialog asks, so a test can
        // still change mainWindow or selectedLesson after SetUp, as long as it does so before
        // show().
        dialog->context = [this] {
            TXBackupContext c;
            c.pair = pair;
            c.options = mainWindow;
            c.user1 = QStringLiteral("Ann");
            c.user2 = QStringLiteral("Bob");
            c.selectedLesson = selectedLesson;
            c.installRoot = install.root();
            c.trackTitle = QStringLiteral("Audio stopa");
            return c;
        };
        // These three replace windows that would wait for a user. The chooser answers with the
        // path in chosen, and the messages are collected for the checks.
        dialog->chooseFile = [this](const QString&) { return chosen; };
        dialog->showError = [this](const QString& m) { errors << m; };
        dialog->showNotice = [this](const QString& m) { notices << m; };
    }

    // The object name is the link between the tests and the dialog's controls. A wrong name or a
    // wrong widget type is reported with that name.
    template <typename T> T* child(const char* name)
    {
        T* w = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // On the indicator: a wide button reacts only where its indicator and text are.
    void click(const char* name)
    {
        QAbstractButton* b = child<QAbstractButton>(name);
        // A push button is hit in its centre. Check boxes and radio buttons are hit 6 pixels from
        // the left edge at half height, where the indicator is.
        const QPoint at = qobject_cast<QPushButton*>(b) ? b->rect().center() : QPoint(6, b->height() / 2);
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
    }

    // Being a member of the derived fixture, the dialog is destroyed before the base's database
    // that it works on.
    std::unique_ptr<TXBackup> dialog;
    // These are the choices the main window would hand over, not a window. All five positions are
    // taken unless a test says otherwise.
    TrackOptions mainWindow = taking(kAll);
    int selectedLesson = 0;
    QString chosen;
    QStringList errors, notices;
};

TEST_F(TrackBuilderDialog, ShowingCopiesTheMainWindowChoicesAndKeepsItsOwnDefaults)
{
    // Lesson 3 is the highest in use, and the lesson list is expected to run from 1 to 3 even
    // though the first two hold no records.
    addRecord(1, QStringLiteral("one"), 3);
    mainWindow.choice.direction = Direction::PL;
    mainWindow.choice.scope.topic = Topic::Words;
    mainWindow.choice.user = User::Second;
    mainWindow.take = {true, false, true, false, true};
    mainWindow.filter.minGood = true;
    mainWindow.filter.minGoodN = 2;
    mainWindow.filter.limit = true;
    mainWindow.filter.limitN = 300;
    // A row counted from zero, so it selects the second entry of the list and has to come back
    // from options() as lesson 2.
    selectedLesson = 1;
    dialog->show();

    EXPECT_EQ(child<QTabWidget>("PageControl1")->tabText(0), QStringLiteral("Audio stopa: Track pair"));
    EXPECT_EQ(child<QRadioButton>("BTN_LP")->text(), QStringLiteral("EN-CS"));
    EXPECT_EQ(child<QRadioButton>("BTN_PL")->text(), QStringLiteral("CS-EN"));
    EXPECT_TRUE(child<QRadioButton>("BTN_PL")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("BTN_T_WORDS")->isChecked());
    EXPECT_EQ(child<QRadioButton>("BTN_2USER")->text(), QStringLiteral("Bob"));
    EXPECT_TRUE(child<QRadioButton>("BTN_2USER")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("AUDIO_ALLOWPLAY_L2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("AUDIO_ALLOWPLAY_R3")->isChecked());
    EXPECT_TRUE(child<QSpinBox>("mxFlatFloatSpinEdit10")->isEnabled());
    EXPECT_EQ(child<QSpinBox>("mxFlatFloatSpinEdit10")->value(), 2);
    // The upper limit was not switched on in the main window, so its number field is disabled
    // until its check box is clicked further down.
    EXPECT_FALSE(child<QSpinBox>("mxFlatFloatSpinEdit11")->isEnabled());
    // The pauses and the lesson choice are the dialog's own.
    EXPECT_TRUE(child<QRadioButton>("AUD_WAIT_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("AUD_PAIR_5")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("BTN_SELECTEDLESSONS")->isChecked());
    auto* lessons = child<QListWidget>("mxFlatListBox2");
    ASSERT_EQ(lessons->count(), 3);
    EXPECT_EQ(lessons->currentRow(), 1);
    EXPECT_FALSE(child<QComboBox>("mxFlatDriveComboBox1")->isEnabled());

    // Reads the choices back out of the controls, which shows that the copying works in both
    // directions and that the dialog adds its own pauses and lesson choice.
    const TrackOptions o = dialog->options();
    EXPECT_EQ(o.choice.direction, Direction::PL);
    EXPECT_EQ(o.choice.scope.topic, Topic::Words);
    EXPECT_TRUE(o.choice.scope.selectedLessons);
    EXPECT_EQ(o.choice.scope.lesson, 2);
    EXPECT_EQ(o.afterAnswer, TrackPause::Two);
    EXPECT_EQ(o.afterQuestion, TrackPause::Five);
    EXPECT_TRUE(o.filter.minGood && o.filter.limit);

    // From here on the clicks check which fields follow which choice: all lessons disables the
    // list, the check box frees its number, and the DVD source frees the drive box.
    click("BTN_ALLLESSONS");
    EXPECT_FALSE(lessons->isEnabled());
    click("mxFlatCheckBox9");
    EXPECT_TRUE(child<QSpinBox>("mxFlatFloatSpinEdit11")->isEnabled());
    click("BTN_AUDIO_FROM_DVD");
    EXPECT_TRUE(child<QRadioButton>("BTN_AUDIO_FROM_DVD")->isChecked());
    EXPECT_TRUE(child<QComboBox>("mxFlatDriveComboBox1")->isEnabled());
}

TEST_F(TrackBuilderDialog, TestCountsAndListsThenSaveBuildsAndShowsTheNoticeLater)
{
    addRecord(1, QStringLiteral("one"));
    addRecord(2, QStringLiteral("two"));
    putClip(AudioSlot::L1, 1, clipSamples(1, 100));
    // The scrambled clip is what makes the build raise the notice checked at the end. It also has
    // to be counted like a plain one.
    putClip(AudioSlot::R1, 2, clipSamples(2, 100), true);
    mainWindow.take = kL1AndR1;
    dialog->show();
    click("BTN_ALLLESSONS");

    click("SpeedButton3");
    EXPECT_EQ(child<QSpinBox>("OUT_L1")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("OUT_R1")->value(), 1);
    // Each record brings one clip of 100 frames. Record 1's is a question followed by Five and
    // record 2's an answer followed by Two, so the total is 200 frames and one pause of each kind.
    EXPECT_EQ(child<QLineEdit>("OUT_TB")->text(),
              QString::number(200 + pauseFrames(TrackPause::Five) + pauseFrames(TrackPause::Two)));
    // Testing also turns to the page with the results, so the user sees the list without changing
    // pages.
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    auto* model = child<QTableView>("GridViewXP5")->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("First"));
    EXPECT_EQ(model->index(1, 6).data().toInt(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("one"));

    chosen = out();
    click("SpeedButton2");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(dialog->lastResult().built);
    EXPECT_TRUE(QFile::exists(out()));
    // The notice does not come up with the end of the build; a timer delays it by half a second.
    EXPECT_TRUE(dialog->noticeTimer().isActive());
    EXPECT_EQ(dialog->noticeTimer().interval(), 500);
    EXPECT_TRUE(notices.isEmpty());
    // The timer's handler is called directly instead of waiting for it. It must also stop the
    // timer, or the notice would come again every half second.
    dialog->VrTimer1Timer();
    EXPECT_EQ(notices, QStringList{TXBackup::noticeText()});
    EXPECT_FALSE(dialog->noticeTimer().isActive());
}

TEST_F(TrackBuilderDialog, ANameWithoutTheWavEndingGetsItAndBuilds)
{
    addRecord(1, QStringLiteral("one"));
    putClip(AudioSlot::L1, 1, clipSamples(1, 100));
    dialog->show();
    // The builder refuses any name without the exact ending, so the dialog corrects the name
    // first. A .WAV in capitals is replaced by .wav, while a foreign ending is kept and .wav is
    // added behind it.
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"plain", "plain.wav"},
        {"upper.WAV", "upper.wav"},
        {"other.mp3", "other.mp3.wav"},
        {"exact.wav", "exact.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        chosen = out(QLatin1String(c.typed));
        click("SpeedButton2");
        EXPECT_TRUE(dialog->lastResult().built);
        EXPECT_TRUE(QFile::exists(out(QLatin1String(c.saved))));
        // Where the name was changed, nothing may be left under the name as typed. The exact name
        // is skipped, because that file is the track.
        if (QLatin1String(c.typed) != QLatin1String(c.saved)) {
            EXPECT_FALSE(QFile::exists(out(QLatin1String(c.typed))));
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TrackBuilderDialog, ListHeadsItsCounterColumns)
{
    addRecord(1, QStringLiteral("one"));
    dialog->show();
    click("SpeedButton3");
    auto* model = child<QTableView>("GridViewXP5")->model();
    // Decoded from UTF-8 below because of the Czech letters. Column 2 belongs to the first entry,
    // hence the offset in the loop.
    const char* const heads[4] = {"Správné (diagram)", "Chybné (diagram)", "Počet OK", "Počet chyb"};
    for (int column = 2; column <= 5; ++column)
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(heads[column - 2]));
}

// The message box of a failed build, as it is up: its parent, its text, and whether
// the progress window still shows (it would come up over the box after a second).
struct ShownFailure {
    // The defaults are the failing answers: if the watcher never sees a box, the parent stays null
    // and the progress window counts as shown.
    QWidget* parent = nullptr;
    QString text;
    bool progressShown = true;
};

TEST_F(TrackBuilderDialog, FailureComesInFrontOfTheDialogWithoutItsProgressWindow)
{
    addRecord(1, QStringLiteral("one"));
    putClip(AudioSlot::L1, 1, clipSamples(1, 100));
    dialog->showError = nullptr; // the dialog's own message box
    dialog->show();
    chosen = install.root() + QStringLiteral("/no/such/folder/t.wav");
    ShownFailure seen;
    // Looks at the box once it has been up for longer than the progress window waits.
    QTimer watch;
    QElapsedTimer boxUp;
    // The click further down returns only when the box is closed, so this check has to run from a
    // timer inside the box's own event loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        // The box is looked for among the application's top-level windows, since the test has no
        // pointer to what the dialog opens.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        if (!box)
            return;
        if (!boxUp.isValid())
            boxUp.start();
        // The box is left up for 1.3 seconds, beyond the one second after which the progress
        // window would appear. A check made at once could not catch a late one.
        if (boxUp.elapsed() < 1300)
            return;
        seen.parent = box->parentWidget();
        seen.text = box->text();
        seen.progressShown = false;
        for (QProgressDialog* p : dialog->findChildren<QProgressDialog*>())
            seen.progressShown = seen.progressShown || p->isVisible();
        watch.stop();
        // Closing the box ends its event loop and lets the click return; without it the test would
        // hang.
        box->accept();
    });
    watch.start(100);
    click("SpeedButton2");
    EXPECT_EQ(seen.parent, dialog.get());
    EXPECT_EQ(seen.text, QStringLiteral("Can't open file stream."));
    EXPECT_FALSE(seen.progressShown);
    EXPECT_FALSE(dialog->lastResult().built);
}

TEST(TrackBuilderPlacement, OpensCentredOnTheMainWindowAndWithinTheScreen)
{
    TempInstall install;
    TSLDatabase db;
    db.DBName = install.dbPath();
    db.Open();
    QWidget mainWindow;
    const QRect screen = mainWindow.screen()->availableGeometry();
    // Leaves more room at the top than at the sides, so the window's title bar stays on the
    // screen.
    mainWindow.setGeometry(screen.adjusted(10, 40, -10, -10));
    mainWindow.show();
    // The main window owns the dialog and deletes it. The database is declared before the main
    // window and therefore outlives both.
    auto* dialog = new TXBackup(db, &mainWindow);
    dialog->show();
    // The frame around the window is known only after the show events have been handled, so the
    // geometry is read after this.
    QCoreApplication::processEvents();

    const QRect frame = dialog->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
    // One pixel is allowed, because the centre of an even and an odd width cannot coincide.
    EXPECT_LE(std::abs(dialog->frameGeometry().center().x() - mainWindow.frameGeometry().center().x()), 1);
    // The buttons below the pages are whole; the choices scroll where the room ends.
    for (const char* name : {"SpeedButton3", "SpeedButton2", "SpeedButton1"}) {
        auto* b = dialog->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_TRUE(dialog->rect().contains(QRect(b->mapTo(dialog, QPoint()), b->size()))) << name;
    }
    auto* choices = dialog->findChild<QScrollArea*>(QStringLiteral("TabSheet1Scroll"));
    ASSERT_NE(choices, nullptr);
    // The page inside the scroll area must keep its minimum size; on a small screen the area
    // scrolls instead of squeezing the controls.
    EXPECT_GE(choices->widget()->width(), choices->widget()->minimumSizeHint().width());
    EXPECT_GE(choices->widget()->height(), choices->widget()->minimumSizeHint().height());
}

// "Test" and "Save" on a long selection held the window without a repaint until done.
TEST_F(TrackBuilderDialog, TestAndSaveKeepTheWindowPaintingThroughALongSelection)
{
    addRecords(3000);
    dialog->show();
    click("BTN_ALLLESSONS");
    chosen = out();
    // Runs Test and then Save through their handlers, without a mouse click, so that an event-loop
    // pass can come only from the command itself.
    for (void (TXBackup::*command)() : {&TXBackup::SpeedButton3Click, &TXBackup::SpeedButton2Click}) {
        bool running = true;
        bool passedWhileRunning = false;
        // A timer of zero length fires at the next pass of the event loop. It copies running,
        // which is true only while the command works, so a pass after the command would not count.
        QTimer::singleShot(0, dialog.get(), [&] { passedWhileRunning = running; });
        (dialog.get()->*command)();
        running = false;
        EXPECT_TRUE(passedWhileRunning) << "no event-loop pass during the command";
        // The table is filled with all the records by either command, Save included.
        EXPECT_EQ(child<QTableView>("GridViewXP5")->model()->rowCount(), 3000);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialog->lastResult().built);
    // Searched by name among the dialog's children: a progress window that was merely hidden would
    // still be found.
    EXPECT_EQ(dialog->findChild<QProgressDialog*>(QStringLiteral("TrackProgress")), nullptr)
        << "the progress window is gone after the command";
}

TEST_F(TrackBuilderDialog, FailedBuildIsShownAsAnError)
{
    addRecord(1, QStringLiteral("one"));
    putClip(AudioSlot::L1, 1, clipSamples(1, 100));
    dialog->show();
    click("BTN_ALLLESSONS");
    chosen = install.root() + QStringLiteral("/no/such/folder/t.wav");
    click("SpeedButton2");
    // The failure is shown exactly once and in the builder's own words, and no notice is scheduled
    // after it.
    EXPECT_EQ(errors, QStringList{QStringLiteral("Can't open file stream.")});
    EXPECT_FALSE(dialog->lastResult().built);
    EXPECT_FALSE(dialog->noticeTimer().isActive());
}

} // namespace
