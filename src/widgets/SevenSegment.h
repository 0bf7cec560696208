#pragma once

// An LCD-like seven-segment rendering of digits and colons for the clock face.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace widgets_detail {

// Width of `text` drawn with digits of height h.
qreal sevenSegmentWidth(const QString& text, qreal h);

// Draws `text` (digits, ':' and blanks) with its top-left corner at origin; unlit
// segments are drawn faintly, as on a real display.
void paintSevenSegment(QPainter& p, const QString& text, QPointF origin, qreal h, const QColor& color);

} // namespace widgets_detail
