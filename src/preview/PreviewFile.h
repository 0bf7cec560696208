#pragma once

#include <QString>
#include <stdexcept>

class QIODevice;
class TMetafileList;

// A page file that is not one of ours.
class EInvalidPreviewData : public std::runtime_error {
public:
    explicit EInvalidPreviewData(const char* message) : std::runtime_error(message) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A page file that could not be written whole; the reason is the device's.
class EPreviewWriteError : public std::runtime_error {
public:
    explicit EPreviewWriteError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

// The paper part of a page file; `present` is false for a file without header.
struct PreviewFileHeader {
    bool present = false;
    int orientation = 0; // 0 portrait, 1 landscape
    int paperType = 0;   // TPaperType ordinal
    int width = 0;       // 0.01 mm
    int height = 0;
};

constexpr qint64 kPreviewCopyPiece = 61440;

// Throws EPreviewWriteError when a write falls short.
void writePreviewFile(QIODevice& out, const PreviewFileHeader& header, const TMetafileList& pages);
// Replaces the pages only when the whole file reads well; throws EInvalidPreviewData otherwise,
// also for a page size outside 1 mm to 5 m a side.
PreviewFileHeader readPreviewFile(QIODevice& in, TMetafileList& pages);
