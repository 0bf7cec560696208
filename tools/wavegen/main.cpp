// Writes the fixed wave files of the installation: PCM 16-bit mono 22050 Hz.
// master.wav holds no samples and is the format template of every recording;
// the pauses hold exactly the frame counts the track builder relies on.
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;

bool writePcm16Mono(const QString& path, const std::vector<qint16>& samples)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray h;
    auto u32 = [&h](quint32 v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
    auto u16 = [&h](quint16 v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
    h.append("RIFF");
    u32(36 + dataBytes + (dataBytes & 1));
    h.append("WAVE");
    h.append("fmt ");
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(kRate);
    u32(kRate * 2);  // bytes per second
    u16(2);          // block align
    u16(16);         // bits per sample
    h.append("data");
    u32(dataBytes);
    for (qint16 s : samples) {
        char b[2];
        qToLittleEndian(s, b);
        h.append(b, 2);
    }
    if (dataBytes & 1)
        h.append('\0');
    return f.write(h) == h.size();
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
