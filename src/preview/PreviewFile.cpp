/*
 * Stores print preview pages in a device and loads them back: a 20-byte paper header, a list
 * signature, the page count, one 32-bit offset per page, then the page bytes. Integers are
 * little-endian on every platform. The reader also accepts data that starts at the list signature,
 * and it checks header, count and offsets before it touches the caller's pages.
 */
#include "PreviewFile.h"

#include "MetafileList.h"

#include <QBuffer>
#include <QtEndian>

namespace {

constexpr char kHeaderSignature[4] = {0x08, 0x02, 0x49, 0x13};
constexpr char kListSignature[4] = {'K', '-', 'P', 'P'};
const char* const kNotPreviewData = "The content is not Print Preview data";

// A page of 1 mm to 5 m a side (0.01 mm). A size beyond it is damage: it would
// show the pages at scales the painter cannot take.
constexpr quint32 kMinPageSide = 100;
constexpr quint32 kMaxPageSide = 500000;

bool sanePageSide(quint32 side)
{
    return side >= kMinPageSide && side <= kMaxPageSide;
}

void writeAll(QIODevice& out, const char* data, qint64 size)
{
    if (out.write(data, size) != size)
        throw EPreviewWriteError(out.errorString());
}

void put(QIODevice& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    writeAll(out, b, 4);
}

bool get(QIODevice& in, quint32& v)
{
    char b[4];
    if (in.read(b, 4) != 4)
        return false;
    v = qFromLittleEndian<quint32>(b);
    return true;
}

} // namespace

void writePreviewFile(QIODevice& out, const PreviewFileHeader& h, const TMetafileList& pages)
{
    writeAll(out, kHeaderSignature, 4);
    put(out, quint32(h.orientation));
    put(out, quint32(h.paperType));
    put(out, quint32(h.width));
    put(out, quint32(h.height));
    writeAll(out, kListSignature, 4);
    put(out, quint32(pages.count()));
    for (quint32 offset : pages.offsets())
        put(out, offset);
    if (!pages.copyStreamTo(out, kPreviewCopyPiece))
        throw EPreviewWriteError(out.errorString());
}

PreviewFileHeader readPreviewFile(QIODevice& in, TMetafileList& pages)
{
    PreviewFileHeader h;
    const qint64 start = in.pos();
    char sig[4];
    if (in.read(sig, 4) == 4 && memcmp(sig, kHeaderSignature, 4) == 0) {
        quint32 o = 0, t = 0, w = 0, hh = 0;
        // The sides are compared unsigned, so a stored -1 reads as 4294967295 and is refused; a
        // side that passes fits an int.
        if (!get(in, o) || !get(in, t) || !get(in, w) || !get(in, hh) || !sanePageSide(w) || !sanePageSide(hh))
            throw EInvalidPreviewData(kNotPreviewData);
        h.present = true;
        h.orientation = int(o);
        h.paperType = int(t);
        h.width = int(w);
        h.height = int(hh);
    } else {
        // Without a header these four bytes should be the list signature, so they are read again
        // from the start.
        in.seek(start);
    }
    if (in.read(sig, 4) != 4 || memcmp(sig, kListSignature, 4) != 0)
        throw EInvalidPreviewData(kNotPreviewData);
    quint32 n = 0;
    // Checked before the table is allocated, and in 64 bits: a count of 0x40000000 times 4 would
    // wrap to 0 in 32 bits.
    if (!get(in, n) || qint64(n) * 4 > in.size() - in.pos())
        throw EInvalidPreviewData(kNotPreviewData);
    QVector<quint32> offsets(qsizetype(n), 0);
    for (quint32& offset : offsets)
        if (!get(in, offset))
            throw EInvalidPreviewData(kNotPreviewData);
    // Offsets that leave the page data or go backwards would show another page's bytes.
    const qint64 dataSize = in.size() - in.pos();
    // With 100 bytes of page data, offsets 0, 40, 40 pass; 0, 40, 30 and 0, 100 do not.
    for (qsizetype i = 0; i < offsets.size(); ++i)
        if (qint64(offsets[i]) >= dataSize || (i > 0 && offsets[i] < offsets[i - 1]))
            throw EInvalidPreviewData(kNotPreviewData);
    pages.assign(offsets, in, kPreviewCopyPiece);
    return h;
}
