/*
 * Runs AudioCommands against a fake sound device and an installation of its own, without real
 * sound hardware. For playback, clips are written as files whose first sample is a mark, and the
 * marks of the clips the device started tell which ones sounded and in what order. For recording,
 * the fake microphone's data goes through record() and save(), and the tests look at the resulting
 * file. Questions, warnings and errors end up in lists, and the answers to questions are laid out
 * beforehand.
 */
#include "WaveFixtures.h"
#include "audio/AudioCommands.h"
#include "audio/Scramble.h"
#include "audio/waveio.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AudioDeviceFake.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace wavefix;

namespace {

// Tests change run and device after cmd was built and expect it to follow. Both are declared
// before cmd and so outlive it.
class AudioCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.DBName = install.dbPath();
        db.Open();
        settings = std::make_unique<Settings>(db);
        settings->load();
        pair.table = QStringLiteral("eng");
        pair.audioPrefix1 = QStringLiteral("enga");
        pair.audioPrefix2 = QStringLiteral("engb");
        cmd = std::make_unique<AudioCommands>(db, *settings, run, pair, install.root(), device);
        // Messages come out as their label in brackets, so the tests compare which text was asked
        // for, not its wording.
        cmd->setMessageText([](const QString& label) { return QLatin1Char('[') + label + QLatin1Char(']'); });
        cmd->setAsk([this](const QString& q) {
            questions << q;
            // Answers are used up from the front. Once the list is empty, a question gets Yes.
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        cmd->setWarn([this](const QString& w) { warnings << w; });
        QObject::connect(cmd.get(), &AudioCommands::errorOccurred, [this](const QString& e) { errors << e; });
        // Sets the five play switches on whatever the database holds, so that a silent control is
        // the doing of the test itself.
        for (int i = 0; i < 5; ++i)
            cmd->setAllowPlay(i, true);
    }

    // A plain or scrambled clip whose first sample marks which one it is.
    void putClip(AudioSlot slot, int id, bool scrambled, qint16 mark, int frames = 3000)
    {
        // The path follows the current audio source: after a change to CD/DVD the clip lands in
        // that tree instead of the disk tree.
        const QString p = cmd->store().clipPath(slot, id, scrambled);
        QDir().mkpath(QFileInfo(p).path());
        std::vector<qint16> s(size_t(frames), 0);
        // The mark needs a first sample to sit in, so frames must be at least 1.
        s[0] = mark;
        QByteArray image = pcmWave(s);
        if (scrambled)
            image = scrambleImage(image);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
    }

    // Marks of the clips that sounded, in order, finishing each as the device would.
    std::vector<int> playedMarks()
    {
        // Finishing a clip lets the next one in the queue start, so the loop goes on until the
        // queue has run dry.
        while (device.isPlaying())
            device.finishClip();
        std::vector<int> marks;
        // The mark is the first 16-bit sample. A clip too short to hold one counts as -1.
        for (const PcmClip& c : device.started)
            marks.push_back(c.data.size() >= 2 ? qFromLittleEndian<qint16>(c.data.constData()) : -1);
        // The next call then reports just the clips started after this one.
        device.started.clear();
        return marks;
    }

    // Reads a column of lang with a query of its own, so the value is the stored one and not the
    // one Settings holds. A column name cannot be bound as a parameter, hence its place in the SQL
    // text.
    int column(const char* name)
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT %1 AS v FROM lang").arg(QLatin1String(name)));
        ds.Open();
        return int(ds.FieldByName(QStringLiteral("v")).AsIntegerOr(-1));
    }

    TempInstall install;
    TSLDatabase db;
    std::unique_ptr<Settings> settings;
    RunState run;
    ActivePair pair;
    AudioDeviceFake device;
    std::unique_ptr<AudioCommands> cmd;
    QStringList questions, warnings, errors;
    QList<bool> answers;
};

} // namespace

