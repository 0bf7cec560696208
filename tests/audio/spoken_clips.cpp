// Spoken clips for records without one: the clips made with the real synthesizer
// (format, sound, place), what is never touched, and speaking a missing clip while playing.
#include "WaveFixtures.h"
#include "audio/AudioCommands.h"
#include "audio/EspeakSpeech.h"
#include "audio/SpokenClips.h"
#include "audio/waveio.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AudioDeviceFake.h"
#include "storage/CharRef.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "support/TempInstall.h"
#include "support/TreeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A pair "spk" of Czech and English (prefixes spa, spb) in a throw-away installation.
class SpokenClipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.valid());
        ASSERT_TRUE(speech.available()) << speech.errorString().toStdString();
        db.DBName = install.dbPath();
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("spk"), true, true));
        db.Commit();
        pair.table = QStringLiteral("spk");
        pair.audioPrefix1 = QStringLiteral("spa");
        pair.audioPrefix2 = QStringLiteral("spb");
        pair.l1Name = QStringLiteral("Čeština");
        pair.l2Name = QStringLiteral("Angličtina");
        pair.l1Keyboard = 1029;
        pair.l2Keyboard = 1033;
        store.setPair(pair.table, pair.audioPrefix1, pair.audioPrefix2);
    }

    void addRecord(int id, const QString& l1, const QString& l2, int lesson = 1)
    {
        db.ExecSQL(QStringLiteral("INSERT INTO spk (Id, L1, L2, Lesson, Typeq) VALUES (?, ?, ?, ?, 1)"),
                   {id, StrToUnicode(l1), StrToUnicode(l2), lesson});
        db.Commit();
    }

    QString clip(AudioSlot slot, int id, bool scrambled = false) const { return store.clipPath(slot, id, scrambled); }

    TempInstall install;
    TSLDatabase db;
    EspeakSpeech speech;
    ActivePair pair;
    AudioStore store{install.root()};
};

} // namespace

// A spoken clip is an ordinary clip: in the record's slot, in the recording
// template's format (the fixed files' PCM 16-bit mono 22050 Hz), and it sounds.
TEST_F(SpokenClipsTest, ClipsAreValidWavesInTheFixedFormatAndHoldSpeech)
{
    addRecord(1, QStringLiteral("žena"), QStringLiteral("woman"));
    addRecord(1001, QStringLiteral("Dobrý den."), QStringLiteral("Good morning."));
    SpokenClips clips(db, speech, install.root());
    const SpokenClipsSummary s = clips.speakMissing(pair, std::nullopt);
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    EXPECT_EQ(s.spoken, 4);
    EXPECT_TRUE(s.languagesWithoutVoice.isEmpty());

    TFileWaveStream master(store.masterPath());
    for (int id : {1, 1001})
        for (AudioSlot slot : {AudioSlot::L1, AudioSlot::R1}) {
            const QString path = clip(slot, id);
            ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part")));
            TFileWaveStream wave(path);
            EXPECT_EQ(wave.format().wFormatTag, WAVE_FORMAT_PCM);
            EXPECT_EQ(wave.format().nChannels, 1);
            EXPECT_EQ(wave.format().nSamplesPerSec, 22050u);
            EXPECT_EQ(wave.format().wBitsPerSample, 16);
            EXPECT_EQ(wave.format().toBytes(), master.format().toBytes());
            EXPECT_GT(wave.length(), 22050 / 10); // more than a tenth of a second
            EXPECT_GT(wavefix::rms16(readAllPcm(wave)), 500.0) << path.toStdString();
        }
    // The second record's clips are in the second thousand folder, as recordings are.
    EXPECT_TRUE(clip(AudioSlot::R1, 1001).contains(QStringLiteral("/spk/R1/_0001001_0002000/spb1001.wav")));
}

