#include "SevenSegment.h"

#include <QPolygonF>
#include <array>

namespace widgets_detail {
namespace {

constexpr qreal kDigitWidth = 0.56; // of the height
constexpr qreal kGap = 0.14;        // space after each character, of the height
constexpr qreal kColonWidth = 0.18;

// Segment bits a..g (a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle) for the digits 0-9.
constexpr std::array<int, 10> kDigits = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

qreal charWidth(QChar ch, qreal h)
{
    return (ch == QLatin1Char(':') ? kColonWidth : kDigitWidth) * h;
}

// A horizontal or vertical segment with pointed ends, from a to b, thickness t.
QPolygonF segment(QPointF a, QPointF b, qreal t)
{
    const qreal half = t / 2;
    if (qFuzzyCompare(a.y(), b.y())) {
        return QPolygonF({QPointF(a.x(), a.y()), QPointF(a.x() + half, a.y() - half),
                          QPointF(b.x() - half, b.y() - half), QPointF(b.x(), b.y()),
                          QPointF(b.x() - half, b.y() + half), QPointF(a.x() + half, a.y() + half)});
    }
    return QPolygonF({QPointF(a.x(), a.y()), QPointF(a.x() + half, a.y() + half), QPointF(b.x() + half, b.y() - half),
                      QPointF(b.x(), b.y()), QPointF(b.x() - half, b.y() - half), QPointF(a.x() - half, a.y() + half)});
}

void paintDigit(QPainter& p, int bits, QPointF o, qreal h, const QColor& on, const QColor& off)
{
    const qreal w = kDigitWidth * h;
    const qreal t = h * 0.11;
    const qreal g = t * 0.15; // hairline between segments
    // Slight italic lean, as on the displays this imitates.
    const qreal lean = h * 0.06;
    auto pt = [&](qreal x, qreal y) { return QPointF(o.x() + x + lean * (1 - y / h), o.y() + y); };
    const qreal l = t / 2, r = w - t / 2, top = t / 2, mid = h / 2, bot = h - t / 2;
    const std::array<std::pair<QPointF, QPointF>, 7> seg = {{
        {pt(l + g, top), pt(r - g, top)},
        {pt(r, top + g), pt(r, mid - g)},
        {pt(r, mid + g), pt(r, bot - g)},
        {pt(l + g, bot), pt(r - g, bot)},
        {pt(l, mid + g), pt(l, bot - g)},
        {pt(l, top + g), pt(l, mid - g)},
        {pt(l + g, mid), pt(r - g, mid)},
    }};
    for (int i = 0; i < 7; ++i) {
        const bool lit = bits & (1 << i);
        p.setBrush(lit ? on : off);
        p.drawPolygon(segment(seg[size_t(i)].first, seg[size_t(i)].second, t));
    }
}

} // namespace

qreal sevenSegmentWidth(const QString& text, qreal h)
{
    qreal w = 0;
    for (QChar ch : text)
        w += charWidth(ch, h) + kGap * h;
    return text.isEmpty() ? 0 : w - kGap * h + h * 0.06;
}

void paintSevenSegment(QPainter& p, const QString& text, QPointF origin, qreal h, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor off = color;
    off.setAlphaF(0.10);
    qreal x = origin.x();
    for (QChar ch : text) {
        const QPointF o(x, origin.y());
        if (ch == QLatin1Char(':')) {
            const qreal d = h * 0.11;
            p.setBrush(color);
            p.drawEllipse(QRectF(o.x() + (kColonWidth * h - d) / 2 + h * 0.03, o.y() + h * 0.3 - d / 2, d, d));
            p.drawEllipse(QRectF(o.x() + (kColonWidth * h - d) / 2, o.y() + h * 0.7 - d / 2, d, d));
        } else if (ch.isDigit()) {
            paintDigit(p, kDigits[size_t(ch.digitValue())], o, h, color, off);
        } else {
            paintDigit(p, 0, o, h, color, off);
        }
        x += charWidth(ch, h) + kGap * h;
    }
    p.restore();
}

} // namespace widgets_detail
