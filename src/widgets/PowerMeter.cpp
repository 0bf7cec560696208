/*
 * Shows a value as a row of coloured segments with an optional number to the right. Both
 * single-limit setters go through setRange(), which keeps minimum_ <= maximum_ and pulls the value
 * inside; the clamping in setValue() relies on that order. paintEvent first sets aside the
 * number's width, then fills the rest with segments whose colours come from colorAt().
 */
#include "PowerMeter.h"

#include "SegmentPainter.h"

#include <QPainter>
#include <algorithm>

TPowerMeter::TPowerMeter(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TPowerMeter::setMinimum(int minimum)
{
    // A minimum above the maximum takes the maximum along: 150 on a range of 0 to 100 gives 150 to
    // 150. setMaximum() does the same downwards.
    setRange(minimum, std::max(minimum, maximum_));
}

void TPowerMeter::setMaximum(int maximum)
{
    setRange(std::min(minimum_, maximum), maximum);
}

void TPowerMeter::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    const int clamped = std::clamp(value_, minimum_, maximum_);
    // The new limits are already stored when the signal goes out, so a slot reads a consistent
    // range and value.
    if (clamped != value_) {
        value_ = clamped;
        emit valueChanged(value_);
    }
    updateGeometry(); // the value text may need more room
    update();
}

void TPowerMeter::setValue(int value)
{
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_)
        return;
    value_ = value;
    update();
    emit valueChanged(value_);
}

void TPowerMeter::setThresholds(double yellowFrom, double redFrom)
{
    yellowFrom_ = std::clamp(yellowFrom, 0.0, 1.0);
    // Red cannot begin before yellow: thresholds of 0.9 and 0.5 become 0.9 and 0.9, which leaves
    // no yellow zone.
    redFrom_ = std::clamp(redFrom, yellowFrom_, 1.0);
    update();
}

void TPowerMeter::setColors(QColor low, QColor mid, QColor high)
{
    if (low.isValid())
        low_ = low;
    if (mid.isValid())
        mid_ = mid;
    if (high.isValid())
        high_ = high;
    update();
}

void TPowerMeter::setSegmentCount(int count)
{
    segments_ = std::max(1, count);
    update();
}

int TPowerMeter::litSegments() const
{
    return widgets_detail::litSegments(value_, minimum_, maximum_, segments_);
}

void TPowerMeter::setValueTextVisible(bool on)
{
    textVisible_ = on;
    updateGeometry();
    update();
}

int TPowerMeter::textWidth() const
{
    if (!textVisible_)
        return 0;
    const QFontMetrics fm = fontMetrics();
    // Both ends are measured since the minimum can be the longer text, as in -100 to 50. Using the
    // limits instead of the value keeps the well from changing width as the value moves.
    const int widest =
        std::max(fm.horizontalAdvance(QString::number(maximum_)), fm.horizontalAdvance(QString::number(minimum_)));
    return widest + 8;
}

QColor TPowerMeter::colorAt(double at) const
{
    // The colour belongs to the segment's place on the scale, not to the value.
    if (at >= redFrom_)
        return high_;
    if (at >= yellowFrom_)
        return mid_;
    return low_;
}

QSize TPowerMeter::sizeHint() const
{
    return {6 * segments_ + 8 + textWidth(), std::max(18, fontMetrics().height() + 6)};
}

QSize TPowerMeter::minimumSizeHint() const
{
    return {2 * segments_ + 8 + textWidth(), std::max(10, fontMetrics().height() + 2)};
}

void TPowerMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect all = rect();
    const int tw = textWidth();
    const QRect well(all.left(), all.top(), all.width() - tw, all.height());
    widgets_detail::paintWell(p, well.adjusted(0, 1, 0, -1), palette());

    const QRect inner = well.adjusted(3, 4, -3, -4);
    if (inner.width() > 0 && inner.height() > 0) {
        // On a narrow meter fall back to fewer segments, keeping at least 2 px each.
        const int n = std::min(segments_, std::max(1, inner.width() / 3));
        const int lit = widgets_detail::litSegments(value_, minimum_, maximum_, n);
        for (int i = 0; i < n; ++i) {
            // Edges come from the whole width so rounding does not add up: 50 px gives n = 16, and
            // segment 0 fills columns 0 and 1 with column 2 as the gap.
            const int left = inner.left() + inner.width() * i / n;
            const int right = inner.left() + inner.width() * (i + 1) / n - 1;
            // The colour is taken at the segment's middle: with 20 segments and yellow from 0.6,
            // segment 11 (0.575) is still low and segment 12 (0.625) is mid.
            widgets_detail::paintSegment(p, QRect(left, inner.top(), right - left, inner.height()),
                                         colorAt((i + 0.5) / n), i < lit);
        }
    }
    if (tw > 0) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(all.right() - tw + 1, all.top(), tw, all.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(value_));
    }
}
