/*
 * Counts whole seconds and paints them as seven-segment digits or as a dial. The time is base_
 * plus, while running, what elapsed_ has measured; the timer only polls, so a late timeout delays
 * the display but loses no time. shown_ holds the value on display: tick() and setSeconds() move
 * it, request a repaint and emit secondsChanged(), while painting and the size hints read it.
 * Geometry is renewed only when the text changes length.
 */
#include "ClockWidget.h"

#include "SevenSegment.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <limits>

TClockWidget::TClockWidget(QWidget* parent) : QWidget(parent)
{
    // A quarter-second poll keeps the shown second within a frame of the real one.
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, &TClockWidget::tick);
}

QString TClockWidget::formatSeconds(int seconds)
{
    // For example 3725 gives h = 1, m = 62 % 60 = 2 and s = 5, so "1:02:05". Hours are not padded,
    // so the text grows at one hour and again at ten.
    seconds = std::max(0, seconds);
    const int h = seconds / 3600;
    const int m = (seconds / 60) % 60;
    const int s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

void TClockWidget::setSeconds(int seconds)
{
    base_ = std::max(0, seconds);
    // The new value replaces the time of the current run as well; without the restart, the seconds
    // already measured would be added on top of it.
    if (running_)
        elapsed_.restart();
    // Both comparisons need the old shown_, so they come before it is overwritten.
    const bool widthChanged = formatSeconds(shown_).size() != formatSeconds(base_).size();
    const bool changed = shown_ != base_;
    shown_ = base_;
    if (widthChanged)
        updateGeometry();
    if (changed) {
        update();
        emit secondsChanged(shown_);
    }
}

int TClockWidget::seconds() const
{
    if (!running_)
        return base_;
    // elapsed() is 64-bit, so the sum cannot overflow before it is capped to the int range.
    const qint64 total = base_ + elapsed_.elapsed() / 1000;
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

void TClockWidget::setAnalog(bool on)
{
    if (analog_ == on)
        return;
    analog_ = on;
    updateGeometry();
    update();
}

void TClockWidget::setDigitColor(QColor color)
{
    if (color.isValid())
        digitColor_ = color;
    update();
}

void TClockWidget::start()
{
    // A second start during a run would restart elapsed_ and drop the seconds counted since the
    // first.
    if (running_)
        return;
    running_ = true;
    elapsed_.start();
    timer_.start();
}

void TClockWidget::stop()
{
    if (!running_)
        return;
    // Must come before running_ is cleared, because seconds() returns the old base_ once the clock
    // is stopped. A fraction of a second is dropped: a run of 2.9 s from 0 leaves 2.
    base_ = seconds();
    running_ = false;
    timer_.stop();
    // The last poll may be up to one interval old, so the display is brought to the final value
    // here.
    tick();
}

void TClockWidget::reset()
{
    // running_ is left alone: a running clock goes on counting from 0.
    setSeconds(0);
}

void TClockWidget::tick()
{
    const int now = seconds();
    // With four polls a second most find the same second; leaving here keeps secondsChanged() to
    // real changes.
    if (now == shown_)
        return;
    const bool widthChanged = formatSeconds(shown_).size() != formatSeconds(now).size();
    shown_ = now;
    if (widthChanged)
        updateGeometry();
    update();
    emit secondsChanged(shown_);
}

QFont TClockWidget::digitFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QSize TClockWidget::sizeHint() const
{
    const int fh = fontMetrics().height();
    if (analog_) {
        const int d = std::max(96, fh * 6);
        return {d, d};
    }
    // Room for "h:mm:ss" once past the hour, else "mm:ss", at about twice the text height.
    const QString text = formatSeconds(shown_);
    // With a font height of 16 the digits are 32 high, the widget is 48 high, and 24 is added to
    // the width of the digits.
    const int digitH = fh * 2;
    return {qCeil(widgets_detail::sevenSegmentWidth(text, digitH)) + 2 * (fh / 2 + 4), digitH + fh};
}

QSize TClockWidget::minimumSizeHint() const
{
    const int fh = fontMetrics().height();
    if (analog_)
        return {fh * 3, fh * 3};
    const int digitH = fh;
    return {qCeil(widgets_detail::sevenSegmentWidth(formatSeconds(shown_), digitH)) + 8, digitH + 6};
}

void TClockWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (analog_)
        paintAnalog(p);
    else
        paintDigital(p);
}

void TClockWidget::paintDigital(QPainter& p)
{
    const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    p.setBrush(QColor(18, 22, 18));
    p.drawRoundedRect(face, 4, 4);

    const QString text = formatSeconds(shown_);
    // Largest digit height that fits the face both ways.
    const qreal margin = std::max<qreal>(3, face.height() * 0.15);
    qreal h = face.height() - 2 * margin;
    const qreal wAtH = widgets_detail::sevenSegmentWidth(text, h);
    const qreal avail = face.width() - 2 * margin;
    // Width is taken as proportional to height, so one scaling is enough: 40 high and 200 wide
    // with 150 available gives a height of 30. Digits are only ever shrunk here, as h already
    // fills the height.
    if (wAtH > avail && wAtH > 0)
        h = h * avail / wAtH;
    if (h < 4)
        return;
    const qreal w = widgets_detail::sevenSegmentWidth(text, h);
    const QPointF origin(face.center().x() - w / 2, face.center().y() - h / 2);
    widgets_detail::paintSevenSegment(p, text, origin, h, digitColor_);
}

void TClockWidget::paintAnalog(QPainter& p)
{
    const qreal side = std::min(width(), height()) - 2;
    if (side < 8)
        return;
    const QPointF c(width() / 2.0, height() / 2.0);
    const qreal r = side / 2;

    // Bezel and face.
    QRadialGradient bezel(c, r);
    bezel.setColorAt(0.85, palette().color(QPalette::Mid));
    bezel.setColorAt(1.0, palette().color(QPalette::Dark));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    const qreal fr = r * 0.9;
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(c, fr, fr);

    // Sixty ticks, every fifth longer.
    p.save();
    // With the origin at the centre, each tick is drawn at twelve o'clock and the painter turned
    // by 6 degrees, 60 times for the full circle. The restore afterwards brings back widget
    // coordinates for the text.
    p.translate(c);
    const QColor ink = palette().color(QPalette::Text);
    for (int i = 0; i < 60; ++i) {
        const bool major = i % 5 == 0;
        p.setPen(QPen(ink, major ? std::max<qreal>(1.5, fr * 0.04) : 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -fr * (major ? 0.80 : 0.88)), QPointF(0, -fr * 0.95));
        p.rotate(6);
    }
    p.restore();

    // The elapsed time in words under the centre, if there is room.
    QFont f = digitFont();
    const qreal pt = fr * 0.22;
    if (pt >= 6) {
        f.setPixelSize(int(pt));
        p.setFont(f);
        p.setPen(ink);
        const QRectF textRect(c.x() - fr * 0.7, c.y() + fr * 0.25, fr * 1.4, pt * 1.4);
        p.drawText(textRect, Qt::AlignCenter, formatSeconds(shown_));
    }

    // Minute hand: one turn an hour; second hand: one turn a minute.
    const int s = shown_;
    // Draws a hand pointing to twelve and turned clockwise by angleDeg, with a short tail beyond
    // the centre.
    auto hand = [&](qreal angleDeg, qreal length, qreal widthPx, const QColor& color) {
        p.save();
        p.translate(c);
        p.rotate(angleDeg);
        p.setPen(QPen(color, widthPx, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, fr * 0.12), QPointF(0, -length));
        p.restore();
    };
    // An hour is 3600 s for 360 degrees, hence the division by 10; a minute is 60 s, hence 6
    // degrees per second. At 3725 s the hands stand at 12.5 and 30 degrees.
    hand((s % 3600) / 10.0, fr * 0.6, std::max<qreal>(2, fr * 0.06), ink);
    hand((s % 60) * 6.0, fr * 0.85, std::max<qreal>(1, fr * 0.025), QColor(200, 30, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(c, fr * 0.05 + 1, fr * 0.05 + 1);
}
