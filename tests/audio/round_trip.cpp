// One real trip through the sound system: a tone played on the default output
// comes back through the default input (a null sink and a virtual source on its
// monitor in CI) and is saved by the recording path as a clip.
#include "WaveFixtures.h"
#include "audio/AudioCommands.h"
#include "audio/waveio.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AudioDeviceQt.h"
#include "storage/SLDB.h"
#include "support/TempInstall.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <gtest/gtest.h>

namespace {

// Runs the event loop for a set time. A plain sleep would block this thread, and signals and
// timers that depend on its event loop would not be served.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(AudioRoundTrip, RecordedClipHoldsThePlayedTone)
{
    if (QMediaDevices::defaultAudioInput().isNull() || QMediaDevices::defaultAudioOutput().isNull()) {
        // The test command starts the loop-back devices, so in CI their absence is a failure.
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "no audio input or output device although the test command starts the loop-back";
        GTEST_SKIP() << "no audio input or output device (start scripts/audio-devices.sh for the loop-back)";
    }

    TempInstall install;
    TSLDatabase db;
    db.DBName = install.dbPath();
    db.Open();
    Settings settings(db);
    settings.load();
    RunState run;
    ActivePair pair;
    pair.table = QStringLiteral("eng");
    pair.audioPrefix1 = QStringLiteral("enga");
    pair.audioPrefix2 = QStringLiteral("engb");
    AudioDeviceQt device;
    AudioCommands cmd(db, settings, run, pair, install.root(), device);
    // Failures of the commands arrive as signals, so they are collected here and checked after
    // record and save.
    QStringList errors;
    QObject::connect(&cmd, &AudioCommands::errorOccurred, [&](const QString& e) { errors << e; });
    run.setCurrentRecordId(42);

    // Index 0 is slot L1, as the path of the saved file further down shows.
    cmd.record(0);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(device.isRecording());
    // Recording runs for a moment before the tone starts, so its beginning is not cut off.
    pump(300);

    constexpr int rate = 44100;
    constexpr double hz = 1000;
    // 44100 * 3 / 2 is 66150 samples, or 1.5 seconds. The rate is twice that of the saved clip, so
    // the trip includes a change of rate.
    const auto tone = wavefix::tone(rate * 3 / 2, hz, rate, 10000);
    PcmClip clip{{1, rate, 16, PcmFormat::Sample::Int}, wavefix::samples16(tone)};
    bool idle = false;
    QObject::connect(&device, &AudioDevice::playbackIdle, [&] { idle = true; });
    ASSERT_TRUE(device.play(clip)) << device.errorString().toStdString();
    QElapsedTimer t;
    t.start();
    // The loop ends with the idle signal or after 8 seconds, so a device that never reports the
    // end fails the test instead of hanging it.
    while (!idle && t.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(idle) << "playback never ended";
    // Sound may still be on its way to the input when playback reports idle, so recording goes on
    // a little longer before the save.
    pump(400);
    cmd.save(0);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    const QString saved = install.audioDir() + QStringLiteral("/eng/L1/_0000001_0001000/enga42.wav");
    ASSERT_TRUE(QFileInfo::exists(saved));
    TFileWaveStream s(saved);
    EXPECT_EQ(s.format().wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(s.format().nChannels, 1);
    EXPECT_EQ(s.format().nSamplesPerSec, 22050u);
    EXPECT_EQ(s.format().wBitsPerSample, 16);
    TPCMWaveReader r(s);
    // The clip is mono 16-bit, so one qint16 holds one frame. readPCM returns frames, which is why
    // its result can be added directly to the buffer position.
    std::vector<qint16> pcm(size_t(r.length()));
    for (qint64 got = 0, n; (n = r.readPCM(pcm.data() + got, 4000)) > 0;)
        got += n;
    ASSERT_GT(pcm.size(), 22050u) << "recording shorter than a second";

    // The loudest half second is where the tone came back.
    const size_t win = 11025;
    double bestRms = 0, bestShare = 0;
    for (size_t at = 0; at + win <= pcm.size(); at += win / 4) {
        std::vector<double> x(pcm.begin() + long(at), pcm.begin() + long(at + win));
        double e = 0;
        for (double v : x)
            e += v * v;
        const double rms = std::sqrt(e / double(win));
        if (rms > bestRms) {
            bestRms = rms;
            // The share is taken from the loudest window, not the best share found anywhere, so a
            // quiet stretch cannot supply the result.
            bestShare = wavefix::goertzelShare(x, hz, 22050);
        }
    }
    RecordProperty("tone_rms", std::to_string(int(bestRms)));
    RecordProperty("tone_share_permille", std::to_string(int(bestShare * 1000)));
    std::printf("round trip: %zu frames saved, RMS %.0f (played amplitude 10000), %.1f%% of the power at %.0f Hz\n",
                pcm.size(), bestRms, bestShare * 100, hz);
    // A sine of amplitude 10000 has an RMS of about 7071, so the limit of 1000 leaves room for a
    // lower device volume but not for silence.
    EXPECT_GT(bestRms, 1000.0);
    // Loudness alone could come from noise; the share shows that most of the power lies at the
    // played pitch.
    EXPECT_GT(bestShare, 0.8);
}
