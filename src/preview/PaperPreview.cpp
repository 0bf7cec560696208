/*
 * Draws one sheet of paper with a border and a drop shadow, and leaves the contents of the sheet
 * to the OnPaint callback. applyOptions copies colours and widths in, setPaperSize fixes the
 * widget's size from them, and the mouse handlers turn a left-button drag into dragged signals for
 * the owner to scroll by.
 */
#include "Preview.h"

#include <QMouseEvent>
#include <QPainter>

TPaperPreview::TPaperPreview(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setPaperSize(QSize(1, 1));
}

void TPaperPreview::setPaperSize(QSize paper)
{
    paper_ = QSize(qMax(1, paper.width()), qMax(1, paper.height()));
    // With border 1 and shadow 3, a sheet 100 pixels wide makes a widget of 105.
    const int extra = 2 * BorderSize + ShadowSize;
    setFixedSize(paper_.width() + extra, paper_.height() + extra);
    update();
}

QRect TPaperPreview::paperRect() const
{
    return QRect(BorderSize, BorderSize, paper_.width(), paper_.height());
}

void TPaperPreview::applyOptions(const TPaperPreviewOptions& o)
{
    options_ = o;
    PaperColor = o.PaperColor;
    BorderColor = o.BorderColor;
    BorderSize = o.BorderWidth;
    ShadowColor = o.ShadowColor;
    ShadowSize = o.ShadowWidth;
    // Sized again because the border and shadow widths count in the widget's size.
    setPaperSize(paper_);
    setDraggable(draggable_);
}

void TPaperPreview::setDraggable(bool on)
{
    draggable_ = on;
    setCursor(on ? options_.DragCursor : options_.Cursor);
}

void TPaperPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect outer(0, 0, paper_.width() + 2 * BorderSize, paper_.height() + 2 * BorderSize);
    if (ShadowSize > 0)
        p.fillRect(outer.translated(ShadowSize, ShadowSize), ShadowColor);
    p.fillRect(outer, BorderColor);
    p.fillRect(paperRect(), PaperColor);
    if (OnPaint) {
        p.setClipRect(paperRect());
        OnPaint(p, paperRect());
    }
}

void TPaperPreview::mousePressEvent(QMouseEvent* e)
{
    if (draggable_ && e->button() == Qt::LeftButton) {
        dragging_ = true;
        last_ = e->globalPosition().toPoint();
        setCursor(options_.GrabCursor);
    }
    QWidget::mousePressEvent(e);
}

void TPaperPreview::mouseMoveEvent(QMouseEvent* e)
{
    if (dragging_) {
        const QPoint now = e->globalPosition().toPoint();
        // Global positions hold still while the sheet scrolls under the pointer. Moving 10 right
        // emits -10, so the scroll value falls and the sheet follows the hand.
        emit dragged(last_ - now);
        last_ = now;
    }
}

void TPaperPreview::mouseReleaseEvent(QMouseEvent* e)
{
    if (dragging_) {
        dragging_ = false;
        setCursor(draggable_ ? options_.DragCursor : options_.Cursor);
    }
    QWidget::mouseReleaseEvent(e);
}
