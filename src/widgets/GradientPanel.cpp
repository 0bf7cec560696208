/*
 * Fills a panel with one colour or a two-colour linear gradient. The setters store colours and
 * direction and request a repaint; paintEvent() chooses between the two fills by gradientOn_.
 */
#include "GradientPanel.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

TGradientPanel::TGradientPanel(QWidget* parent) : QWidget(parent)
{
    // We paint every pixel ourselves; no need for Qt to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    background_ = palette().color(QPalette::Window);
    gradientStart_ = background_;
    gradientEnd_ = background_;
}

void TGradientPanel::setBackground(QColor color)
{
    // An invalid colour stands for the palette's window colour.
    if (!color.isValid())
        color = palette().color(QPalette::Window);
    background_ = color;
    update();
}

void TGradientPanel::setGradient(bool on, QColor start, QColor end)
{
    gradientOn_ = on;
    // The fallback is the background at the time of this call; a later setBackground() does not
    // change the stored gradient colours.
    gradientStart_ = start.isValid() ? start : background_;
    gradientEnd_ = end.isValid() ? end : background_;
    update();
}

void TGradientPanel::setGradientDirection(GradientDirection direction)
{
    direction_ = direction;
    update();
}

QSize TGradientPanel::sizeHint() const
{
    // QWidget gives an invalid size when no layout is installed, and a fixed default then takes
    // its place.
    const QSize children = QWidget::sizeHint();
    return children.isValid() ? children : QSize(160, 80);
}

void TGradientPanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!gradientOn_) {
        p.fillRect(event->rect(), background_);
        return;
    }
    // The gradient spans the whole widget although only the exposed part is filled, so partial
    // repaints join up with what is already on screen.
    const QRectF r = rect();
    QPointF from;
    QPointF to;
    switch (direction_) {
    case GradientDirection::TopToBottom:
        from = r.topLeft();
        to = r.bottomLeft();
        break;
    case GradientDirection::BottomToTop:
        from = r.bottomLeft();
        to = r.topLeft();
        break;
    case GradientDirection::LeftToRight:
        from = r.topLeft();
        to = r.topRight();
        break;
    case GradientDirection::RightToLeft:
        from = r.topRight();
        to = r.topLeft();
        break;
    }
    QLinearGradient g(from, to);
    g.setColorAt(0, gradientStart_);
    g.setColorAt(1, gradientEnd_);
    p.fillRect(event->rect(), g);
}
