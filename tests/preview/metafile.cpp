#include "preview/Metafile.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A 100 x 200 unit page shown 100 x 200 pixels, so one unit is one pixel.
QByteArray drawnPage()
{
    TMetafileCanvas c(QSize(100, 200), QSize(100, 200), QSize(2646, 5292));
    c.moveTo(10, 10);
    c.lineTo(90, 10);
    c.rectangle(QRect(20, 40, 60, 40));
    QFont f(QStringLiteral("DejaVu Sans"));
    c.setFont(f, 30);
    c.textOut(10, 120, QStringLiteral("WWW"));
    return c.finish();
}

QImage played(const QByteArray& emf, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    playMetafile(p, QRectF(QPointF(0, 0), QSizeF(size)), emf);
    p.end();
    return img;
}

int darkPixels(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++n;
    return n;
}

} // namespace

TEST(Metafile, RecordsAValidEnhancedMetafile)
{
    const QByteArray emf = drawnPage();
    EXPECT_EQ(metafileSize(emf), quint32(emf.size()));
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(emf.size() % 4, 0);
    // Other programs stop at the closing record: the last 20 bytes are EMR_EOF.
    ASSERT_GE(emf.size(), 20);
    const QByteArray eof = emf.right(20);
    EXPECT_EQ(qFromLittleEndian<quint32>(eof.constData()), 14u);
    EXPECT_EQ(qFromLittleEndian<quint32>(eof.constData() + 4), 20u);
    EXPECT_EQ(metafileSize(QByteArray("K-PP and more bytes than a header needs, certainly, yes, quite a few more")),
              0u);
}

TEST(Metafile, PlaysLinesRectanglesAndTextAtTheirPlaces)
{
    const QImage img = played(drawnPage(), QSize(100, 200));
    EXPECT_EQ(darkPixels(img, QRect(30, 10, 40, 1)), 40) << "the line";
    EXPECT_GT(darkPixels(img, QRect(30, 40, 20, 1)), 15) << "top edge of the rectangle";
    EXPECT_GT(darkPixels(img, QRect(20, 50, 1, 20)), 15) << "left edge of the rectangle";
    EXPECT_EQ(darkPixels(img, QRect(30, 50, 40, 20)), 0) << "the rectangle is not filled";
    EXPECT_GT(darkPixels(img, QRect(10, 120, 60, 30)), 50) << "the text";
    EXPECT_EQ(darkPixels(img, QRect(0, 160, 100, 40)), 0) << "nothing below the text";
}

TEST(Metafile, ScalesTheFrameOntoTheTarget)
{
    // Played at half size, the line moves to y = 5 and the text to y = 60.
    const QImage img = played(drawnPage(), QSize(50, 100));
    EXPECT_GT(darkPixels(img, QRect(15, 4, 20, 3)), 15);
    EXPECT_EQ(darkPixels(img, QRect(15, 8, 20, 2)), 0);
    EXPECT_GT(darkPixels(img, QRect(5, 60, 30, 15)), 10);
}

TEST(Metafile, ClipsTextToItsRectangle)
{
    TMetafileCanvas c(QSize(100, 100), QSize(100, 100), QSize(2646, 2646));
    c.setFont(QFont(QStringLiteral("DejaVu Sans")), 30);
    const QRect clip(0, 0, 100, 10);
    c.textOut(5, 0, QStringLiteral("WWW"), &clip);
    const QImage img = played(c.finish(), QSize(100, 100));
    EXPECT_GT(darkPixels(img, QRect(0, 0, 100, 10)), 10);
    EXPECT_EQ(darkPixels(img, QRect(0, 11, 100, 89)), 0);
}

TEST(Metafile, DamagedDataIsNotDrawnAndDoesNotCrash)
{
    QByteArray emf = drawnPage();
    // A record claiming to be larger than the data ends the playback there.
    QByteArray cut = emf;
    const int second = int(reinterpret_cast<const quint32*>(cut.constData())[1]);
    reinterpret_cast<quint32*>(cut.data() + second)[1] = 0x7ffffff0;
    const QImage img = played(cut, QSize(100, 200));
    EXPECT_EQ(darkPixels(img, img.rect()), 0);
    played(emf.left(emf.size() / 2), QSize(100, 200));
    played(QByteArray(), QSize(10, 10));

    // Frame corners 2^32 apart; played without overflow and without drawing.
    QByteArray wideFrame = emf;
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::min(), wideFrame.data() + 24);
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), wideFrame.data() + 32);
    played(wideFrame, QSize(100, 200));
}

// A page file of 2147483647 x 1 gave a thumbnail 8 million pixels wide and one high;
// text under that scale crashed the font engine. Whatever the target, the page plays
// without a crash, and a scale out of all proportion draws nothing.
TEST(Metafile, TargetsOutOfAllProportionDrawNothing)
{
    const QRectF targets[] = {QRectF(0, 0, 8.1e6, 1), QRectF(0, 0, 1, 3e7), QRectF(0, 0, 2e9, 2e9), QRectF(0, 0, 0, 0)};
    for (const QRectF& target : targets) {
        QImage img(100, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        playMetafile(p, target, drawnPage());
        p.end();
        EXPECT_EQ(darkPixels(img, img.rect()), 0) << target.width() << " x " << target.height();
    }
}

// Records reaching far beyond the page are drawn as far as they lie on it.
TEST(Metafile, FarCoordinatesAreDrawnClipped)
{
    constexpr int far = std::numeric_limits<int>::max();
    TMetafileCanvas c(QSize(100, 200), QSize(100, 200), QSize(2646, 5292));
    c.moveTo(10, 10);
    c.lineTo(far, 10);
    c.rectangle(QRect(QPoint(20, 40), QPoint(far - 1, 80)));
    c.rectangle(QRect(QPoint(-1000000000, 100), QPoint(60, 150)));
    c.setFont(QFont(QStringLiteral("DejaVu Sans")), 30);
    c.textOut(-far, 160, QStringLiteral("WWW")); // begins where nothing is shown: not drawn
    const QImage img = played(c.finish(), QSize(100, 200));
    EXPECT_EQ(darkPixels(img, QRect(10, 10, 90, 1)), 90) << "the line to the page's edge";
    EXPECT_GT(darkPixels(img, QRect(30, 40, 70, 1)), 60) << "top edge of the first rectangle";
    EXPECT_GT(darkPixels(img, QRect(20, 45, 1, 30)), 25) << "its left edge";
    EXPECT_GT(darkPixels(img, QRect(0, 100, 55, 1)), 50) << "top edge of the second rectangle";
    EXPECT_GT(darkPixels(img, QRect(61, 105, 1, 40)), 35) << "its right edge";
    EXPECT_EQ(darkPixels(img, QRect(0, 155, 100, 45)), 0) << "no text";
}
