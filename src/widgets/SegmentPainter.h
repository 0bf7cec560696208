#pragma once

// Drawing shared by the segmented instruments (level bar, power meter).

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <algorithm>

namespace widgets_detail {

// Segments lit for value in [minimum, maximum] out of n. Any value above the minimum
// lights at least one segment and only the maximum lights them all, so a small count
// on a large scale is still visible. Computed in 64 bits: maxima can be byte totals.
inline int litSegments(int value, int minimum, int maximum, int n)
{
    if (maximum <= minimum || n <= 0)
        return 0;
    const qint64 range = qint64(maximum) - minimum;
    const qint64 v = std::clamp<qint64>(qint64(value) - minimum, 0, range);
    if (v == 0)
        return 0;
    if (v == range)
        return n;
    return int(std::clamp<qint64>((v * n + range - 1) / range, 1, std::max(1, n - 1)));
}

// The dark sunken well the segments sit in.
inline void paintWell(QPainter& p, const QRect& r, const QPalette& pal)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    p.setPen(pal.color(QPalette::Dark));
    p.setBrush(QColor(24, 24, 24));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.restore();
}

inline QColor unlitColor(const QColor& c)
{
    // A dim version of the colour, like an unlit LED.
    return QColor::fromHsv(c.hsvHue() < 0 ? 0 : c.hsvHue(), std::min(c.hsvSaturation(), 120), 60);
}

inline void paintSegment(QPainter& p, const QRect& r, const QColor& color, bool lit)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (!lit) {
        p.fillRect(r, unlitColor(color));
        return;
    }
    p.fillRect(r, color);
    // A lighter band along the top edge gives the lit segment some depth.
    if (r.height() >= 3)
        p.fillRect(QRect(r.left(), r.top(), r.width(), std::max(1, r.height() / 3)), color.lighter(135));
}

} // namespace widgets_detail
