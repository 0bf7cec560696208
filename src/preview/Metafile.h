#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

// Records drawing of one page as an enhanced metafile. Coordinates are logical
// units; the page of `logicalSize` units maps onto `devicePixels`, and the
// picture frame is `frameHiMetric` (0.01 mm), so the page plays back at its size.
class TMetafileCanvas {
public:
    TMetafileCanvas(QSize logicalSize, QSize devicePixels, QSize frameHiMetric);
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    // `height` is the character height in logical units.
    void setFont(const QFont& font, int height);
    void setPen(const QColor& colour, int width = 0);
    void setTextColor(const QColor& colour);

    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Outline only: the brush of a page canvas is the null brush.
    void rectangle(const QRect& r);
    // Text with its top-left corner at (x, y); clipped to `clip` when given.
    void textOut(int x, int y, const QString& text, const QRect* clip = nullptr);

    QSize logicalSize() const { return logical_; }
    const QFont& font() const { return font_; }
    int fontHeight() const { return fontHeight_; }
    int recordCount() const { return records_; }
    bool finished() const { return finished_; }

    // Closes the metafile (EOF record, header totals) and returns its bytes.
    QByteArray finish();

private:
    void append(char* record);

    QSize logical_;
    QByteArray bytes_;
    int records_ = 0;
    bool finished_ = false;
    QFont font_;
    int fontHeight_ = 0;
    bool haveFont_ = false;
    bool havePen_ = false;
};

// Size of the metafile in the EMF layout starting at `data` (its header's byte
// count), or 0 when `data` does not start with a usable EMF header.
quint32 metafileSize(const QByteArray& data);

// Plays the metafile into `target` (device coordinates of the painter); records
// it does not know are skipped, a damaged record ends the playback.
void playMetafile(QPainter& painter, const QRectF& target, const QByteArray& emf);
