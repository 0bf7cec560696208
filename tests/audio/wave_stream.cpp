/*
 * Exercises wave reading and writing from the header up to decoded samples. A table of small
 * images, good and broken, goes through the memory and the file stream, which must agree on
 * length, data offset or error text. Written files are read back to check the header and the sizes
 * in it. The PCM reader sits on top of an open stream, which must outlive it, and is tested with
 * plain, compressed and undecodable data. Streams count in frames, not bytes, so one stereo 16-bit
 * frame takes four bytes.
 */
#include "WaveFixtures.h"
#include "audio/waveio.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace wavefix;

namespace {

// One image and its expected outcome. The length is in frames and the offset in bytes from the
// start of the image; both are compared only when error is null, so failing rows just carry zeros.
struct ParseCase {
    const char* name;
    QByteArray image;
    const char* error; // nullptr: parses
    qint64 length;
    qint64 dataOffset;
};

std::vector<ParseCase> parseCases()
{
    const QByteArray fmtPcm = chunk("fmt ", fmt16(1, 1, 22050, 2, 16));
    const QByteArray data10 = chunk("data", samples16({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The extra size of 12 matches the 12 bytes that follow, so this fmt chunk is well formed and
    // only its format tag can cause the refusal.
    QByteArray mp3fmt = fmt16(85, 1, 22050, 1, 0) + le16(12) + QByteArray(12, '\1');
    QByteArray cut = pcmWave(std::vector<qint16>(100, 7));
    cut.chop(50); // the data chunk claims 200 bytes, 150 are there
    QByteArray oddLength = riff(fmtPcm + chunk("data", QByteArray(7, '\3')));
    // A 16-byte fmt chunk puts the samples at 12 + 24 + 8 = 44. The 17-byte LIST payload takes 8 +
    // 17 + 1 pad byte = 26 more, giving 70, so a parser that ignores padding would miss the data
    // chunk. With data first the offset is 12 + 8 = 20. The cut image holds 150 of its claimed 200
    // bytes, which is 75 two-byte frames, and 7 bytes give 3 whole frames. In the
    // cbSizeBeyondChunk row the extra size claims 400 bytes while only 2 follow.
    return {
        {"pcm16ByteFmt", riff(fmtPcm + data10), nullptr, 10, 44},
        {"listBetweenFmtAndData", riff(fmtPcm + chunk("LIST", QByteArray("INFOISFT\5\0\0\0tone\0", 17)) + data10),
         nullptr, 10, 70},
        {"dataBeforeFmt", riff(data10 + fmtPcm), nullptr, 10, 20},
        {"cutDataCountsWhatIsThere", cut, nullptr, 75, 44},
        {"oddDataSizeWholeFramesOnly", oddLength, nullptr, 3, 44},
        {"mpegLayer3", riff(chunk("fmt ", mp3fmt) + data10), "MPEG Layer-3 compression is not supported.", 0, 0},
        {"notRiff", QByteArray("RIFX") + riff(fmtPcm + data10).mid(4), "Not a wave file!", 0, 0},
        {"riffButNotWave", riff(fmtPcm + data10, "AVI "), "Not a wave file!", 0, 0},
        {"empty", QByteArray(), "Invalid multimedia file!", 0, 0},
        {"shorterThanChunkHeader", QByteArray("RIFF\4\0"), "Invalid multimedia file!", 0, 0},
        {"noFmt", riff(data10), "Couldn't find 'fmt' chunk!", 0, 0},
        {"fmtTooSmall", riff(chunk("fmt ", QByteArray(14, '\0')) + data10), "Abnormal 'fmt' size!", 0, 0},
        {"fmtCutShort", riff(QByteArray("fmt ") + le32(16) + fmt16(1, 1, 22050, 2, 16).left(10)),
         "Error reading 'fmt' chunk!", 0, 0},
        {"noData", riff(fmtPcm + chunk("LIST", QByteArray(8, 'x'))), "Couldn't find 'data' chunk!", 0, 0},
        {"nonPcmWithoutCbSize", riff(chunk("fmt ", fmt16(17, 1, 22050, 256, 4)) + data10),
         "Error reading 'waveformatex' length!", 0, 0},
        {"cbSizeBeyondChunk", riff(chunk("fmt ", fmt16(17, 1, 22050, 256, 4) + le16(400) + le16(505)) + data10),
         "Error reading 'waveformatex'!", 0, 0},
        {"zeroBlockAlign", riff(chunk("fmt ", fmt16(1, 1, 22050, 0, 16)) + data10), "Abnormal 'fmt' size!", 0, 0},
    };
}

// Empty on purpose: a value-parameterized suite needs only a named fixture class, and each table
// row arrives through GetParam.
class WaveParse : public ::testing::TestWithParam<ParseCase> {};

} // namespace

TEST_P(WaveParse, FromFileAndFromMemory)
{
    const ParseCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.image);
    f.close();
    // Memory runs first, then the file. An ASSERT failure leaves the whole test, so the file pass
    // is skipped once memory has failed that way.
    for (int fromFile = 0; fromFile < 2; ++fromFile) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        try {
            std::unique_ptr<TWaveStream> s;
            if (fromFile)
                s = std::make_unique<TFileWaveStream>(path);
            else
                s = std::make_unique<TMemoryWaveStream>(c.image);
            // Reaching this point means the constructor parsed the header, which is wrong for a
            // row that names an error.
            ASSERT_EQ(c.error, nullptr) << "parsed, expected: " << c.error;
            EXPECT_EQ(s->length(), c.length);
            EXPECT_EQ(s->dataOffset(), c.dataOffset);
            // A 16-byte fmt chunk has no extra-size field, so the stream must report zero there
            // rather than leftover bytes.
            EXPECT_EQ(s->format().cbSize, 0);
        } catch (const EWaveStreamError& e) {
            ASSERT_NE(c.error, nullptr) << "unexpected: " << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// The row name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Headers, WaveParse, ::testing::ValuesIn(parseCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WaveStream, MissingFileCannotBeOpened)
{
    EXPECT_THROW(
        {
            try {
                TFileWaveStream s(QStringLiteral("/nonexistent/x.wav"));
            } catch (const EWaveStreamError& e) {
                EXPECT_STREQ(e.what(), "Can't open file stream.");
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception after its
                // text has been checked.
                throw;
            }
        },
        EWaveStreamError);
}

TEST(WaveStream, SeekOriginsAndInvalidLocation)
{
    TMemoryWaveStream s(pcmWave(std::vector<qint16>(100, 1)));
    EXPECT_EQ(s.seek(10, 0), 10);
    EXPECT_EQ(s.seek(5, 1), 15);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end, so -1 from
    // the end of 100 frames is frame 99. The next relative step starts there: 99 + 3 = 102.
    EXPECT_EQ(s.seek(-1, 2), 99);
    EXPECT_EQ(s.seek(3, 1), 102); // past the end: allowed, reads nothing
    qint16 buf[4];
    EXPECT_EQ(s.read(buf, 4), 0);
    try {
        s.seek(-1, 0);
        FAIL() << "negative position accepted";
    } catch (const EWaveStreamError& e) {
        EXPECT_STREQ(e.what(), "Seeking to an invalid location in the file.");
    }
}

// The header is 12 + 8 + 18 + 8 = 46 bytes. Three 8-bit mono frames make an odd data chunk, so a
// zero byte follows it. That byte counts in the RIFF size, 46 + 3 + 1 - 8 = 42, but not in the
// data size, which stays 3.
TEST(WaveWriter, HeaderIs18ByteFmtWithSizesAndPadByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    TWaveFormatEx f = TWaveFormatEx::pcm(1, 8000, 8);
    {
        TFileWaveStream w(path, f);
        const char three[3] = {10, 20, 30};
        EXPECT_EQ(w.write(three, 3), 3);
        w.close();
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray b = in.readAll();
    const QByteArray expected = QByteArray("RIFF") + le32(46 + 3 + 1 - 8) + "WAVE" + "fmt " + le32(18) +
                                fmt16(1, 1, 8000, 1, 8) + le16(0) + "data" + le32(3) + QByteArray("\x0a\x14\x1e\0", 4);
    // Compared as hex so that a mismatch prints readable bytes, zeros included.
    EXPECT_EQ(b.toHex(), expected.toHex());
    TFileWaveStream back(path);
    EXPECT_EQ(back.length(), 3);
    EXPECT_EQ(back.dataOffset(), 46);
}

// Nothing calls close here, so leaving the inner scope must complete the file before it is opened
// again.
TEST(WaveWriter, DestructorFinishesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    {
        TFileWaveStream w(path, TWaveFormatEx::pcm(2, 44100, 16));
        const std::vector<qint16> s(2000, 5);
        // The count is in frames: 1000 stereo frames use up all 2000 samples.
        w.write(s.data(), 1000);
    }
    TFileWaveStream back(path);
    EXPECT_EQ(back.length(), 1000);
    EXPECT_EQ(back.format().nChannels, 2);
    EXPECT_EQ(back.format().nAvgBytesPerSec, 44100u * 4);
}

TEST(PcmReader, DeliversAtMost4000FramesPerCall)
{
    std::vector<qint16> s(10000);
    // Each sample equals its own index, so a skipped, repeated or misplaced block shows up in the
    // comparison. The highest value, 9999, fits in 16 bits.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qint16(i);
    TMemoryWaveStream stream(pcmWave(s));
    TPCMWaveReader r(stream);
    EXPECT_EQ(r.length(), 10000);
    std::vector<qint16> buf(12000);
    std::vector<qint64> got;
    qint64 total = 0;
    for (int i = 0; i < 4; ++i) {
        got.push_back(r.readPCM(buf.data() + total, 4000));
        total += got.back();
    }
    EXPECT_EQ(got, (std::vector<qint64>{4000, 4000, 2000, 0}));
    // Drops the unused tail, since vectors of different lengths never compare equal.
    buf.resize(10000);
    EXPECT_EQ(buf, s);
    r.setPosition(9999);
    // Only one frame is left after position 9999, so a far larger request still returns 1 and
    // writes a single sample.
    EXPECT_EQ(r.readPCM(buf.data(), 100000), 1);
    EXPECT_EQ(buf[0], 9999);
    EXPECT_EQ(r.readPCM(buf.data(), 0), 0);
}

namespace {

// A compressed fixture made by libsndfile, with a known tone in it.
QString writeCompressed(const QTemporaryDir& dir, const char* name, int format, int frames)
{
    const QString path = dir.filePath(QLatin1String(name));
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* sf = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    // EXPECT is used because ASSERT would need a function returning void; the null check below
    // then leaves before the handle is used.
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf)
        return path;
    const auto t = tone(frames, 500, 8000, 12000);
    sf_writef_short(sf, t.data(), frames);
    // Closing completes the file, so it must happen before the path is handed to a reader.
    sf_close(sf);
    return path;
}

} // namespace

TEST(PcmReader, DecodesCompressedFormatsToPcm)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        int format;
        quint16 tag;
    } cases[] = {
        {"ima.wav", SF_FORMAT_IMA_ADPCM, 0x11}, {"ulaw.wav", SF_FORMAT_ULAW, 7}, {"alaw.wav", SF_FORMAT_ALAW, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = 8000; // not a multiple of the ADPCM block
        TFileWaveStream s(writeCompressed(dir, c.name, c.format, frames));
        // Confirms that the fixture really is compressed, so the reader has to decode rather than
        // pass samples through.
        EXPECT_EQ(s.format().wFormatTag, c.tag);
        TPCMWaveReader r(s);
        EXPECT_EQ(r.pcmFormat().wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(r.pcmFormat().wBitsPerSample, 16);
        EXPECT_EQ(r.pcmFormat().nSamplesPerSec, 8000u);
        // ADPCM pads its last block; the decoder must hand out at least the frames written and
        // no more than one block beyond.
        EXPECT_GE(r.length(), frames);
        EXPECT_LT(r.length(), frames + 1017);
        std::vector<qint16> pcm(size_t(r.length()));
        qint64 total = 0;
        while (total < r.length()) {
            const qint64 got = r.readPCM(pcm.data() + total, 3000);
            // Stops the test if the reader delivers nothing before its reported length, which
            // would otherwise loop forever.
            ASSERT_GT(got, 0);
            total += got;
        }
        EXPECT_EQ(r.readPCM(pcm.data(), 3000), 0);
        // Leaves out frames beyond those written, as they may be padding. These codecs are lossy,
        // so the 500 Hz tone is checked instead of exact samples.
        std::vector<double> x(pcm.begin(), pcm.begin() + frames);
        EXPECT_GT(goertzelShare(x, 500, 8000), 0.9);
        // Random access lands on the same samples as the sequential read.
        r.setPosition(4321);
        qint16 one[2];
        ASSERT_EQ(r.readPCM(one, 2), 2);
        EXPECT_EQ(one[0], pcm[4321]);
        EXPECT_EQ(one[1], pcm[4322]);
    }
}

TEST(PcmReader, UndecodableFormatIsRefused)
{
    // A format tag no decoder knows.
    const QByteArray img =
        riff(chunk("fmt ", fmt16(0x1234, 1, 8000, 4, 4) + le16(0)) + chunk("data", QByteArray(40, 1)));
    // Built outside the try block because the header itself is valid and must parse; only the
    // reader may refuse the format.
    TMemoryWaveStream s(img);
    try {
        TPCMWaveReader r(s);
        FAIL() << "decoded an unknown format";
    } catch (const EWaveStreamError& e) {
        EXPECT_STREQ(e.what(), "Can't suggest pcm format.");
    }
}
