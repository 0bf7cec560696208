#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <stdexcept>

class QIODevice;

constexpr quint16 WAVE_FORMAT_PCM = 1;
constexpr quint16 WAVE_FORMAT_MPEGLAYER3 = 85;

// The "fmt " chunk's WAVEFORMATEX: 18 bytes on disk, then cbSize extra bytes.
struct TWaveFormatEx {
    quint16 wFormatTag = WAVE_FORMAT_PCM;
    quint16 nChannels = 1;
    quint32 nSamplesPerSec = 22050;
    quint32 nAvgBytesPerSec = 44100;
    quint16 nBlockAlign = 2;
    quint16 wBitsPerSample = 16;
    quint16 cbSize = 0;
    QByteArray extra; // the cbSize bytes behind the structure

    static TWaveFormatEx pcm(int channels, int sampleRate, int bitsPerSample);
    QByteArray toBytes() const; // 18 bytes + extra
};

// Every failure of the wave classes; the message is the fixed English text shown to the user.
class EWaveStreamError : public std::runtime_error {
public:
    explicit EWaveStreamError(const char* message) : std::runtime_error(message) {}
    QString message() const { return QString::fromLatin1(what()); }
};

// A wave file opened for frame-wise reading or writing. Positions, lengths and
// counts are frames of the file's format (nBlockAlign bytes each).
class TWaveStream {
public:
    virtual ~TWaveStream();
    TWaveStream(const TWaveStream&) = delete;
    TWaveStream& operator=(const TWaveStream&) = delete;

    const TWaveFormatEx& format() const { return format_; }
    qint64 length() const { return length_; }
    qint64 dataOffset() const { return dataOffset_; }

    virtual qint64 read(void* buffer, qint64 frames);
    // origin 0: from the start of the data; 1: from the current position; 2: from the end of the file.
    virtual qint64 seek(qint64 offset, int origin);
    virtual qint64 write(const void* buffer, qint64 frames);
    void setPosition(qint64 frame) { seek(frame, 0); }

    // A second, independent read-only view of the whole file (for the decoder of compressed formats).
    virtual std::unique_ptr<QIODevice> openCopy() const = 0;

    // Writes the chunk sizes of a created file and closes it; the destructor does the
    // same but cannot report a failure.
    void close();

protected:
    TWaveStream() = default;
    void parseHeader();
    void writeHeader(const TWaveFormatEx& format);

    std::unique_ptr<QIODevice> dev_;
    bool writing_ = false;
    bool readAhead_ = false; // worth it for files, not for images already in memory

private:
    bool seekTo(qint64 bytePos);

    TWaveFormatEx format_;
    qint64 dataOffset_ = 0;
    qint64 length_ = 0;
    qint64 pos_ = -1; // byte position of dev_ (reading: the logical one), -1 when unknown
    static constexpr qint64 ReadAheadBytes = 256 * 1024;
    QByteArray ra_;       // read-ahead block of a file being read
    qint64 raStart_ = -1; // its file offset
};

class TFileWaveStream : public TWaveStream {
public:
    // Opens an existing wave file for reading and parses its header.
    explicit TFileWaveStream(const QString& fileName);
    // Creates (truncates) a file and writes the header of a wave file of this format.
    TFileWaveStream(const QString& fileName, const TWaveFormatEx& format);
    ~TFileWaveStream() override;

    const QString& fileName() const { return fileName_; }
    std::unique_ptr<QIODevice> openCopy() const override;

private:
    QString fileName_;
};

// A wave file image held in memory, read only.
class TMemoryWaveStream : public TWaveStream {
public:
    explicit TMemoryWaveStream(const QByteArray& image);
    ~TMemoryWaveStream() override;
    std::unique_ptr<QIODevice> openCopy() const override;

private:
    QByteArray image_;
};

// Hands out the samples of a wave stream as PCM. A PCM source is copied at most
// 4000 frames per call; other formats are decoded (libsndfile) into 16-bit PCM.
// The stream is not owned and must outlive the reader.
class TPCMWaveReader {
public:
    explicit TPCMWaveReader(TWaveStream& source);
    ~TPCMWaveReader();
    TPCMWaveReader(const TPCMWaveReader&) = delete;
    TPCMWaveReader& operator=(const TPCMWaveReader&) = delete;

    const TWaveFormatEx& pcmFormat() const { return pcmFormat_; }
    qint64 length() const { return length_; }
    qint64 position() const { return position_; }
    void setPosition(qint64 frame) { position_ = qBound<qint64>(0, frame, length_); }
    int ratio() const { return ratio_; }

    // Frames delivered into buffer (pcmFormat().nBlockAlign bytes each); 0 at the end.
    qint64 readPCM(void* buffer, qint64 frames);

    static constexpr int TargetBufferSize = 20000;
    static constexpr qint64 MaxPcmFramesPerRead = 4000;

private:
    struct Decoder;

    TWaveStream& source_;
    TWaveFormatEx pcmFormat_;
    qint64 position_ = 0;
    qint64 length_ = 0;
    int ratio_ = 1;
    std::unique_ptr<Decoder> decoder_;
};

// Reads the whole PCM content of a stream (for playback and conversion).
QByteArray readAllPcm(TWaveStream& source, TWaveFormatEx* pcmFormat = nullptr);
