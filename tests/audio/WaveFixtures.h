#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <vector>

// Builds wave file images chunk by chunk, so each test shows the bytes it is about.
namespace wavefix {

inline QByteArray le16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}
inline QByteArray le32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}
inline QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() & 1)
        c.append('\0');
    return c;
}
// The 16 bytes every "fmt " chunk starts with.
inline QByteArray fmt16(quint16 tag, quint16 channels, quint32 rate, quint16 blockAlign, quint16 bits)
{
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits);
}
inline QByteArray riff(const QByteArray& subChunks, const char* form = "WAVE")
{
    const QByteArray body = QByteArray(form, 4) + subChunks;
    return QByteArray("RIFF") + le32(quint32(body.size())) + body;
}
// PCM 16-bit mono samples.
inline QByteArray samples16(const std::vector<qint16>& s)
{
    QByteArray b;
    for (qint16 v : s)
        b += le16(quint16(v));
    return b;
}
inline std::vector<qint16> tone(int frames, double hz, int rate, double amplitude)
{
    std::vector<qint16> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[size_t(i)] = qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    return s;
}
// Root mean square of 16-bit little-endian samples: how loud a clip is.
inline double rms16(const QByteArray& samples)
{
    const qsizetype n = samples.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double v = qFromLittleEndian<qint16>(samples.constData() + 2 * i);
        sum += v * v;
    }
    return n > 0 ? std::sqrt(sum / double(n)) : 0.0;
}
inline QByteArray pcmWave(const std::vector<qint16>& s, int rate = 22050)
{
    return riff(chunk("fmt ", fmt16(1, 1, quint32(rate), 2, 16)) + chunk("data", samples16(s)));
}

// Power of one frequency in a block of samples, relative to the block's total power (0..1).
inline double goertzelShare(const std::vector<double>& x, double hz, int rate)
{
    const double w = 2 * M_PI * hz / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (double v : x) {
        const double s0 = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += v * v;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return energy > 0 ? 2.0 * power / (double(x.size()) * energy) : 0.0;
}

} // namespace wavefix
