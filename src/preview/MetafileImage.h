#pragma once

#include <QByteArray>
#include <QSize>

class QImage;

// Pictures as metafiles, for other programs to paste or open: one stretched
// device-independent bitmap (24 bits, bottom-up rows) drawn at the picture's
// size. Transparent parts are laid on white, as a pasted picture shows them.

// The frame in 0.01 mm that `image` covers at its own resolution (96 dpi when it has none).
QSize imageFrameHiMetric(const QImage& image);

// An enhanced metafile: header (bounds in pixels, frame in 0.01 mm), one
// EMR_STRETCHDIBITS, EOF. Empty for a null image.
QByteArray enhancedMetafileOfImage(const QImage& image);

// A placeable Windows metafile: placeable header (1440 units an inch), metafile
// header, window origin and extent, one META_STRETCHDIB, EOF. Empty for a null
// image or one too large for 16-bit coordinates.
QByteArray windowsMetafileOfImage(const QImage& image);
