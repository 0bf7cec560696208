// Writes the fixed wave files of the installation: PCM 16-bit mono 22050 Hz.
// master.wav holds no samples and is the format template of every recording;
// the pauses hold exactly the frame counts the track builder relies on.
#include "audio/waveio.h"

#include <QString>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;

bool writePcm16Mono(const QString& path, const std::vector<qint16>& samples)
{
    try {
        TFileWaveStream out(path, TWaveFormatEx::pcm(1, kRate, 16));
        if (!samples.empty())
            out.write(samples.data(), qint64(samples.size()));
        out.close();
        return true;
    } catch (const EWaveStreamError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tesmoli_wavegen <audio folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    std::vector<qint16> tone(size_t(kRate * 0.4));
    for (size_t i = 0; i < tone.size(); ++i) {
        // 880 Hz with a short fade in and out, so the start of a track does not click.
        const double t = double(i) / kRate;
        const double fade = std::min(1.0, std::min(t, 0.4 - t) / 0.02);
        tone[i] = qint16(std::lround(9000.0 * fade * std::sin(2 * M_PI * 880.0 * t)));
    }
    const struct {
        const char* name;
        std::vector<qint16> samples;
    } files[] = {
        {"master.wav", {}},
        {"trackstart.wav", tone},
        {"pause02.wav", std::vector<qint16>(44044, 0)},
        {"pause05.wav", std::vector<qint16>(110109, 0)},
        {"pause10.wav", std::vector<qint16>(220223, 0)},
    };
    for (const auto& f : files) {
        if (!writePcm16Mono(dir + QLatin1Char('/') + QString::fromLatin1(f.name), f.samples)) {
            std::fprintf(stderr, "cannot write %s/%s\n", argv[1], f.name);
            return 1;
        }
    }
    return 0;
}
