/*
 * Turns small pictures into enhanced and Windows metafiles, takes the bytes apart again with the
 * uemf C library and compares headers, record order and pixels with the source. Both parameterised
 * tests follow one path: patterned() makes the picture, a walk over the records finds the one
 * holding the bitmap, and decodedDib() turns its rows back into a QImage for expectSamePixels().
 * The picture sizes come from the suite instantiated after them. The last test covers transparency
 * and pictures for which the result must be empty.
 */
#include "preview/MetafileImage.h"

#include <QImage>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
}

namespace {

// Every pixel differs from its neighbours, so a swapped channel, a flipped row
// order or a lost row padding shows.
QImage patterned(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The pixel at (0,0) is qRgb(0, 7, 90): three different channels, so even the 1x1 picture
    // shows red and blue swapped.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y) & 0xff, (y * 53 + 7) & 0xff, (x * y * 11 + 90) & 0xff));
    // The resolution is set because the expected frame and units an inch are worked out from it;
    // QImage's default would depend on the screen.
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(4000);
    return image;
}

// The offset and the size of T must lie within the bytes, since nothing checks it here; callers
// first assert a minimum length.
template <typename T> T at(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// The picture a 24-bit bottom-up DIB holds: rows of blue, green, red, each padded to four bytes.
QImage decodedDib(const char* px, int w, int h)
{
    QImage out(w, h, QImage::Format_RGB32);
    // Width 3 takes 9 bytes, rounded up to (9 + 3) / 4 * 4 = 12; width 40 takes 120 and stays 120.
    const int stride = (w * 3 + 3) / 4 * 4;
    for (int y = 0; y < h; ++y) {
        // The last stored row is the top of the picture: with h = 2, y = 0 reads from one stride
        // in and y = 1 from the start.
        const auto* row = reinterpret_cast<const uchar*>(px) + qsizetype(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    }
    return out;
}

// A failed ASSERT leaves only this helper, at the first wrong pixel, so a bad picture gives one
// message instead of thousands. Sizes are compared first, so pixel() is not asked for a place
// outside either image.
void expectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "pixel " << x << "," << y;
}

class MetafileImageSizes : public ::testing::TestWithParam<QSize> {};

TEST_P(MetafileImageSizes, EnhancedMetafileHoldsThePictureAtItsSize)
{
    const QImage image = patterned(GetParam().width(), GetParam().height());
    const QByteArray emf = enhancedMetafileOfImage(image);
    ASSERT_GE(emf.size(), qsizetype(sizeof(U_EMRHEADER)));

    const auto* header = reinterpret_cast<const U_EMRHEADER*>(emf.constData());
    EXPECT_EQ(header->emr.iType, uint32_t(U_EMR_HEADER));
    EXPECT_EQ(std::memcmp(emf.constData() + 40, " EMF", 4), 0);
    EXPECT_EQ(header->nBytes, uint32_t(emf.size()));
    EXPECT_EQ(header->nRecords, 3u);
    EXPECT_EQ(header->rclBounds.left, 0);
    EXPECT_EQ(header->rclBounds.right, image.width() - 1);
    EXPECT_EQ(header->rclBounds.bottom, image.height() - 1);
    // 4000 pixels a metre: each pixel is 25 hundredths of a millimetre.
    EXPECT_EQ(header->rclFrame.right, image.width() * 25 - 1);
    // The frame is inclusive, like the bounds: 30 rows give 30 * 25 - 1 = 749.
    EXPECT_EQ(header->rclFrame.bottom, image.height() * 25 - 1);

    std::vector<uint32_t> types;
    const U_EMRSTRETCHDIBITS* bits = nullptr;
    // The step is the record's own size, so the size is checked before use: below 8 it could not
    // even hold type and size, and 0 would loop forever.
    for (qsizetype off = 0; off < emf.size();) {
        const auto* rec = reinterpret_cast<const U_EMR*>(emf.constData() + off);
        ASSERT_GE(rec->nSize, 8u);
        ASSERT_LE(off + rec->nSize, emf.size());
        ASSERT_TRUE(U_emf_record_safe(emf.constData() + off)) << "record " << rec->iType;
        types.push_back(rec->iType);
        if (rec->iType == U_EMR_STRETCHDIBITS)
            bits = reinterpret_cast<const U_EMRSTRETCHDIBITS*>(rec);
        off += rec->nSize;
    }
    EXPECT_EQ(types, (std::vector<uint32_t>{U_EMR_HEADER, U_EMR_STRETCHDIBITS, U_EMR_EOF}));
    // The pointer is used from here on, so a missing bitmap record has to end the test.
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->cDest.x, image.width());
    EXPECT_EQ(bits->cDest.y, image.height());
    EXPECT_EQ(bits->cSrc.x, image.width());
    EXPECT_EQ(bits->dwRop, uint32_t(U_SRCCOPY));

    const char* px = nullptr;
    const U_RGBQUAD* ct = nullptr;
    uint32_t numCt = 0, width = 0, height = 0, colortype = 0, invert = 0;
    // The two offsets count from the start of the record, hence the record pointer as base.
    // U_BI_RGB means uncompressed rows, the only kind decodedDib() can read.
    ASSERT_EQ(get_DIB_params(reinterpret_cast<const char*>(bits), bits->offBitsSrc, bits->offBmiSrc, &px, &ct, &numCt,
                             &width, &height, &colortype, &invert),
              U_BI_RGB);
    EXPECT_EQ(colortype, uint32_t(U_BCBM_COLOR24));
    EXPECT_EQ(numCt, 0u);
    // Padding counts as data: the 3x2 picture takes 2 rows of 12 bytes, 24 in all.
    EXPECT_EQ(bits->cbBitsSrc, uint32_t((image.width() * 3 + 3) / 4 * 4 * image.height()));
    expectSamePixels(decodedDib(px, int(width), int(height)), image);
}

TEST_P(MetafileImageSizes, WindowsMetafileIsPlaceableAndHoldsThePicture)
{
    const QImage image = patterned(GetParam().width(), GetParam().height());
    const QByteArray wmf = windowsMetafileOfImage(image);
    // The placeable header takes 22 bytes and the metafile header 18, so records begin at byte 40.
    ASSERT_GT(wmf.size(), 40);

    // Placeable header: key, frame in its own units, units an inch, checksum of the first ten words.
    EXPECT_EQ(at<quint32>(wmf, 0), 0x9AC6CDD7u);
    EXPECT_EQ(at<qint16>(wmf, 6), 0);
    EXPECT_EQ(at<qint16>(wmf, 10), image.width());
    EXPECT_EQ(at<qint16>(wmf, 12), image.height());
    // 4000 * 0.0254 = 101.6 pixels an inch, rounded to 102.
    EXPECT_EQ(at<quint16>(wmf, 14), 102); // 4000 pixels a metre
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= at<quint16>(wmf, 2 * i);
    EXPECT_EQ(at<quint16>(wmf, 20), checksum);

    // Metafile header: memory metafile, nine words, total size and largest record in words.
    EXPECT_EQ(at<quint16>(wmf, 22), 1);
    EXPECT_EQ(at<quint16>(wmf, 24), 9);
    EXPECT_EQ(at<quint16>(wmf, 26), 0x0300);
    // Sizes are in 16-bit words, and the 22 bytes of the placeable header do not count.
    EXPECT_EQ(at<quint32>(wmf, 28), quint32((wmf.size() - 22) / 2));

    std::vector<quint16> functions;
    quint32 largest = 0;
    const char* stretch = nullptr;
    const char* end = wmf.constData() + wmf.size();
    for (const char* rec = wmf.constData() + 40; rec < end;) {
        // The size comes back in bytes, or 0 for a record that does not fit before the end; going
        // on with 0 would never leave the loop.
        const size_t size = U_WMRRECSAFE_get(rec, end);
        ASSERT_GT(size, 0u) << "damaged record at " << (rec - wmf.constData());
        const quint16 function = qFromLittleEndian<quint16>(rec + 4);
        functions.push_back(function);
        largest = qMax(largest, quint32(size / 2));
        if (function == 0x0F43)
            stretch = rec;
        rec += size;
    }
    EXPECT_EQ(functions, (std::vector<quint16>{0x020B, 0x020C, 0x0F43, 0x0000}));
    EXPECT_EQ(at<quint32>(wmf, 34), largest);
    ASSERT_NE(stretch, nullptr);

    U_POINT16 dst, cDst, src, cSrc;
    uint16_t usage = 0;
    uint32_t rop = 0;
    const char* dib = nullptr;
    ASSERT_GT(U_WMRSTRETCHDIB_get(stretch, &dst, &cDst, &src, &cSrc, &usage, &rop, &dib), 0);
    EXPECT_EQ(cDst.x, image.width());
    EXPECT_EQ(cDst.y, image.height());
    EXPECT_EQ(rop, uint32_t(U_SRCCOPY));
    const char* px = nullptr;
    const U_RGBQUAD* ct = nullptr;
    uint32_t numCt = 0;
    int32_t width = 0, height = 0, colortype = 0, invert = 0;
    ASSERT_EQ(wget_DIB_params(dib, &px, &ct, &numCt, &width, &height, &colortype, &invert), U_BI_RGB);
    EXPECT_EQ(colortype, U_BCBM_COLOR24);
    expectSamePixels(decodedDib(px, width, height), image);
}

// 40x30 has rows of whole words; 3x2 needs padding after each row; 1x1 is the least picture.
INSTANTIATE_TEST_SUITE_P(Pictures, MetafileImageSizes, ::testing::Values(QSize(40, 30), QSize(3, 2), QSize(1, 1)));

TEST(MetafileImage, TransparencyIsLaidOnWhiteAndNullPicturesGiveNothing)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(1, 1, qRgba(200, 10, 20, 255));
    const QByteArray emf = enhancedMetafileOfImage(image);
    ASSERT_FALSE(emf.isEmpty());
    const auto* header = reinterpret_cast<const U_EMRHEADER*>(emf.constData());
    // The bitmap record follows the header directly, so the header's own size is its offset.
    const auto* bits = reinterpret_cast<const U_EMRSTRETCHDIBITS*>(emf.constData() + header->emr.nSize);
    ASSERT_EQ(bits->emr.iType, uint32_t(U_EMR_STRETCHDIBITS));
    const char* px = nullptr;
    const U_RGBQUAD* ct = nullptr;
    uint32_t numCt = 0, width = 0, height = 0, colortype = 0, invert = 0;
    get_DIB_params(reinterpret_cast<const char*>(bits), bits->offBitsSrc, bits->offBmiSrc, &px, &ct, &numCt, &width,
                   &height, &colortype, &invert);
    const QImage decoded = decodedDib(px, int(width), int(height));
    // An untouched transparent pixel must come out white; black would mean that the alpha was
    // simply dropped.
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(decoded.pixel(1, 1), qRgb(200, 10, 20));

    EXPECT_TRUE(enhancedMetafileOfImage(QImage()).isEmpty());
    EXPECT_TRUE(windowsMetafileOfImage(QImage()).isEmpty());
    // Placeable metafiles have 16-bit coordinates.
    EXPECT_TRUE(windowsMetafileOfImage(QImage(40000, 1, QImage::Format_RGB32)).isEmpty());
}

} // namespace
