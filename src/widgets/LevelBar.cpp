/*
 * Draws a column of segments with a number under it. The setters store a corrected value and
 * request a repaint, and paintEvent works from that state, leaving the well and segments to the
 * shared painter. A value change, whether asked for or forced by a lower maximum, passes through
 * setValue, which emits the signal.
 */
#include "LevelBar.h"

#include "SegmentPainter.h"

#include <QPainter>
#include <algorithm>

TLevelBar::TLevelBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void TLevelBar::setMaximum(int maximum)
{
    maximum_ = std::max(0, maximum);
    // Runs after maximum_ is stored, so the value meets the new limit: at 80 of 100, a maximum of
    // 50 makes it 50 and emits valueChanged.
    setValue(value_);
    updateGeometry(); // the number below the bar may have grown
    update();
}

void TLevelBar::setValue(int value)
{
    value = std::clamp(value, 0, maximum_);
    if (value == value_)
        return;
    value_ = value;
    update();
    emit valueChanged(value_);
}

void TLevelBar::setBarColor(QColor color)
{
    if (color.isValid())
        barColor_ = color;
    update();
}

void TLevelBar::setSegmentCount(int count)
{
    segments_ = std::max(1, count);
    update();
}

int TLevelBar::litSegments() const
{
    return widgets_detail::litSegments(value_, 0, maximum_, segments_);
}

int TLevelBar::textHeight() const
{
    return fontMetrics().height() + 2;
}

QSize TLevelBar::sizeHint() const
{
    // Wide enough for the largest number the bar can show.
    const int textW = fontMetrics().horizontalAdvance(QString::number(maximum_)) + 6;
    return {std::max(24, textW), 4 * segments_ + 8 + textHeight()};
}

QSize TLevelBar::minimumSizeHint() const
{
    const int textW = fontMetrics().horizontalAdvance(QString::number(maximum_)) + 6;
    return {std::max(12, textW), 20 + textHeight()};
}

void TLevelBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect all = rect();
    const QRect textRect(all.left(), all.bottom() - textHeight() + 1, all.width(), textHeight());
    const QRect well = QRect(all.left(), all.top(), all.width(), all.height() - textHeight()).adjusted(1, 1, -1, -1);

    widgets_detail::paintWell(p, well, palette());
    const QRect inner = well.adjusted(3, 3, -3, -3);
    if (inner.height() > 0 && inner.width() > 0) {
        // Fewer segments than requested on a short bar, so they stay visible.
        const int n = std::min(segments_, std::max(1, inner.height() / 3));
        // Counted again for n because litSegments() answers for the requested count: at 50 of 100
        // it gives 10 of 20, but here 7 of 13.
        const int litHere = widgets_detail::litSegments(value_, 0, maximum_, n);
        for (int i = 0; i < n; ++i) {
            // Segment 0 is the lowest. Edges are taken from the whole height so rounding does not
            // add up: 40 px and n = 13 put segment 0 on rows 36 to 38, with row 39 as the gap.
            const int top = inner.top() + inner.height() * (n - 1 - i) / n;
            const int bottom = inner.top() + inner.height() * (n - i) / n - 1;
            QRect seg(inner.left(), top, inner.width(), bottom - top);
            widgets_detail::paintSegment(p, seg, barColor_, i < litHere);
        }
    }

    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect, Qt::AlignCenter, QString::number(value_));
}
