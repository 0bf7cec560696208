/*
 * Converts clips between plain and scrambled form block by block, either from an image in memory
 * or while reading a file. Both directions can share one walk, because exchanging the halves
 * undoes itself and only the rotation has to be reversed. For playing, the whole file is
 * unscrambled into memory and the player gets the finished image.
 */
#include "Scramble.h"

#include "Wavez.h"
#include "waveio.h"

#include <QFile>

quint8 RotLeft(quint8 value, int count)
{
    const int c = count % 8;
    // The bits pushed out at the top come back at the bottom: 0x81 rotated by 3 is 0x08 | 0x04 =
    // 0x0C. When c is 0, both shifts are 0 and the value stays as it is.
    return quint8((value << c) | (value >> ((8 - c) % 8)));
}

quint8 RotRight(quint8 value, int count)
{
    const int c = count % 8;
    return quint8((value >> c) | (value << ((8 - c) % 8)));
}

namespace {

constexpr int Half = AwfBlockLength / 2;

void appendRotated(QByteArray& out, const char* half, quint8 (*rot)(quint8, int))
{
    for (int i = 0; i < Half; ++i)
        out.append(char(rot(quint8(half[i]), AwfRotation)));
}

// Scrambling and unscrambling have the same shape: keep the first and the last block,
// rotate each half of the others and write them in exchanged order.
QByteArray transform(const QByteArray& in, quint8 (*rot)(quint8, int))
{
    QByteArray out;
    out.reserve(in.size());
    qint64 remaining = in.size();
    qint64 offset = 0;
    bool first = true;
    while (remaining > 0) {
        // A full block at the end also counts as the last and stays plain. Of 10000 bytes, only
        // 4096 to 8191 are changed; an image of up to 8192 bytes comes out as it went in.
        if (remaining <= AwfBlockLength) {
            out.append(in.constData() + offset, remaining);
            break;
        }
        const char* a = in.constData() + offset;
        const char* c = a + Half;
        if (first) {
            out.append(a, AwfBlockLength);
        } else {
            appendRotated(out, c, rot);
            appendRotated(out, a, rot);
        }
        remaining -= AwfBlockLength;
        offset += AwfBlockLength;
        first = false;
    }
    return out;
}

} // namespace

QByteArray unscrambleImage(const QByteArray& scrambled)
{
    return transform(scrambled, &RotLeft);
}

QByteArray scrambleImage(const QByteArray& plain)
{
    return transform(plain, &RotRight);
}

QByteArray Unscramble(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EWaveStreamError("Can't open file stream.");
    QByteArray out;
    qint64 remaining = f.size();
    out.reserve(int(remaining));
    bool first = true;
    while (remaining > 0) {
        if (remaining <= AwfBlockLength) {
            const QByteArray rest = f.read(remaining);
            if (rest.size() != remaining)
                throw EWaveStreamError("Error reading from file.");
            out.append(rest);
            break;
        }
        const QByteArray a = f.read(Half);
        const QByteArray c = f.read(Half);
        // The size was taken before reading, so a short read means an error or a file that has
        // shrunk.
        if (a.size() != Half || c.size() != Half)
            throw EWaveStreamError("Error reading from file.");
        if (first) {
            out.append(a);
            out.append(c);
        } else {
            appendRotated(out, c.constData(), &RotLeft);
            appendRotated(out, a.constData(), &RotLeft);
        }
        remaining -= AwfBlockLength;
        first = false;
    }
    return out;
}

void DecryptAndPlay(TddgWaveFile& player, const QString& fileName, int mode)
{
    // The file is unscrambled before the player is called, so when reading throws, the player
    // keeps what it had.
    player.LoadFromImage(Unscramble(fileName));
    if (mode == 1)
        player.PlayToEnd();
    else
        player.Play();
}
