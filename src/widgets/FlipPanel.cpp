/*
 * Folds a content widget in and out under a clickable header. A click toggles the checkable
 * header, whose toggled signal calls setExpanded(); a call from code enters at the same method,
 * which then sets the header's check state itself. expanded_ and that check state must stay equal,
 * since the arrow is drawn from the one and the content's visibility follows the other. The
 * panel's layout holds the header first and the content, if there is one, below it.
 */
#include "FlipPanel.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

// The header of a flip panel: a flat full-width button with an arrow and the title.
class TFlipHeader : public QAbstractButton {
public:
    explicit TFlipHeader(QWidget* parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        // Matches the initial expanded_ of the panel, which connects to toggled only after this
        // constructor has run.
        setChecked(true);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        // Measured in bold because paintEvent() draws the title in bold; the plain font could give
        // too little width.
        QFont f = font();
        f.setBold(true);
        const QFontMetrics fm(f);
        return {arrowSpace() + fm.horizontalAdvance(text()) + 12, fm.height() + 10};
    }
    // The title may shrink to nothing, as it is elided when painted; only the arrow's room is
    // kept.
    QSize minimumSizeHint() const override { return {arrowSpace() + 12, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette pal = palette();
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

        QColor top = pal.color(QPalette::Button).lighter(underMouse() ? 112 : 104);
        QColor bottom = pal.color(QPalette::Button).darker(isDown() ? 120 : 108);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(QPen(pal.color(QPalette::Mid), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 3, 3);

        // Arrow: pointing down when open, right when folded (left in right-to-left layouts).
        const qreal a = fontMetrics().height() * 0.35;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // With a font height of 20, arrowSpace() is 28 and a is 7: the arrow is centred 14 from
        // the leading edge, and when open it is 14 wide.
        const QPointF c(rtl ? width() - arrowSpace() / 2.0 : arrowSpace() / 2.0, height() / 2.0);
        QPolygonF tri;
        if (isChecked())
            tri << QPointF(c.x() - a, c.y() - a / 2) << QPointF(c.x() + a, c.y() - a / 2)
                << QPointF(c.x(), c.y() + a * 0.7);
        else if (!rtl)
            tri << QPointF(c.x() - a / 2, c.y() - a) << QPointF(c.x() - a / 2, c.y() + a)
                << QPointF(c.x() + a * 0.7, c.y());
        else
            tri << QPointF(c.x() + a / 2, c.y() - a) << QPointF(c.x() + a / 2, c.y() + a)
                << QPointF(c.x() - a * 0.7, c.y());
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawPolygon(tri);

        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // The arrow's room is taken off on the leading side and a margin of 6 on the other, so the
        // title never runs under the arrow.
        const QRect textRect = rtl ? rect().adjusted(6, 0, -arrowSpace(), 0) : rect().adjusted(arrowSpace(), 0, -6, 0);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                   QFontMetrics(f).elidedText(text(), Qt::ElideRight, textRect.width()));

        if (hasFocus()) {
            QStyleOptionFocusRect opt;
            opt.initFrom(this);
            opt.rect = rect().adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
        }
    }

private:
    int arrowSpace() const { return fontMetrics().height() + 8; }
};

TFlipPanel::TFlipPanel(const QString& title, QWidget* parent) : QWidget(parent)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
    header_ = new TFlipHeader(this);
    header_->setText(title);
    layout_->addWidget(header_);
    connect(header_, &QAbstractButton::toggled, this, &TFlipPanel::setExpanded);
}

void TFlipPanel::setTitle(const QString& title)
{
    header_->setText(title);
    // The header's size hint depends on the title's length, so the layout has to ask for it again.
    header_->updateGeometry();
    header_->update();
}

QString TFlipPanel::title() const
{
    return header_->text();
}

QAbstractButton* TFlipPanel::headerButton() const
{
    return header_;
}

void TFlipPanel::setContent(QWidget* content)
{
    // Without this check, passing the current content again would delete the very widget that is
    // to be shown.
    if (content == content_)
        return;
    if (content_) {
        layout_->removeWidget(content_);
        // Deleted at once, so pointers to the old content held elsewhere dangle after this call.
        // content_ is already null if the widget was destroyed before, and this branch is then
        // skipped.
        delete content_;
    }
    content_ = content;
    if (content_) {
        // Adding it to the layout makes the widget a child of this panel, which is how ownership
        // passes.
        layout_->addWidget(content_);
        // Content set while the panel is folded stays hidden until it is expanded.
        content_->setVisible(expanded_);
    }
}

void TFlipPanel::setExpanded(bool on)
{
    // Ends calls that change nothing, so expandedChanged() is emitted only for a real change.
    if (on == expanded_)
        return;
    expanded_ = on;
    {
        // Keep the header in step without re-entering through its toggled signal.
        const QSignalBlocker block(header_);
        // After a click the header already has this state and the call does nothing; it matters
        // when setExpanded() is called from code.
        header_->setChecked(on);
    }
    header_->update();
    if (content_)
        content_->setVisible(on);
    // A folded panel only needs its header's height.
    setSizePolicy(sizePolicy().horizontalPolicy(), on ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
    // Emitted last, so that receivers find the header, the content and isExpanded() already in the
    // new state.
    emit expandedChanged(on);
}
