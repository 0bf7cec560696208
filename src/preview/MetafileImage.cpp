#include "MetafileImage.h"

#include "EmfEof.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <uemf.h>
#include <uwmf.h>
}

namespace {

constexpr double kDefaultDotsPerMeter = 96 / 0.0254;

double dotsPerMeter(int stored)
{
    return stored > 0 ? stored : kDefaultDotsPerMeter;
}

// The picture's rows bottom-up, 24 bits, each row padded to four bytes.
struct Dib {
    QByteArray pixels;
    PU_BITMAPINFO info = nullptr;
    Dib() = default;
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    ~Dib() { std::free(info); }
};

void fillDib(Dib& dib, const QImage& image)
{
    // A pasted picture has no transparency: lay it on white first.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter p(&opaque);
        p.drawImage(0, 0, image);
    }
    const QImage bgr = opaque.convertToFormat(QImage::Format_BGR888);
    const int w = bgr.width();
    const int h = bgr.height();
    const int stride = (w * 3 + 3) / 4 * 4;
    dib.pixels = QByteArray(stride * h, '\0');
    for (int y = 0; y < h; ++y)
        std::memcpy(dib.pixels.data() + qsizetype(h - 1 - y) * stride, bgr.constScanLine(y), size_t(w) * 3);
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(
        w, h, 1, U_BCBM_COLOR24, U_BI_RGB, uint32_t(dib.pixels.size()), int32_t(dotsPerMeter(image.dotsPerMeterX())),
        int32_t(dotsPerMeter(image.dotsPerMeterY())), 0, 0);
    dib.info = bitmapinfo_set(header, nullptr);
}

void appendEmf(QByteArray& bytes, int& records, char* record)
{
    if (!record)
        return;
    bytes.append(record, qsizetype(reinterpret_cast<const U_EMR*>(record)->nSize));
    ++records;
    std::free(record);
}

// Appends a WMF record and returns its size in 16-bit words (0 when none was made).
quint32 appendWmf(QByteArray& bytes, char* record)
{
    if (!record)
        return 0;
    const uint32_t size = U_wmr_size(reinterpret_cast<const U_METARECORD*>(record));
    bytes.append(record, qsizetype(size));
    std::free(record);
    return size / 2;
}

void putU16(QByteArray& bytes, int at, quint16 v)
{
    qToLittleEndian(v, bytes.data() + at);
}

void putU32(QByteArray& bytes, int at, quint32 v)
{
    qToLittleEndian(v, bytes.data() + at);
}

} // namespace

QSize imageFrameHiMetric(const QImage& image)
{
    // 0.01 mm are 100000 to the metre.
    return QSize(qMax(1, qRound(image.width() * 100000.0 / dotsPerMeter(image.dotsPerMeterX()))),
                 qMax(1, qRound(image.height() * 100000.0 / dotsPerMeter(image.dotsPerMeterY()))));
}

QByteArray enhancedMetafileOfImage(const QImage& image)
{
    if (image.isNull())
        return {};
    Dib dib;
    fillDib(dib, image);
    if (!dib.info)
        return {};
    const int w = image.width();
    const int h = image.height();
    const QSize frame = imageFrameHiMetric(image);
    // Bounds and frame are inclusive rectangles.
    const U_RECTL bounds = rectl_set(pointl_set(0, 0), pointl_set(w - 1, h - 1));
    const U_RECTL frameRect = rectl_set(pointl_set(0, 0), pointl_set(frame.width() - 1, frame.height() - 1));

    QByteArray bytes;
    int records = 0;
    appendEmf(bytes, records,
              U_EMRHEADER_set(bounds, frameRect, nullptr, 0, nullptr, sizel_set(w, h),
                              sizel_set(qMax(1, frame.width() / 100), qMax(1, frame.height() / 100)), 0));
    if (records == 0)
        return {};
    // Whole millimetres would round a small picture's reference device away.
    auto* header = reinterpret_cast<U_EMRHEADER*>(bytes.data());
    if (header->emr.nSize >= sizeof(U_EMRHEADER))
        header->szlMicrometers = sizel_set(frame.width() * 10, frame.height() * 10);
    appendEmf(bytes, records,
              U_EMRSTRETCHDIBITS_set(bounds, pointl_set(0, 0), pointl_set(w, h), pointl_set(0, 0), pointl_set(w, h),
                                     U_DIB_RGB_COLORS, U_SRCCOPY, dib.info, uint32_t(dib.pixels.size()),
                                     dib.pixels.data()));
    appendEmf(bytes, records, emfEofRecord());
    if (records != 3)
        return {};
    header = reinterpret_cast<U_EMRHEADER*>(bytes.data());
    header->nBytes = uint32_t(bytes.size());
    header->nRecords = uint32_t(records);
    header->nHandles = 1; // only the reserved slot 0
    return bytes;
}

QByteArray windowsMetafileOfImage(const QImage& image)
{
    if (image.isNull() || image.width() > 32767 || image.height() > 32767)
        return {};
    Dib dib;
    fillDib(dib, image);
    if (!dib.info)
        return {};
    const int w = image.width();
    const int h = image.height();
    // Logical units are the picture's pixels; the placeable header says how many make an inch.
    const int dpi = qBound(1, qRound(dotsPerMeter(image.dotsPerMeterX()) * 0.0254), 32767);

    QByteArray bytes(22, '\0');
    putU32(bytes, 0, 0x9AC6CDD7u);
    putU16(bytes, 10, quint16(w));
    putU16(bytes, 12, quint16(h));
    putU16(bytes, 14, quint16(dpi));
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(bytes.constData() + 2 * i);
    putU16(bytes, 20, checksum);

    // The metafile header is laid out unlike the records after it: nine words, not measured by U_wmr_size.
    const int headerAt = int(bytes.size());
    char* header = U_WMRHEADER_set(nullptr, 0);
    if (!header)
        return {};
    bytes.append(header, 18);
    std::free(header);
    quint32 largest = 0;
    quint32 words = 9;
    auto record = [&](char* r) {
        const quint32 size = appendWmf(bytes, r);
        largest = qMax(largest, size);
        words += size;
        return size != 0;
    };
    const bool made =
        record(U_WMRSETWINDOWORG_set(point16_set(0, 0))) &&
        record(U_WMRSETWINDOWEXT_set(point16_set(int16_t(w), int16_t(h)))) &&
        record(U_WMRSTRETCHDIB_set(point16_set(0, 0), point16_set(int16_t(w), int16_t(h)), point16_set(0, 0),
                                   point16_set(int16_t(w), int16_t(h)), U_DIB_RGB_COLORS, U_SRCCOPY, dib.info,
                                   uint32_t(dib.pixels.size()), dib.pixels.constData())) &&
        record(U_WMREOF_set());
    if (!made)
        return {};
    // The header counts the whole metafile after the placeable header, in words.
    putU32(bytes, headerAt + 6, words);
    putU16(bytes, headerAt + 10, 0);
    putU32(bytes, headerAt + 12, largest);
    return bytes;
}

char* emfEofRecord()
{
    // libuemf builds no EOF record without a palette: type, size, no palette
    // entries, their offset, and the record's size again as its last word.
    const uint32_t words[5] = {U_EMR_EOF, 20, 0, 16, 20};
    auto* eof = static_cast<char*>(std::malloc(sizeof words));
    if (eof)
        std::memcpy(eof, words, sizeof words);
    return eof;
}
