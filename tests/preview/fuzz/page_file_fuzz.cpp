// Any byte string loaded as a page file is refused with EInvalidPreviewData or
// loads, and what loads can be shown in the preview and its thumbnails.
#include "FuzzApplication.h"

#include "preview/Preview.h"

#include <QBuffer>
#include <QImage>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static TPrintPreview* preview = [] {
        auto* p = new TPrintPreview;
        p->resize(200, 260);
        return p;
    }();
    static TThumbnailPreview* thumbnails = [] {
        auto* t = new TThumbnailPreview;
        t->setPrintPreview(preview);
        t->resize(120, 260);
        return t;
    }();
    QBuffer file;
    file.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    file.open(QIODevice::ReadOnly);
    try {
        preview->LoadFromStream(file);
    } catch (const EInvalidPreviewData&) {
        return 0;
    }
    static QImage image(200, 260, QImage::Format_RGB32);
    const QRegion shown(0, 0, 200, 260);
    // Every page once, as paging through the preview would show it.
    for (int page = 1; page <= std::min(preview->TotalPages(), 4); ++page) {
        preview->setCurrentPage(page);
        preview->paperSurface()->render(&image, QPoint(), shown);
    }
    thumbnails->widget()->render(&image, QPoint(), shown);
    return 0;
}
