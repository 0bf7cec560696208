/*
 * Reads and writes RIFF wave files by frames and turns their contents into PCM. A stream
 * constructor opens a device and either parses the header or writes one with zero sizes, which
 * close fills in later. The format, data offset and length found on opening are the base of the
 * byte arithmetic in read and seek. TPCMWaveReader sits on top: it reads PCM sources through the
 * stream itself and decodes other formats with libsndfile on a separate device. readAllPcm runs
 * such a reader until it yields nothing.
 */
#include "waveio.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sndfile.h>
#include <vector>

namespace {

[[noreturn]] void fail(const char* message)
{
    throw EWaveStreamError(message);
}

quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

struct Chunk {
    char id[4];
    quint32 size = 0;
    qint64 dataOffset = 0; // first byte of the chunk's contents
};

// On success the device stands at the first content byte, which parseHeader relies on when it
// reads the form type straight after the RIFF header. Fewer than 8 remaining bytes give false, not
// an exception, so the caller chooses the message.
bool readChunkHeader(QIODevice& dev, qint64 at, Chunk& c)
{
    char h[8];
    if (at < 0 || at + 8 > dev.size() || !dev.seek(at) || dev.read(h, 8) != 8)
        return false;
    std::memcpy(c.id, h, 4);
    c.size = le32(h + 4);
    c.dataOffset = at + 8;
    return true;
}

// Looks for a sub-chunk between from and end; other chunks are stepped over, odd sizes padded.
bool findChunk(QIODevice& dev, qint64 from, qint64 end, const char* id, Chunk& found)
{
    qint64 at = from;
    while (at + 8 <= end) {
        Chunk c;
        if (!readChunkHeader(dev, at, c))
            return false;
        if (std::memcmp(c.id, id, 4) == 0) {
            found = c;
            return true;
        }
        // Contents are padded to an even length: 5 bytes starting at offset 20 put the next header
        // at 26. The 64-bit sum keeps a size near 4 GiB from wrapping, so the position moves
        // forward on each pass and the loop ends.
        at = c.dataOffset + qint64(c.size) + (c.size & 1);
    }
    return false;
}

void putLe16(QByteArray& b, quint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}
void putLe32(QByteArray& b, quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

} // namespace

TWaveFormatEx TWaveFormatEx::pcm(int channels, int sampleRate, int bitsPerSample)
{
    TWaveFormatEx f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = quint16(channels);
    f.nSamplesPerSec = quint32(sampleRate);
    f.wBitsPerSample = quint16(bitsPerSample);
    // The sample width is rounded up to whole bytes: 12-bit stereo gives 2 * ((12 + 7) / 8) = 4
    // bytes per frame.
    f.nBlockAlign = quint16(channels * ((bitsPerSample + 7) / 8));
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    f.cbSize = 0;
    return f;
}

QByteArray TWaveFormatEx::toBytes() const
{
    QByteArray b;
    putLe16(b, wFormatTag);
    putLe16(b, nChannels);
    putLe32(b, nSamplesPerSec);
    putLe32(b, nAvgBytesPerSec);
    putLe16(b, nBlockAlign);
    putLe16(b, wBitsPerSample);
    putLe16(b, cbSize);
    // The result is exactly 18 + cbSize bytes whatever extra holds: a longer extra is cut, a
    // shorter one filled up with zeros. writeHeader depends on this, because it has already
    // written that sum as the chunk size.
    b.append(extra.left(cbSize));
    b.append(QByteArray(qMax(0, int(cbSize) - int(extra.size())), '\0'));
    return b;
}

// ---- TWaveStream ----

TWaveStream::~TWaveStream()
{
    try {
        close();
    } catch (const EWaveStreamError&) {
        // Destructors cannot report; callers that care call close() first.
    }
}

void TWaveStream::parseHeader()
{
    QIODevice& d = *dev_;
    const qint64 fileSize = d.size();
    Chunk riff;
    if (!readChunkHeader(d, 0, riff))
        fail("Invalid multimedia file!");
    char form[4];
    if (std::memcmp(riff.id, "RIFF", 4) != 0 || d.read(form, 4) != 4 || std::memcmp(form, "WAVE", 4) != 0)
        fail("Not a wave file!");
    // A RIFF size beyond the end of the file (a cut file) is bounded by the file.
    const qint64 riffEnd = std::min<qint64>(fileSize, riff.dataOffset + qint64(riff.size));

    // The RIFF contents begin with the 4-byte form type, so the sub-chunks start 4 bytes further
    // on. The search for "data" below starts at the same place, which makes the order of the two
    // chunks irrelevant.
    Chunk fmt;
    if (!findChunk(d, riff.dataOffset + 4, riffEnd, "fmt ", fmt))
        fail("Couldn't find 'fmt' chunk!");
    if (fmt.size < 16)
        fail("Abnormal 'fmt' size!");
    char f[18];
    if (!d.seek(fmt.dataOffset) || d.read(f, 16) != 16)
        fail("Error reading 'fmt' chunk!");
    TWaveFormatEx wf;
    wf.wFormatTag = le16(f);
    wf.nChannels = le16(f + 2);
    wf.nSamplesPerSec = le32(f + 4);
    wf.nAvgBytesPerSec = le32(f + 8);
    wf.nBlockAlign = le16(f + 12);
    wf.wBitsPerSample = le16(f + 14);
    wf.cbSize = 0;
    // For PCM, whatever follows the first 16 bytes is ignored and cbSize stays 0. Other formats
    // must carry the length field and the bytes it announces, since their decoding may depend on
    // them.
    if (wf.wFormatTag != WAVE_FORMAT_PCM) {
        // Reads stay inside the chunk, so a wild cbSize cannot pull in the samples.
        if (fmt.size < 18 || d.read(f + 16, 2) != 2)
            fail("Error reading 'waveformatex' length!");
        wf.cbSize = le16(f + 16);
        if (qint64(wf.cbSize) > qint64(fmt.size) - 18)
            fail("Error reading 'waveformatex'!");
        wf.extra = d.read(wf.cbSize);
        if (wf.extra.size() != wf.cbSize)
            fail("Error reading 'waveformatex'!");
    }
    if (wf.wFormatTag == WAVE_FORMAT_MPEGLAYER3)
        fail("MPEG Layer-3 compression is not supported.");
    if (wf.nBlockAlign == 0)
        fail("Abnormal 'fmt' size!"); // frames cannot be counted without a block size

    Chunk data;
    if (!findChunk(d, riff.dataOffset + 4, riffEnd, "data", data))
        fail("Couldn't find 'data' chunk!");
    format_ = wf;
    dataOffset_ = data.dataOffset;
    // A data chunk that claims more than the file holds counts only what is there.
    const qint64 present = std::clamp<qint64>(fileSize - dataOffset_, 0, qint64(data.size));
    // An incomplete last frame is not counted: 1003 bytes with a block size of 4 make 250 frames.
    length_ = present / wf.nBlockAlign;
    if (!seekTo(dataOffset_))
        fail("Error seeking data!");
}

// Lays out the RIFF header, the "fmt " chunk and the "data" chunk header in one go; with cbSize 0
// the samples start at byte 46. Both sizes are written as 0 because they are unknown until close,
// which finds them again at offset 4 and 4 bytes before dataOffset_.
void TWaveStream::writeHeader(const TWaveFormatEx& format)
{
    QByteArray h("RIFF");
    putLe32(h, 0);
    h.append("WAVE");
    h.append("fmt ");
    putLe32(h, quint32(format.cbSize) + 18);
    if (dev_->write(h) != h.size())
        fail("Error creating chunk.");
    const QByteArray fb = format.toBytes();
    if (dev_->write(fb) != fb.size())
        fail("Error writing wave format.");
    format_ = format;
    format_.extra.clear(); // the stream keeps the first 18 bytes only
    QByteArray dh("data");
    putLe32(dh, 0);
    if (dev_->write(dh) != dh.size())
        fail("Error creating chunk.");
    dataOffset_ = dev_->pos();
    pos_ = dataOffset_;
    length_ = 0;
    if (format_.nBlockAlign == 0)
        fail("Error writing wave format.");
}

bool TWaveStream::seekTo(qint64 bytePos)
{
    if (!writing_) {
        // Reading moves a logical position; the read-ahead block seeks the device when it refills.
        pos_ = bytePos;
        return true;
    }
    // While writing, pos_ follows the real device position, so an equal value saves the device
    // call.
    if (pos_ == bytePos)
        return true;
    if (!dev_->seek(bytePos)) {
        // After a failed seek the device position is uncertain; -1 makes the next read, write or
        // seek ask the device for it.
        pos_ = -1;
        return false;
    }
    pos_ = bytePos;
    return true;
}

// Returns whole frames, fewer than asked for near the end and 0 without a device. The limit is the
// end of the device, not of the data chunk, so a caller that wants samples only has to keep within
// length().
qint64 TWaveStream::read(void* buffer, qint64 frames)
{
    if (!dev_ || frames <= 0)
        return 0;
    if (pos_ < 0)
        pos_ = dev_->pos();
    const qint64 want = frames * format_.nBlockAlign;
    char* out = static_cast<char*>(buffer);
    qint64 done = 0;
    if (writing_ || !readAhead_) {
        // When reading, seekTo has changed only the logical position, so the device must be moved
        // here before its bytes are taken.
        if (pos_ >= dev_->size() || !dev_->seek(pos_))
            return 0; // at or past the end
        done = dev_->read(out, want);
        if (done < 0) {
            pos_ = -1;
            fail("Error reading from file.");
        }
        pos_ += done;
        return done / format_.nBlockAlign;
    }
    // Small frame-wise reads are served from one large block: far fewer system calls.
    while (done < want) {
        // A request may straddle two blocks. With a block of 262144 bytes loaded from offset 44, a
        // 16-byte read at 262180 copies the 8 bytes up to 262188, refills from there and copies
        // the other 8.
        const qint64 raEnd = raStart_ + ra_.size();
        if (raStart_ >= 0 && pos_ >= raStart_ && pos_ < raEnd) {
            const qint64 n = std::min(want - done, raEnd - pos_);
            std::memcpy(out + done, ra_.constData() + (pos_ - raStart_), size_t(n));
            done += n;
            pos_ += n;
            continue;
        }
        if (pos_ >= dev_->size())
            break;
        if (!dev_->seek(pos_))
            fail("Error reading from file.");
        ra_.resize(ReadAheadBytes);
        const qint64 n = dev_->read(ra_.data(), ReadAheadBytes);
        // The buffer was enlarged before the read and holds no valid bytes now, so the block is
        // marked as absent; a later read must not be served from it.
        if (n <= 0) {
            ra_.clear();
            raStart_ = -1;
            if (n < 0)
                fail("Error reading from file.");
            break;
        }
        ra_.resize(n);
        // The new block starts exactly at pos_ and has at least one byte, so the next pass is sure
        // to copy something.
        raStart_ = pos_;
    }
    return done / format_.nBlockAlign;
}

qint64 TWaveStream::seek(qint64 offset, int origin)
{
    if (!dev_)
        fail("Seeking to an invalid location in the file.");
    if (pos_ < 0)
        pos_ = dev_->pos();
    qint64 target = 0;
    // Offsets arrive in frames but are applied in bytes: frame 10 with a block size of 4 and data
    // at 46 is byte 86. The result is converted back to frames counted from the start of the data.
    const qint64 bytes = offset * format_.nBlockAlign;
    switch (origin) {
    case 0:
        target = dataOffset_ + bytes;
        break;
    case 1:
        target = pos_ + bytes;
        break;
    default:
        target = dev_->size() + bytes;
        break;
    }
    // Nothing before the first sample can be reached, which also keeps later writes from
    // overwriting the header.
    if (target < dataOffset_)
        fail("Seeking to an invalid location in the file.");
    // Past the end is allowed while writing (the file grows), and simply reads nothing otherwise.
    if (!seekTo(target))
        fail("Seeking to an invalid location in the file.");
    return (target - dataOffset_) / format_.nBlockAlign;
}

// Writes all the frames or throws; there is no partial success to handle. length() stays 0 during
// writing, since close works it out from the file size.
qint64 TWaveStream::write(const void* buffer, qint64 frames)
{
    if (!dev_ || !writing_)
        fail("Error writing to file.");
    if (frames <= 0)
        return 0;
    if (pos_ < 0)
        pos_ = dev_->pos();
    const qint64 want = frames * format_.nBlockAlign;
    const qint64 n = dev_->write(static_cast<const char*>(buffer), want);
    if (n != want) {
        // Part of the data may have been written, so the position is no longer known.
        pos_ = -1;
        fail("Error writing to file.");
    }
    pos_ += n;
    return n / format_.nBlockAlign;
}

void TWaveStream::close()
{
    if (!dev_)
        return;
    // Taking the device out first makes a second call do nothing, even if this one throws later.
    // The destructors rely on that when the caller has already closed the stream.
    std::unique_ptr<QIODevice> dev = std::move(dev_);
    if (!writing_)
        return;
    writing_ = false;
    // Ascend out of "data" and then "RIFF": the sizes, and a pad byte after odd data.
    qint64 end = dev->size();
    // The data size leaves out the pad byte while the RIFF size includes it. With data at 46 and 5
    // sample bytes the file ends at 51 and is padded to 52; 5 goes to offset 42 and 52 - 8 = 44 to
    // offset 4.
    const qint64 dataSize = end - dataOffset_;
    bool ok = dev->seek(end);
    if (ok && (dataSize & 1)) {
        ok = dev->write("\0", 1) == 1;
        ++end;
    }
    QByteArray s;
    putLe32(s, quint32(dataSize));
    ok = ok && dev->seek(dataOffset_ - 4) && dev->write(s) == 4;
    s.clear();
    putLe32(s, quint32(end - 8));
    ok = ok && dev->seek(4) && dev->write(s) == 4;
    if (!ok)
        fail("Cannot ascend chunk.");
    // QFile::close returns nothing, so the buffered bytes are flushed explicitly to learn of a
    // failure.
    if (auto* file = qobject_cast<QFile*>(dev.get()); file && !file->flush())
        fail("Cannot flush.");
    length_ = dataSize / format_.nBlockAlign;
    dev->close();
}

// ---- TFileWaveStream ----

TFileWaveStream::TFileWaveStream(const QString& fileName) : fileName_(fileName)
{
    auto f = std::make_unique<QFile>(fileName);
    // Unbuffered: the stream's own read-ahead block does the buffering.
    if (!f->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail("Can't open file stream.");
    dev_ = std::move(f);
    readAhead_ = true;
    parseHeader();
}

TFileWaveStream::TFileWaveStream(const QString& fileName, const TWaveFormatEx& format) : fileName_(fileName)
{
    auto f = std::make_unique<QFile>(fileName);
    if (!f->open(QIODevice::ReadWrite | QIODevice::Truncate))
        fail("Can't open file stream.");
    dev_ = std::move(f);
    writing_ = true;
    writeHeader(format);
}

TFileWaveStream::~TFileWaveStream()
{
    try {
        close();
    } catch (const EWaveStreamError&) {
    }
}

// Opens the file a second time by name, so moving in the copy does not move this stream. A null
// result is turned into an exception by TPCMWaveReader.
std::unique_ptr<QIODevice> TFileWaveStream::openCopy() const
{
    auto f = std::make_unique<QFile>(fileName_);
    if (!f->open(QIODevice::ReadOnly))
        return nullptr;
    return f;
}

// ---- TMemoryWaveStream ----

TMemoryWaveStream::TMemoryWaveStream(const QByteArray& image) : image_(image)
{
    // The buffer works on the member, not on the parameter, so it must not outlive this object.
    auto b = std::make_unique<QBuffer>(&image_);
    b->open(QIODevice::ReadOnly);
    dev_ = std::move(b);
    parseHeader();
}

// Closing here, not only in the base class, destroys the QBuffer while image_ still exists. By the
// time the base destructor runs, image_ is already gone.
TMemoryWaveStream::~TMemoryWaveStream()
{
    try {
        close();
    } catch (const EWaveStreamError&) {
    }
}

std::unique_ptr<QIODevice> TMemoryWaveStream::openCopy() const
{
    auto b = std::make_unique<QBuffer>();
    // setData gives the buffer its own byte array, so this view does not depend on the lifetime of
    // image_.
    b->setData(image_);
    b->open(QIODevice::ReadOnly);
    return b;
}

// ---- TPCMWaveReader ----

// libsndfile over an independent view of the file; it keeps its own position.
struct TPCMWaveReader::Decoder {
    std::unique_ptr<QIODevice> dev;
    SNDFILE* sf = nullptr;
    SF_INFO info{};
    std::vector<qint16> buffer;
    qint64 bufferStart = 0;  // PCM frame of buffer[0]
    qint64 bufferFrames = 0; // frames held
    qint64 sfPosition = 0;   // where the next sf_readf_short starts

    // The body runs before the members are destroyed, so libsndfile is closed while the device
    // behind its callbacks still exists.
    ~Decoder()
    {
        if (sf)
            sf_close(sf);
    }

    static sf_count_t length(void* user) { return static_cast<Decoder*>(user)->dev->size(); }
    // The callbacks get their Decoder back through the user pointer. Targets outside the device
    // give -1 and leave the position as it was.
    static sf_count_t seek(sf_count_t offset, int whence, void* user)
    {
        QIODevice* d = static_cast<Decoder*>(user)->dev.get();
        qint64 target = offset;
        if (whence == SEEK_CUR)
            target += d->pos();
        else if (whence == SEEK_END)
            target += d->size();
        if (target < 0 || target > d->size() || !d->seek(target))
            return -1;
        return target;
    }
    static sf_count_t read(void* ptr, sf_count_t count, void* user)
    {
        const qint64 n = static_cast<Decoder*>(user)->dev->read(static_cast<char*>(ptr), count);
        // libsndfile expects a byte count, so a device error is passed on as nothing read.
        return n < 0 ? 0 : n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return static_cast<Decoder*>(user)->dev->pos(); }
};

TPCMWaveReader::TPCMWaveReader(TWaveStream& source) : source_(source)
{
    const TWaveFormatEx& sf = source.format();
    if (sf.wFormatTag == WAVE_FORMAT_PCM) {
        // PCM passes through with its own sample width; only the decoded formats below are fixed
        // to 16 bits.
        pcmFormat_ = sf;
        pcmFormat_.cbSize = 0;
        pcmFormat_.extra.clear();
        ratio_ = 1;
        length_ = source.length();
        return;
    }
    auto dec = std::make_unique<Decoder>();
    dec->dev = source.openCopy();
    if (!dec->dev)
        fail("Can't open acm stream.");
    SF_VIRTUAL_IO vio{&Decoder::length, &Decoder::seek, &Decoder::read, &Decoder::write, &Decoder::tell};
    // libsndfile keeps the raw Decoder pointer for its callbacks. Moving the unique_ptr into
    // decoder_ later does not change that address.
    dec->sf = sf_open_virtual(&vio, SFM_READ, &dec->info, dec.get());
    if (!dec->sf)
        fail("Can't suggest pcm format.");
    if (dec->info.channels < 1 || dec->info.samplerate < 1)
        fail("Can't open acm stream.");
    pcmFormat_ = TWaveFormatEx::pcm(dec->info.channels, dec->info.samplerate, 16);
    // Stereo at 16 bits has 4 bytes per frame, so 20000 / 4 = 5000 frames, or 10000 samples, fit
    // the buffer. The lower bound of 1 keeps it usable when a single frame is larger than the
    // target size.
    const qint64 framesPerBuffer = std::max<qint64>(1, TargetBufferSize / pcmFormat_.nBlockAlign);
    dec->buffer.resize(size_t(framesPerBuffer * dec->info.channels));
    length_ = std::max<sf_count_t>(0, dec->info.frames);
    // PCM frames per source block, rounded down: 50500 decoded frames from 100 blocks give 505. It
    // is 1 for a source without blocks, which also avoids a division by zero.
    ratio_ = source.length() > 0 ? int(std::max<qint64>(1, length_ / source.length())) : 1;
    decoder_ = std::move(dec);
}

TPCMWaveReader::~TPCMWaveReader() = default;

qint64 TPCMWaveReader::readPCM(void* buffer, qint64 frames)
{
    if (frames <= 0 || position_ >= length_)
        return 0;
    if (!decoder_) {
        source_.setPosition(position_);
        const qint64 got = source_.read(buffer, std::min(MaxPcmFramesPerRead, length_ - position_));
        position_ += got;
        return got;
    }
    Decoder& d = *decoder_;
    const qint64 wanted = std::min(frames, length_ - position_);
    const int channels = d.info.channels;
    auto* out = static_cast<qint16*>(buffer);
    qint64 copied = 0;
    // Serves the request from the decoded buffer and refills it as needed. With frames 0 to 4999
    // held, a request for 3000 frames at 4000 copies 1000, decodes again from 5000 and copies the
    // remaining 2000.
    while (copied < wanted) {
        const qint64 frame = position_ + copied;
        if (frame < d.bufferStart || frame >= d.bufferStart + d.bufferFrames) {
            // Sequential reading finds the decoder already in place; only a jump made through
            // setPosition costs a seek.
            if (frame != d.sfPosition) {
                if (sf_seek(d.sf, frame, SEEK_SET) < 0)
                    fail("Unable to convert sample.");
                d.sfPosition = frame;
            }
            const sf_count_t got =
                sf_readf_short(d.sf, d.buffer.data(), sf_count_t(d.buffer.size() / size_t(channels)));
            d.bufferStart = frame;
            d.bufferFrames = std::max<sf_count_t>(0, got);
            d.sfPosition = frame + d.bufferFrames;
            // A conversion that yields nothing ends the read instead of trying again forever.
            if (d.bufferFrames == 0)
                break;
        }
        const qint64 from = frame - d.bufferStart;
        const qint64 n = std::min(wanted - copied, d.bufferFrames - from);
        // Pointer offsets count samples and the size counts bytes, hence the factor 2 on the size
        // alone.
        std::memcpy(out + copied * channels, d.buffer.data() + from * channels, size_t(n * channels) * 2);
        copied += n;
    }
    // Advances by what was delivered, so after a short read the next call continues at the first
    // missing frame.
    position_ += copied;
    return copied;
}

QByteArray readAllPcm(TWaveStream& source, TWaveFormatEx* pcmFormat)
{
    TPCMWaveReader reader(source);
    if (pcmFormat)
        *pcmFormat = reader.pcmFormat();
    const int align = reader.pcmFormat().nBlockAlign;
    QByteArray out;
    out.reserve(int(std::min<qint64>(reader.length() * align, 64 << 20))); // a claimed length is only a hint
    // The chunk is bounded in bytes: a header may claim a block of up to 64 KiB.
    const qint64 perRead = std::clamp<qint64>((256 * 1024) / align, 1, TPCMWaveReader::MaxPcmFramesPerRead);
    std::vector<char> chunk(size_t(perRead * align));
    // The loop ends at the first empty read and not at reader.length(), so a source that decodes
    // to fewer frames than announced simply gives a shorter result.
    for (;;) {
        const qint64 got = reader.readPCM(chunk.data(), perRead);
        if (got <= 0)
            break;
        out.append(chunk.data(), got * align);
    }
    return out;
}