TEST_F(AudioCommandsTest, AutomaticPlaybackKeepsOrderWithoutBlocking)
{
    run.setCurrentRecordId(5);
    putClip(AudioSlot::L1, 5, false, 11);
    putClip(AudioSlot::L2, 5, false, 12);
    cmd->playQuestionClips(5, Direction::LP);
    // Both handed over at once; the second waits in the queue for the first.
    EXPECT_EQ(device.started.size(), 1u);
    EXPECT_EQ(device.queuedClips(), 1);
    EXPECT_EQ(playedMarks(), (std::vector<int>{11, 12}));

    // Follow-up absent: L1 plays and nothing holds the next sound.
    QFile::remove(cmd->store().clipPath(AudioSlot::L2, 5, false));
    // The record is passed in here, while the AUDIO_PLAY_ calls take the current one from run.
    cmd->playQuestionClips(5, Direction::LP);
    cmd->AUDIO_PLAY_R1Sheet(); // nothing there: no sound, no message
    EXPECT_EQ(device.queuedClips(), 0);
    EXPECT_EQ(playedMarks(), (std::vector<int>{11}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AudioCommandsTest, DirectionDecidesTheSlotsAndScrambledClipsWin)
{
    putClip(AudioSlot::L1, 8, false, 1);
    putClip(AudioSlot::L2, 8, false, 2);
    putClip(AudioSlot::L3, 8, false, 3);
    putClip(AudioSlot::R1, 8, false, 4);
    putClip(AudioSlot::R1, 8, true, 40); // scrambled beside plain: the scrambled one sounds
    putClip(AudioSlot::R2, 8, false, 5);
    putClip(AudioSlot::R3, 8, false, 6);
    // With LP the question sounds L1 and L2 and the answer R1 to R3; with PL the sides change
    // places. The third slot belongs to the answer: R3, mark 6, is missing from the PL question,
    // and L3, mark 3, from the LP question.
    const struct {
        Direction d;
        bool question;
        std::vector<int> marks;
    } cases[] = {
        {Direction::LP, true, {1, 2}},
        {Direction::LP, false, {40, 5, 6}},
        {Direction::PL, true, {40, 5}},
        {Direction::PL, false, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.d) << c.question);
        c.question ? cmd->playQuestionClips(8, c.d) : cmd->playAnswerClips(8, c.d);
        EXPECT_EQ(playedMarks(), c.marks);
    }
    // A cleared allow-play box silences its control, and no record means no sound.
    cmd->setAllowPlay(1, false);
    // Control 1 belongs to L2, so of the marks 1 and 2 only 1 is left.
    cmd->playQuestionClips(8, Direction::LP);
    EXPECT_EQ(playedMarks(), (std::vector<int>{1}));
    cmd->playQuestionClips(0, Direction::LP);
    EXPECT_TRUE(playedMarks().empty());
}

TEST_F(AudioCommandsTest, PlainMainClipHoldsTheNextSoundInButtonModeToo)
{
    run.setCurrentRecordId(3);
    putClip(AudioSlot::L1, 3, false, 1);
    putClip(AudioSlot::L2, 3, false, 2);
    putClip(AudioSlot::R1, 3, false, 3);
    // L2 has a clip for the same record, and that makes L1 hold the next sound. L2 itself is not
    // played: the marks are 1 and 3, not 2.
    cmd->AUDIO_PLAY_L1Sheet();
    cmd->AUDIO_PLAY_R1Sheet(); // waits for L1 instead of cutting it
    EXPECT_EQ(device.queuedClips(), 1);
    EXPECT_EQ(playedMarks(), (std::vector<int>{1, 3}));
    // Without a follow-up a new play replaces the sound.
    cmd->AUDIO_PLAY_L2Sheet();
    // L2 has no L3 clip after it here, so R1 starts at once. The device lists clips as they start,
    // which is why the replaced one still appears with mark 2.
    cmd->AUDIO_PLAY_R1Sheet();
    EXPECT_EQ(device.queuedClips(), 0);
    EXPECT_EQ(playedMarks(), (std::vector<int>{2, 3}));
}

TEST_F(AudioCommandsTest, AllowPlayWritesItsColumnExceptWhileLoading)
{
    // The position in this list is the number of the control: 0 and 1 for L1 and L2, 2 to 4 for R1
    // to R3.
    const char* columns[] = {"voice1_1", "voice1_2", "voice2_1", "voice2_2", "voice2_3"};
    for (int i = 0; i < 5; ++i) {
        cmd->setAllowPlay(i, false);
        EXPECT_EQ(column(columns[i]), 0) << columns[i];
        EXPECT_FALSE(cmd->allowPlay(i));
    }
    {
        // While the guard lives, the switch changes in memory but its column is not written, so
        // voice2_1 keeps the 0 from the loop above.
        Settings::LoadingGuard guard(*settings);
        cmd->setAllowPlay(2, true);
    }
    EXPECT_TRUE(cmd->allowPlay(2));
    EXPECT_EQ(column("voice2_1"), 0);
}

TEST_F(AudioCommandsTest, RecordConvertsToTheTemplateFormatAndSaves)
{
    run.setCurrentRecordId(1001);
    // A stereo float microphone at 48 kHz.
    PcmFormat mic{2, 48000, 32, PcmFormat::Sample::Float};
    // One second of sound: 48000 frames of two 4-byte samples, 384000 bytes.
    device.microphone = {mic, QByteArray(48000 * 8, '\0')};
    float* f = reinterpret_cast<float*>(device.microphone.data.data());
    for (int i = 0; i < 48000; ++i)
        f[2 * i] = f[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 600 * i / 48000.0));

    cmd->record(2); // the allow-record switch gates the button, not the operation
    EXPECT_TRUE(device.isRecording());
    // The format asked of the device is that of the template file, whatever the microphone
    // delivers.
    EXPECT_EQ(device.wantedRecordingFormat, (PcmFormat{1, 22050, 16, PcmFormat::Sample::Int}));
    // The tag is the number of the control plus 1, so that 0 can mean that nothing is being
    // recorded.
    EXPECT_EQ(cmd->recordingTag(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(cmd->recordEnabled(i));
    EXPECT_TRUE(cmd->saveEnabled(2));
    // Playback is refused while recording.
    putClip(AudioSlot::L1, 1001, false, 9);
    cmd->AUDIO_PLAY_L1Sheet();
    EXPECT_TRUE(device.started.empty());

    cmd->save(2);
    EXPECT_FALSE(device.isRecording());
    EXPECT_EQ(cmd->recordingTag(), 0);
    // Record 1001 is the first one in the folder for 1001 to 2000. Control 2 is R1, which takes
    // its name from the second audio prefix.
    const QString target = install.audioDir() + QStringLiteral("/eng/R1/_0001001_0002000/engb1001.wav");
    ASSERT_TRUE(QFileInfo::exists(target));
    TFileWaveStream saved(target);
    EXPECT_EQ(saved.format().nChannels, 1);
    EXPECT_EQ(saved.format().nSamplesPerSec, 22050u);
    EXPECT_EQ(saved.format().wBitsPerSample, 16);
    // One second stays one second: 48000 frames at 48 kHz become 22050 frames, give or take two
    // from the conversion.
    EXPECT_NEAR(saved.length(), 22050, 2);
    TPCMWaveReader r(saved);
    std::vector<qint16> pcm(size_t(r.length()));
    // Reads pieces of up to 4000 samples until none are left; got is where the next piece goes.
    for (qint64 got = 0, n; (n = r.readPCM(pcm.data() + got, 4000)) > 0;)
        got += n;
    // A pure tone gives a share close to 1. Had the samples been copied without changing the rate,
    // the 600 Hz tone would have come out at about 276 Hz and the share at 600 Hz would be near 0.
    EXPECT_GT(goertzelShare(std::vector<double>(pcm.begin(), pcm.end()), 600, 22050), 0.95);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AudioCommandsTest, OverwriteQuestionAndTheRecordCurrentAtTheEnd)
{
    device.microphone = {PcmFormat{1, 22050, 16, PcmFormat::Sample::Int}, samples16({1, 2, 3, 4})};
    run.setCurrentRecordId(4);
    putClip(AudioSlot::L1, 4, false, 77);
    const QString old = cmd->store().clipPath(AudioSlot::L1, 4, false);
    const qint64 oldSize = QFileInfo(old).size();

    // The single answer is No, for the question about the file that already exists.
    answers = {false};
    cmd->record(0);
    cmd->save(0);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("[x_AUI] \"enga4.wav\" [x_AUE]"));
    EXPECT_EQ(QFileInfo(old).size(), oldSize); // No keeps the old file

    // Moving to another record during the recording stores it under the new one.
    cmd->record(0);
    run.setCurrentRecordId(5);
    // The record is taken from run when saving, not when the recording began, so the clip goes to
    // record 5.
    cmd->save(0);
    const QString moved = cmd->store().clipPath(AudioSlot::L1, 5, false);
    ASSERT_TRUE(QFileInfo::exists(moved));
    EXPECT_EQ(TFileWaveStream(moved).length(), 4);
    // Record 5 had no clip yet, so there was nothing to ask and the count is still 1.
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(moved + QStringLiteral(".part")));
}

