/*
 * Turns PCM of one layout into another by way of floats in -1..1. convertPcm reads each sample
 * with sampleAt, settles the channels first, then resamples, and writes with putSample. The other
 * two functions translate between the raw layout and a wave header's format, with 0 channels
 * marking a format that can't be used.
 */
#include "PcmConvert.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Integer samples are divided by the size of their negative limit, so 16-bit -32768 gives -1.0 and
// 32767 just under 1.0. A float that is NaN or infinite becomes silence.
float sampleAt(const char* p, const PcmFormat& f)
{
    if (f.sample == PcmFormat::Sample::Float) {
        float v;
        std::memcpy(&v, p, 4);
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    switch (f.bitsPerSample) {
    case 8:
        return (float(quint8(*p)) - 128.0f) / 128.0f;
    case 16:
        return float(qFromLittleEndian<qint16>(p)) / 32768.0f;
    case 24: {
        // The three bytes fill the top of the word, so that the shift by 8 carries the sign down:
        // FF FF FF becomes 0xFFFFFF00 and then -1.
        const qint32 v = qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 24);
        return float(v >> 8) / 8388608.0f;
    }
    default:
        return float(double(qFromLittleEndian<qint32>(p)) / 2147483648.0);
    }
}

void putSample(char* p, float v, const PcmFormat& f)
{
    v = std::clamp(v, -1.0f, 1.0f);
    if (f.sample == PcmFormat::Sample::Float) {
        std::memcpy(p, &v, 4);
        return;
    }
    switch (f.bitsPerSample) {
    case 8:
        *p = char(quint8(std::clamp(std::lround(v * 128.0f) + 128, 0L, 255L)));
        return;
    case 16:
        // 1.0 scales to 32768, one more than the type holds, so the clamp after rounding brings it
        // to 32767.
        qToLittleEndian(qint16(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L)), p);
        return;
    case 24: {
        const qint32 s = qint32(std::clamp(std::lround(v * 8388608.0f), -8388608L, 8388607L));
        p[0] = char(s & 0xff);
        p[1] = char((s >> 8) & 0xff);
        p[2] = char((s >> 16) & 0xff);
        return;
    }
    default:
        // Computed in double, because a float can't hold 2147483647 exactly and the upper limit
        // would round up out of range.
        qToLittleEndian(qint32(std::clamp<double>(std::round(double(v) * 2147483648.0), -2147483648.0, 2147483647.0)),
                        p);
        return;
    }
}

} // namespace

QByteArray convertPcm(const PcmClip& in, const PcmFormat& to)
{
    const PcmFormat& from = in.format;
    if (!from.valid() || !to.valid())
        return {};
    if (from == to)
        return in.data;
    const int inBytes = from.bitsPerSample / 8;
    const int inFrame = from.bytesPerFrame();
    // The division drops an incomplete frame at the end of the data.
    const qint64 frames = in.data.size() / inFrame;
    // Channels first: down to mono by the mean, up by repeating, otherwise channel by channel.
    std::vector<float> mixed(size_t(frames) * size_t(to.channels));
    const char* src = in.data.constData();
    for (qint64 i = 0; i < frames; ++i) {
        const char* fr = src + i * inFrame;
        if (to.channels == 1) {
            float sum = 0;
            for (int c = 0; c < from.channels; ++c)
                sum += sampleAt(fr + c * inBytes, from);
            mixed[size_t(i)] = sum / float(from.channels);
        } else {
            for (int c = 0; c < to.channels; ++c)
                mixed[size_t(i * to.channels + c)] = sampleAt(fr + std::min(c, from.channels - 1) * inBytes, from);
        }
    }
    // Then the rate, by linear interpolation.
    const qint64 outFrames =
        from.sampleRate == to.sampleRate ? frames : qint64(double(frames) * to.sampleRate / from.sampleRate);
    const int outBytes = to.bitsPerSample / 8;
    QByteArray out(int(outFrames * to.bytesPerFrame()), Qt::Uninitialized);
    // Input frames per output frame: from 44100 to 22050 Hz it is 2.0, so 1000 frames become 500
    // and output frame 3 reads input frame 6.
    const double step = double(from.sampleRate) / to.sampleRate;
    for (qint64 j = 0; j < outFrames; ++j) {
        const double x = j * step;
        const qint64 i0 = std::min<qint64>(qint64(x), frames - 1);
        // The last input frame has no successor and stands in for it. Doubling the rate of 2
        // frames puts output frame 3 at x = 1.5, where i0 and i1 are both 1 and the last value is
        // held.
        const qint64 i1 = std::min<qint64>(i0 + 1, frames - 1);
        const float t = float(x - double(i0));
        char* o = out.data() + j * to.bytesPerFrame();
        for (int c = 0; c < to.channels; ++c) {
            const float a = mixed[size_t(i0 * to.channels + c)];
            const float b = mixed[size_t(i1 * to.channels + c)];
            putSample(o + c * outBytes, a + (b - a) * t, to);
        }
    }
    return out;
}

PcmFormat pcmFormatOf(const TWaveFormatEx& wf)
{
    PcmFormat f;
    f.channels = 0;
    if (wf.wFormatTag != WAVE_FORMAT_PCM)
        return f;
    f.channels = wf.nChannels;
    f.sampleRate = int(wf.nSamplesPerSec);
    f.bitsPerSample = wf.wBitsPerSample;
    f.sample = PcmFormat::Sample::Int;
    // A block align other than the computed frame size would put frames at wrong offsets, so such
    // a header is refused too.
    if (!f.valid() || f.bytesPerFrame() != wf.nBlockAlign)
        f.channels = 0;
    return f;
}

TWaveFormatEx waveFormatOf(const PcmFormat& f)
{
    // Float recordings are stored as 16-bit PCM: the template formats are integer PCM.
    const int bits = f.sample == PcmFormat::Sample::Float ? 16 : f.bitsPerSample;
    return TWaveFormatEx::pcm(f.channels, f.sampleRate, bits);
}
