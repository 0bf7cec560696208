// Any byte string played as a page either draws or is skipped; nothing else (a
// crash, a hang, an overrun, a signed overflow) is acceptable, at any target size:
// the page surface, a thumbnail squeezed to one pixel row, a page stretched wide.
#include "FuzzApplication.h"

#include "preview/Metafile.h"

#include <QImage>
#include <QPainter>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    const QByteArray emf(reinterpret_cast<const char*>(data), qsizetype(size));
    static QImage image(64, 64, QImage::Format_RGB32);
    const QRectF targets[] = {QRectF(0, 0, 60, 85), QRectF(2, 2, 8.1e6, 1), QRectF(0, 0, 1, 3e7), QRectF(5, 5, 1, 1)};
    for (const QRectF& target : targets) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setClipRect(image.rect());
        playMetafile(p, target, emf);
    }
    return 0;
}