TEST_F(AudioCommandsTest, TimeLimitEndsAndSavesTheRecording)
{
    device.microphone = {PcmFormat{1, 22050, 16, PcmFormat::Sample::Int}, samples16({5, 6})};
    run.setCurrentRecordId(2);
    cmd->record(4);
    EXPECT_TRUE(cmd->recordTimer().isActive());
    EXPECT_EQ(cmd->recordTimer().interval(), 60000);
    // Calls the timer's handler directly instead of waiting out the 60000 ms, which are one
    // minute.
    cmd->VrTimerRecordTimer();
    EXPECT_FALSE(cmd->recordTimer().isActive());
    EXPECT_EQ(cmd->recordingTag(), 0);
    EXPECT_TRUE(QFileInfo::exists(cmd->store().clipPath(AudioSlot::R3, 2, false)));
    EXPECT_TRUE(cmd->recordEnabled(4));
    EXPECT_FALSE(cmd->saveEnabled(4));
}

TEST_F(AudioCommandsTest, GridKeysSwitchesAndDisallow)
{
    device.microphone = {PcmFormat{1, 22050, 16, PcmFormat::Sample::Int}, samples16({1})};
    // No record: the warning, whatever the key.
    EXPECT_TRUE(cmd->gridKey(Qt::Key_Q));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("[x_NOID]")});
    EXPECT_FALSE(cmd->gridKey(Qt::Key_Z));

    run.setCurrentRecordId(9);
    EXPECT_TRUE(cmd->gridKey(Qt::Key_W)); // recording not allowed yet: nothing
    EXPECT_FALSE(device.isRecording());

    // One answer for each of the three toggles below, in that order.
    answers = {false, true, true};
    cmd->toggleAllowRecord(1); // No
    // The caption shows the state of the switch: ">" while recording is not allowed, "<" once it
    // is.
    EXPECT_EQ(cmd->allowRecordCaption(1), QStringLiteral(">"));
    cmd->toggleAllowRecord(1); // Yes
    cmd->toggleAllowRecord(3);
    EXPECT_EQ(questions,
              (QStringList{QStringLiteral("[x_PERMS]"), QStringLiteral("[x_PERMS]"), QStringLiteral("[x_P3]")}));
    EXPECT_EQ(cmd->allowRecordCaption(1), QStringLiteral("<"));
    EXPECT_TRUE(cmd->recordEnabled(1));

    cmd->gridKey(Qt::Key_W); // starts
    EXPECT_TRUE(device.isRecording());
    EXPECT_FALSE(cmd->recordEnabled(3)); // only one recording at a time
    // Another recording key neither ends the running recording nor takes it over: the tag is still
    // 2, for control 1.
    cmd->gridKey(Qt::Key_R);
    EXPECT_EQ(cmd->recordingTag(), 2);
    cmd->gridKey(Qt::Key_W); // ends and saves
    EXPECT_FALSE(device.isRecording());
    EXPECT_TRUE(QFileInfo::exists(cmd->store().clipPath(AudioSlot::L2, 9, false)));
    EXPECT_TRUE(cmd->recordEnabled(3)); // given back

    // A read-only pair also takes back the permissions given above for controls 1 and 3.
    cmd->setReadOnlyPair(true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(cmd->recordEnabled(i));
        EXPECT_FALSE(cmd->saveEnabled(i));
        EXPECT_EQ(cmd->allowRecordCaption(i), QStringLiteral(">"));
    }
    EXPECT_FALSE(cmd->recordSwitchesEnabled());
    // The prepared answers are used up, so a question would get Yes. That the switch stays off is
    // therefore due to the read-only pair and not to a No.
    cmd->toggleAllowRecord(0);
    EXPECT_FALSE(cmd->allowRecord(0));
}

