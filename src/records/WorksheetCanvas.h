#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Where a worksheet is drawn page by page. Coordinates are hundredths of a
// millimetre from the paper's top-left corner. The preview implements it; tests
// record the calls.
class WorksheetCanvas {
public:
    virtual ~WorksheetCanvas() = default;

    virtual void clear() = 0;
    // The paper the pages are drawn on; the worksheet is laid out for it.
    virtual QSize paperSize() const = 0;
    virtual void setTitle(const QString& printJobTitle) = 0;
    // Opens page 1.
    virtual void beginDoc() = 0;
    virtual void newPage() = 0;
    // Closes the last page; the end of the document is reported from here.
    virtual void endDoc() = 0;

    virtual void line(QPoint from, QPoint to) = 0;
    virtual void rectangle(const QRect& r) = 0;
    // Paints a block of text wrapped into `r`, clipped to it; whether anything was drawn.
    virtual bool paintText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment alignment) = 0;
};
