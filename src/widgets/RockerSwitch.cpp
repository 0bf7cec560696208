#include "RockerSwitch.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace {
// The outer part of the pressed-in half does not react: pressing a rocker on the side
// that is already down does nothing, so clicking "on" twice cannot switch it off.
constexpr double kDeadShare = 0.4;
} // namespace

TRockerSwitch::TRockerSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // clicked() comes from the mouse, the keyboard and click(), never from setChecked().
    connect(this, &QAbstractButton::clicked, this, [this](bool on) {
        if (on)
            emit upperClicked();
        else
            emit lowerClicked();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { setText(on ? onText_ : offText_); });
}

void TRockerSwitch::setTexts(const QString& off, const QString& on)
{
    offText_ = off;
    onText_ = on;
    setText(isChecked() ? on : off);
    updateGeometry();
    update();
}

QSize TRockerSwitch::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics bfm(bold);
    const int textW =
        std::max({bfm.horizontalAdvance(onText_), bfm.horizontalAdvance(offText_), fm.averageCharWidth() * 4});
    const int half = fm.height() + 12;
    return {textW + 36, 2 * half + 10};
}

QSize TRockerSwitch::minimumSizeHint() const
{
    return sizeHint();
}

bool TRockerSwitch::hitButton(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return false;
    const int h = height();
    if (isChecked())
        return pos.y() >= h * kDeadShare;
    return pos.y() <= h * (1.0 - kDeadShare);
}

void TRockerSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const bool on = isChecked();
    const bool enabled = isEnabled();

    // Housing.
    const QRectF housing = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(pal.color(QPalette::Shadow), 1));
    p.setBrush(pal.color(QPalette::Dark));
    p.drawRoundedRect(housing, 5, 5);

    // The rocker: the raised half is lit from above and casts a step onto the other.
    const QRectF body = housing.adjusted(4, 4, -4, -4);
    const qreal mid = body.center().y();
    const QRectF upper(body.left(), body.top(), body.width(), mid - body.top());
    const QRectF lower(body.left(), mid, body.width(), body.bottom() - mid);
    const QColor button = pal.color(QPalette::Button);

    auto paintHalf = [&](const QRectF& r, bool pressedIn, bool isUpper) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (pressedIn) {
            g.setColorAt(0, button.darker(isUpper ? 135 : 115));
            g.setColorAt(1, button.darker(isUpper ? 115 : 135));
        } else {
            g.setColorAt(0, button.lighter(isUpper ? 125 : 105));
            g.setColorAt(1, button.darker(isUpper ? 105 : 120));
        }
        p.setPen(QPen(pal.color(QPalette::Shadow), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 3, 3);
    };
    paintHalf(upper, on, true);
    paintHalf(lower, !on, false);
    // Ridge line where the rocker pivots.
    p.setPen(QPen(pal.color(QPalette::Shadow), 1.5));
    p.drawLine(QPointF(body.left() + 2, mid), QPointF(body.right() - 2, mid));

    // Indicator lamp in the half that is down: green for on, red for off.
    const qreal lampR = std::max<qreal>(2.5, std::min(upper.height(), upper.width()) * 0.09);
    auto lamp = [&](const QRectF& r, QColor c) {
        const QPointF centre(r.left() + lampR + 4, r.center().y());
        p.setPen(QPen(pal.color(QPalette::Shadow), 0.8));
        p.setBrush(enabled ? c : c.darker(200));
        p.drawEllipse(centre, lampR, lampR);
    };
    lamp(on ? upper : lower, on ? QColor(40, 210, 60) : QColor(210, 40, 40));

    QFont f = font();
    auto paintText = [&](const QRectF& r, const QString& text, bool active) {
        f.setBold(active);
        p.setFont(f);
        QColor c = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        if (!active)
            c.setAlphaF(0.6);
        p.setPen(c);
        // The text sits right of the lamp; the lamp area stays clear on both halves.
        const QRectF tr = r.adjusted(lampR * 2 + 6, 0, -4, 0);
        p.drawText(tr, Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    paintText(upper, onText_, on);
    paintText(lower, offText_, !on);

    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}