TEST_F(AudioCommandsTest, NoMicrophoneOrTemplateIsReportedAndNothingIsSaved)
{
    run.setCurrentRecordId(6);
    // A format without channels or rate is how the fake device plays a machine that has no
    // microphone.
    device.microphone = {PcmFormat{0, 0, 0, PcmFormat::Sample::Int}, {}};
    cmd->record(0);
    EXPECT_EQ(errors, QStringList{QStringLiteral("No audio input device (microphone).")});
    EXPECT_EQ(cmd->recordingTag(), 0);
    // Saving with no recording under way leaves no file behind.
    cmd->save(0);
    EXPECT_FALSE(QFileInfo::exists(cmd->store().clipPath(AudioSlot::L1, 6, false)));

    errors.clear();
    device.microphone = {PcmFormat{1, 22050, 16, PcmFormat::Sample::Int}, samples16({1})};
    // The recording format comes from master.wav, so without that file the recording is not begun,
    // although a microphone is there.
    QFile::remove(install.audioDir() + QStringLiteral("/master.wav"));
    cmd->record(0);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Can't open file stream.")});
    EXPECT_FALSE(device.isRecording());

    // No output device: the error, no crash.
    errors.clear();
    device.hasOutput = false;
    putClip(AudioSlot::L1, 6, false, 1);
    cmd->AUDIO_PLAY_L1Sheet();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Error playing sound")});
}