// A recording, a scrambled clip or a clip spoken before is never replaced; empty
// texts are skipped; only the lesson asked for is spoken.
TEST_F(SpokenClipsTest, ExistingClipsStayAndOnlyTheLessonIsSpoken)
{
    addRecord(1, QStringLiteral("pes"), QStringLiteral("dog"));
    addRecord(2, QStringLiteral("kočka"), QString());
    addRecord(3, QStringLiteral("dům"), QStringLiteral("house"), 2);
    const QByteArray recorded = QByteArray("RIFF-not-even-a-wave: a recording stays as it is");
    putFile(clip(AudioSlot::L1, 1), recorded);
    putFile(clip(AudioSlot::R1, 1, true), QByteArray("scrambled"));

    SpokenClips clips(db, speech, install.root());
    SpokenClipsSummary s = clips.speakMissing(pair, 1);
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    EXPECT_EQ(s.spoken, 1); // the first language of record 2
    EXPECT_EQ(s.kept, 2);
    EXPECT_EQ(s.empty, 1);
    EXPECT_EQ(bytesOf(clip(AudioSlot::L1, 1)), recorded);
    EXPECT_FALSE(QFileInfo::exists(clip(AudioSlot::R1, 1))); // its scrambled clip counts
    EXPECT_TRUE(QFileInfo::exists(clip(AudioSlot::L1, 2)));
    EXPECT_FALSE(QFileInfo::exists(clip(AudioSlot::L1, 3))); // lesson 2

    const QByteArray spoken = bytesOf(clip(AudioSlot::L1, 2));
    s = clips.speakMissing(pair, std::nullopt);
    EXPECT_EQ(s.spoken, 2); // only record 3's two sides are new
    EXPECT_EQ(s.kept, 3);
    EXPECT_EQ(bytesOf(clip(AudioSlot::L1, 2)), spoken);
    EXPECT_EQ(bytesOf(clip(AudioSlot::L1, 1)), recorded);
}

// A side whose language has no voice is named in the summary; the other side is spoken.
TEST_F(SpokenClipsTest, ALanguageWithoutAVoiceIsReported)
{
    pair.l2Name = QStringLiteral("Klingonština");
    pair.l2Keyboard = 0;
    addRecord(1, QStringLiteral("voda"), QStringLiteral("bIQ"));
    addRecord(2, QStringLiteral("oheň"), QStringLiteral("qul"));
    SpokenClips clips(db, speech, install.root());
    const SpokenClipsSummary s = clips.speakMissing(pair, std::nullopt);
    EXPECT_EQ(s.languagesWithoutVoice, QStringList{QStringLiteral("Klingonština")});
    EXPECT_EQ(s.noVoice, 2);
    EXPECT_EQ(s.spoken, 2);
    EXPECT_FALSE(QFileInfo::exists(clip(AudioSlot::R1, 1)));

    const QString report = spokenClipsReport(s, [](const QString& label) { return label + QStringLiteral(" %1"); });
    EXPECT_TRUE(report.contains(QStringLiteral("x_SpeakNoVoice Klingonština"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("x_SpeakDone 2")));
}

TEST_F(SpokenClipsTest, CancelStopsAfterTheRecordInHand)
{
    for (int id = 1; id <= 5; ++id)
        addRecord(id, QStringLiteral("slovo %1").arg(id), QStringLiteral("word %1").arg(id));
    QList<int> seen;
    SpokenClips clips(db, speech, install.root());
    const SpokenClipsSummary s = clips.speakMissing(pair, std::nullopt, [&seen](int done, int total) {
        EXPECT_EQ(total, 5);
        seen << done;
        return done < 2;
    });
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(seen, (QList<int>{0, 1, 2}));
    EXPECT_EQ(s.spoken, 4);
    EXPECT_TRUE(QFileInfo::exists(clip(AudioSlot::R1, 2)));
    EXPECT_FALSE(QFileInfo::exists(clip(AudioSlot::L1, 3)));
}

// With the choice on, a missing main clip is spoken where it would have played;
// off (the default), nothing sounds; a present clip is played as it is.
TEST_F(SpokenClipsTest, AMissingClipIsSpokenWhilePlayingWhenChosen)
{
    addRecord(7, QStringLiteral("strom"), QStringLiteral("tree"));
    Settings settings(db);
    settings.load();
    RunState run;
    AudioDeviceFake device;
    AudioCommands audio(db, settings, run, pair, install.root(), device);
    for (int slot = 0; slot < AudioCommands::SlotCount; ++slot)
        audio.setAllowPlay(slot, true);
    audio.setSpeechEngine(&speech);

    audio.playQuestionClips(7, Direction::LP);
    EXPECT_TRUE(device.started.empty());
    EXPECT_FALSE(audio.speakMissing());

    audio.setSpeakMissing(true);
    audio.playQuestionClips(7, Direction::LP);
    audio.playAnswerClips(7, Direction::LP);
    while (device.isPlaying())
        device.finishClip();
    ASSERT_EQ(device.started.size(), 2u); // L1 and R1; the supplementary slots have no text
    for (const PcmClip& c : device.started)
        EXPECT_GT(wavefix::rms16(c.data), 500.0);
    EXPECT_FALSE(QFileInfo::exists(clip(AudioSlot::L1, 7))); // nothing is stored
}
