/*
 * Runs the player against a fake output device that records started clips, so playback can be
 * asserted without sound. One test loads images straight from memory, the other goes through a
 * scrambled file on disk. Both declare the device before the player, so it is destroyed last.
 */
#include "WaveFixtures.h"
#include "audio/Scramble.h"
#include "audio/Wavez.h"
#include "platform/AudioDeviceFake.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WavePlayer, PlaysAnImageAndRefusesBadOnes)
{
    AudioDeviceFake device;
    TddgWaveFile player;
    player.setDevice(&device);
    try {
        player.Play();
        FAIL();
    } catch (const EWaveError& e) {
        EXPECT_STREQ(e.what(), "No wave data");
    }
    int plays = 0;
    QObject::connect(&player, &TddgWaveFile::OnPlay, [&] { ++plays; });
    player.LoadFromImage(wavefix::pcmWave({7, 8, 9}));
    player.Play();
    ASSERT_EQ(device.started.size(), 1u);
    EXPECT_EQ(device.started[0].data, wavefix::samples16({7, 8, 9}));
    EXPECT_EQ(plays, 1);

    // Loading junk must not throw by itself; the refusal comes from the Play call that follows.
    player.LoadFromImage(QByteArray("RIFF....junk"));
    EXPECT_THROW(player.Play(), EWaveError);
}

TEST(WavePlayer, DecryptAndPlayModeOneHoldsTheNextClip)
{
    QTemporaryDir dir;
    AudioDeviceFake device;
    TddgWaveFile player;
    player.setDevice(&device);
    const QByteArray plain = wavefix::pcmWave(wavefix::tone(10000, 300, 22050, 5000));
    const QString awf = dir.filePath(QStringLiteral("c.awf"));
    QFile f(awf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(scrambleImage(plain));
    f.close();

    DecryptAndPlay(player, awf, 1);
    EXPECT_EQ(player.data(), plain);
    DecryptAndPlay(player, awf, 0);
    EXPECT_EQ(device.started.size(), 1u);
    // One of the two requests has started and the other waits until finishClip releases it.
    EXPECT_EQ(device.queuedClips(), 1);
    device.finishClip();
    EXPECT_EQ(device.started.size(), 2u);
    // The device receives bare samples: 44 skips 12 bytes of RIFF header, 24 of fmt chunk and 8 of
    // data chunk header.
    EXPECT_EQ(device.started[1].data, plain.mid(44));

    // Saving the player's image gives the plain wave file back (the track builder's temporary copy).
    const QString copy = dir.filePath(QStringLiteral("sndawf.wav"));
    player.SaveToFile(copy);
    QFile c(copy);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), plain);
}
