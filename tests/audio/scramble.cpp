/*
 * Checks the byte scrambling of wave files at three levels: the single-byte rotations, whole
 * images in memory, and files read back through Unscramble or written by the command-line tool.
 * Generated byte patterns and tones go in, and what matters is that the round trip returns
 * identical bytes. The tests also pin which blocks must stay readable, since a reader opens a
 * scrambled clip by its plain header.
 */
#include "audio/Scramble.h"
#include "WaveFixtures.h"
#include "audio/waveio.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The product alone would repeat every 256 bytes, so blocks a multiple of 256 apart could look
// alike. Adding i / 251 shifts the sequence as it goes, which lets a wrongly placed block show up.
QByteArray pattern(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + i / 251) & 0xff);
    return b;
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString p = dir.filePath(QLatin1String(name));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
}

} // namespace

TEST(Scramble, RotationsAreInverseAndWrapAround)
{
    // 0x81 is 1000 0001: turned left by one, the top bit re-enters at the bottom and gives 0000
    // 0011; turned right, the bottom bit re-enters at the top and gives 1100 0000.
    EXPECT_EQ(RotLeft(0x81, 1), 0x03);
    EXPECT_EQ(RotRight(0x81, 1), 0xC0);
    EXPECT_EQ(RotLeft(0xA5, 0), 0xA5);
    EXPECT_EQ(RotLeft(0xA5, 8), 0xA5);
    for (int c = 0; c <= 8; ++c)
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(RotLeft(RotRight(quint8(v), c), c), v) << "c=" << c << " v=" << v;
}

TEST(Scramble, BlockLayoutBySize)
{
    constexpr int B = AwfBlockLength;
    // Only blocks between the first and the last are changed. At 2 * B there is no such block; one
    // byte more starts a third block and makes the second a middle one.
    const struct {
        int size;
        bool secondBlockChanged;
    } cases[] = {{10, false}, {B, false}, {2 * B, false}, {2 * B + 1, true}, {5 * B + 17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray plain = pattern(c.size);
        const QByteArray s = scrambleImage(plain);
        ASSERT_EQ(s.size(), plain.size());
        EXPECT_EQ(s.left(B), plain.left(B)); // the header block stays readable
        // Subtracting one keeps an exact multiple from pointing past the end: 2 * B gives B, while
        // 2 * B + 1 gives 2 * B.
        const int lastStart = c.size <= B ? 0 : B * ((c.size - 1) / B);
        EXPECT_EQ(s.mid(lastStart), plain.mid(lastStart)); // and so does the last block
        if (c.secondBlockChanged) {
            // Halves exchanged, each byte rotated right.
            for (int i = 0; i < B / 2; ++i) {
                ASSERT_EQ(quint8(s[B + i]), RotRight(quint8(plain[B + B / 2 + i]), AwfRotation));
                ASSERT_EQ(quint8(s[B + B / 2 + i]), RotRight(quint8(plain[B + i]), AwfRotation));
            }
        } else {
            EXPECT_EQ(s, plain);
        }
        EXPECT_EQ(unscrambleImage(s), plain);
    }
}

TEST(Scramble, FileUnscramblingMatchesTheImageForm)
{
    QTemporaryDir dir;
    const QByteArray plain = wavefix::pcmWave(wavefix::tone(20000, 440, 22050, 8000));
    const QByteArray scrambled = scrambleImage(plain);
    EXPECT_NE(scrambled, plain);
    EXPECT_EQ(Unscramble(writeFile(dir, "a.awf", scrambled)), plain);
    // Still a wave file with the right length, only the samples are scrambled.
    TMemoryWaveStream s(scrambled);
    // The length is counted in samples and comes from the header, which lies in the unscrambled
    // first block.
    EXPECT_EQ(s.length(), 20000);
    try {
        Unscramble(dir.filePath(QStringLiteral("missing.awf")));
        FAIL();
    } catch (const EWaveStreamError& e) {
        EXPECT_STREQ(e.what(), "Can't open file stream.");
    }
}

TEST(Scramble, ToolPreparesClipsTheReaderRestores)
{
    QTemporaryDir dir;
    const QByteArray plain = wavefix::pcmWave(wavefix::tone(9000, 440, 22050, 8000));
    const QString in = writeFile(dir, "clip.wav", plain);
    const QString out = dir.filePath(QStringLiteral("clip.awf"));
    EXPECT_EQ(QProcess::execute(QStringLiteral(TESMOLI_SCRAMBLE_TOOL), {in, out}), 0);
    EXPECT_EQ(Unscramble(out), plain);
    const QString back = dir.filePath(QStringLiteral("back.wav"));
    EXPECT_EQ(QProcess::execute(QStringLiteral(TESMOLI_SCRAMBLE_TOOL), {QStringLiteral("--plain"), out, back}), 0);
    QFile f(back);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), plain);
    // Not a wave file: refused, nothing written.
    const QString junk = writeFile(dir, "junk.wav", QByteArray(9000, 'x'));
    EXPECT_NE(QProcess::execute(QStringLiteral(TESMOLI_SCRAMBLE_TOOL), {junk, dir.filePath(QStringLiteral("j.awf"))}),
              0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("j.awf"))));
}