TEST_F(AudioCommandsTest, AudioSourceAndDrive)
{
    // Turns a drive letter into a folder of the installation, "d" into cd_d, so no real drive is
    // needed.
    cmd->store().setDriveResolver([this](const QString& l) { return install.root() + QStringLiteral("/cd_") + l; });
    cmd->setAudioSource(AudioSource::CdDvd);
    EXPECT_EQ(column("cdd"), 1);
    cmd->setDrive(QStringLiteral("d"));
    TSLDataSet ds(&db);
    // The drive is stored as text, so it is read here as bytes; column() handles numbers.
    ds.setSQL(QStringLiteral("SELECT cdq FROM lang"));
    ds.Open();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("cdq")).AsBytes(), QByteArray("d"));
    ds.Close();

    // Playback reads the CD/DVD tree, recording writes the disk tree.
    const QString cdClip = cmd->store().clipPath(AudioSlot::L1, 1, false);
    EXPECT_TRUE(cdClip.startsWith(install.root() + QStringLiteral("/cd_d/Tesmoli/Audio/eng/L1/")));
    putClip(AudioSlot::L1, 1, false, 21);
    cmd->playQuestionClips(1, Direction::LP);
    EXPECT_EQ(playedMarks(), (std::vector<int>{21}));
    device.microphone = {PcmFormat{1, 22050, 16, PcmFormat::Sample::Int}, samples16({1})};
    run.setCurrentRecordId(1);
    cmd->record(1);
    cmd->save(1);
    // Control 1 is L2. It shares the prefix enga with L1 and is told apart by the ending _2. The
    // file is in the disk tree although CD/DVD is still the chosen source.
    EXPECT_TRUE(QFileInfo::exists(install.audioDir() + QStringLiteral("/eng/L2/_0000001_0001000/enga1_2.wav")));

    cmd->setAudioSource(AudioSource::Disk);
    EXPECT_EQ(column("cdd"), 0);
}
