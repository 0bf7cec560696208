/*
 * Checks the conversion of recorded sound between PCM formats: sample rate, channel count and
 * sample type. One test builds a tone in several input formats, converts it to 22050 Hz mono
 * 16-bit and measures length, pitch and level. The other compares short clips sample by sample and
 * covers formats that are refused.
 */
#include "WaveFixtures.h"
#include "audio/PcmConvert.h"

#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A 700 Hz tone in a microphone format.
PcmClip micTone(PcmFormat f, double seconds)
{
    const int frames = int(f.sampleRate * seconds);
    // The buffer starts as zeros, so a sample format without a branch below would leave them
    // unchanged.
    PcmClip c{f, QByteArray(frames * f.bytesPerFrame(), '\0')};
    for (int i = 0; i < frames; ++i) {
        // The index counts frames and the value is written to each channel, so both sides of a
        // stereo clip carry the same signal at half of full scale.
        const double v = 0.5 * std::sin(2 * M_PI * 700 * i / f.sampleRate);
        for (int ch = 0; ch < f.channels; ++ch) {
            char* p = c.data.data() + i * f.bytesPerFrame() + ch * (f.bitsPerSample / 8);
            if (f.sample == PcmFormat::Sample::Float) {
                const float x = float(v);
                std::memcpy(p, &x, 4);
            } else if (f.bitsPerSample == 16) {
                qToLittleEndian(qint16(v * 32767), p);
            } else if (f.bitsPerSample == 32) {
                qToLittleEndian(qint32(v * 2147483647.0), p);
            } else if (f.bitsPerSample == 8) {
                *p = char(quint8(128 + int(v * 127)));
            }
        }
    }
    return c;
}

} // namespace

TEST(PcmConvert, MicrophoneFormatsBecomeTheTemplateFormat)
{
    const PcmFormat master{1, 22050, 16, PcmFormat::Sample::Int};
    const PcmFormat mics[] = {
        {2, 48000, 32, PcmFormat::Sample::Float}, {2, 44100, 16, PcmFormat::Sample::Int},
        {1, 22050, 16, PcmFormat::Sample::Int},   {1, 8000, 8, PcmFormat::Sample::Int},
        {2, 16000, 32, PcmFormat::Sample::Int},
    };
    for (const PcmFormat& mic : mics) {
        SCOPED_TRACE(testing::Message() << mic.channels << "ch " << mic.sampleRate << " Hz " << mic.bitsPerSample);
        const QByteArray out = convertPcm(micTone(mic, 0.5), master);
        const int frames = int(out.size() / 2);
        // Half a second at 22050 Hz is 11025 frames; the margin of 2 allows for rounding when the
        // rate changes.
        EXPECT_NEAR(frames, 11025, 2);
        std::vector<double> x(static_cast<size_t>(frames));
        double peak = 0;
        for (int i = 0; i < frames; ++i) {
            x[size_t(i)] = qFromLittleEndian<qint16>(out.constData() + 2 * i);
            peak = std::max(peak, std::abs(x[size_t(i)]));
        }
        EXPECT_GT(wavefix::goertzelShare(x, 700, 22050), 0.95);
        // Half of 32767 is about 16384. The channels are equal, so averaging them keeps that peak
        // while adding them up would double it.
        EXPECT_NEAR(peak, 16384, 600); // the level survives the mix down
    }
}

TEST(PcmConvert, MonoToStereoAndInvalidFormats)
{
    const PcmClip mono{{1, 8000, 16, PcmFormat::Sample::Int}, wavefix::samples16({100, -200})};
    const QByteArray st = convertPcm(mono, {2, 8000, 16, PcmFormat::Sample::Int});
    EXPECT_EQ(st, wavefix::samples16({100, 100, -200, -200}));
    // A format that cannot be converted, here zero channels or 12-bit samples, gives an empty
    // result, so callers must check for it.
    EXPECT_TRUE(convertPcm(mono, {0, 8000, 16, PcmFormat::Sample::Int}).isEmpty());
    EXPECT_TRUE(convertPcm({{1, 8000, 12, PcmFormat::Sample::Int}, QByteArray(8, 1)}, mono.format).isEmpty());
    // Out-of-range float samples are clipped, not wrapped.
    PcmClip loud{{1, 8000, 32, PcmFormat::Sample::Float}, QByteArray(8, '\0')};
    // Full scale for float samples is 1.0, so both values lie well outside it and must end at the
    // 16-bit limits.
    const float v[2] = {3.0f, -3.0f};
    std::memcpy(loud.data.data(), v, 8);
    EXPECT_EQ(convertPcm(loud, mono.format), wavefix::samples16({32767, -32768}));
}
