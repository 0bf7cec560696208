// A spoken clip is an ordinary clip to the drill: shown questions and revealed
// answers play it as they play a recording.
#include "cycle_fixture.h"

#include "audio/AudioCommands.h"
#include "audio/EspeakSpeech.h"
#include "audio/SpokenClips.h"
#include "audio/waveio.h"
#include "platform/AudioDeviceFake.h"

TEST_F(DrillFixture, SpokenClipsArePlayedByTheDrill)
{
    db.ExecSQL(QStringLiteral("UPDATE lnglist SET L1Keyboard=1029, L2Keyboard=1033 WHERE tableq=?"), {"tst"});
    db.Commit();
    // The pair loaded in SetUp predates the update, so it is read again to carry the new keyboard
    // values.
    pair = loadActivePair(db, QStringLiteral("tst"));
    addRecord(1, QStringLiteral("kniha"), QStringLiteral("book"));
    EspeakSpeech speech;
    ASSERT_TRUE(speech.available()) << speech.errorString().toStdString();
    // One record with text on both sides and no clips yet makes two spoken clips.
    ASSERT_EQ(SpokenClips(db, speech, install.root()).speakMissing(pair, std::nullopt).spoken, 2);

    AudioDeviceFake device;
    AudioCommands audio(db, *settings, run, pair, install.root(), device);
    for (int slot = 0; slot < AudioCommands::SlotCount; ++slot)
        audio.setAllowPlay(slot, true);
    // As the main window connects them.
    QObject::connect(cycle.get(), &TestCycle::playQuestionClips, &audio,
                     [&](int id) { audio.playQuestionClips(id, testSettings->direction()); });
    QObject::connect(cycle.get(), &TestCycle::playAnswerClips, &audio,
                     [&](int id) { audio.playAnswerClips(id, testSettings->direction()); });

    // Reads the stored clip file back, so the comparison is between the samples on disk and those
    // handed to the device.
    auto samplesOf = [&](AudioSlot slot) {
        TFileWaveStream wave(audio.store().clipPath(slot, 1, false));
        return readAllPcm(wave);
    };
    cycle->next();
    ASSERT_EQ(device.started.size(), 1u);
    EXPECT_EQ(device.started[0].data, samplesOf(AudioSlot::L1));
    cycle->showAnswer();
    // Clips end only by hand here. The loop runs until nothing is playing, so an answer clip held
    // back behind the question's clip has also been started by the time they are counted.
    while (device.isPlaying())
        device.finishClip();
    ASSERT_EQ(device.started.size(), 2u);
    EXPECT_EQ(device.started[1].data, samplesOf(AudioSlot::R1));
}
