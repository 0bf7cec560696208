/*
 * Lays out equal-sized items in a column and turns mouse and key input into a selection. Four
 * indexes carry the state: the current item, the keyboard focus mark, the item under the pointer
 * and the item being pressed. A mouse release over the pressed item and the select keys both end
 * in activate(), which goes through setCurrentIndex() and then reports the click. Painting and hit
 * testing share itemRect(), so what is drawn is also what reacts. Items are only appended, so an
 * index handed out by addItem() keeps its meaning.
 */
#include "NavigationBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace {
constexpr int kMargin = 4;  // around the whole bar
constexpr int kSpacing = 4; // between items
constexpr int kPadding = 6; // inside an item
} // namespace

TNavigationBar::TNavigationBar(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would arrive only while a button is held and hover_ would not
    // follow a free pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int TNavigationBar::addItem(const QString& text, const QIcon& icon)
{
    items_.append({text, icon});
    updateGeometry();
    update();
    return count() - 1;
}

void TNavigationBar::setItemText(int index, const QString& text)
{
    if (index < 0 || index >= count())
        return;
    items_[index].text = text;
    updateGeometry();
    update();
}

QString TNavigationBar::itemText(int index) const
{
    return index >= 0 && index < count() ? items_[index].text : QString();
}

void TNavigationBar::setItemIcon(int index, const QIcon& icon)
{
    if (index < 0 || index >= count())
        return;
    items_[index].icon = icon;
    // The geometry stays the same: itemHeight() reserves iconSize_ for every item, with or without
    // an icon.
    update();
}

QIcon TNavigationBar::itemIcon(int index) const
{
    return index >= 0 && index < count() ? items_[index].icon : QIcon();
}

void TNavigationBar::setCurrentIndex(int index)
{
    // An unchanged index returns early, so currentChanged reports real changes only and a slot
    // that sets the same index again cannot loop. An index of -1 passes and clears the selection.
    if (index < -1 || index >= count() || index == current_)
        return;
    current_ = index;
    // Clearing the selection leaves the focus mark where it was, so arrow keys go on from there.
    if (index >= 0)
        focusIndex_ = index;
    update();
    emit currentChanged(current_);
}

void TNavigationBar::setIconSize(int pixels)
{
    iconSize_ = std::max(0, pixels);
    updateGeometry();
    update();
}

int TNavigationBar::itemHeight() const
{
    // Icon above up to two lines of text.
    return kPadding * 2 + iconSize_ + 4 + fontMetrics().height() * 2;
}

int TNavigationBar::itemWidth() const
{
    // Measured in bold because paintEvent draws the text in bold; the plain font could give too
    // narrow an item.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int lineH = fm.height();
    int widest = iconSize_;
    for (const Item& item : items_) {
        // The narrowest width that holds the text in at most two lines without cutting a word.
        int longestWord = 0;
        for (const QString& w : item.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, fm.horizontalAdvance(w));
        const int whole = fm.horizontalAdvance(item.text);
        int w = longestWord;
        // Starts at the longest word and widens by 4 px until the wrapped text fits two lines. The
        // test rectangle is 100 lines high to leave room for the wrapping, and the loop ends at
        // the latest when w reaches the one-line width.
        while (w < whole &&
               fm.boundingRect(QRect(0, 0, w, 100 * lineH), Qt::TextWordWrap, item.text).height() > 2 * lineH)
            w += 4;
        // The last step can overshoot the one-line width, hence the min: with w = 122 and whole =
        // 120, 120 is used, plus 2 px of slack.
        widest = std::max(widest, std::min(w, whole) + 2);
    }
    return std::max(widest + 2 * kPadding, 64);
}

QRect TNavigationBar::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const int h = itemHeight();
    // With an item height of 80, item 2 starts at 4 + 2 * 84 = 172. The width follows the widget,
    // not itemWidth(), so items stretch with the bar.
    return {kMargin, kMargin + index * (h + kSpacing), width() - 2 * kMargin, h};
}

int TNavigationBar::indexAt(const QPoint& pos) const
{
    for (int i = 0; i < count(); ++i)
        if (itemRect(i).contains(pos))
            return i;
    // The margins and the gaps between items belong to no item, so a press there selects nothing.
    return -1;
}

QSize TNavigationBar::sizeHint() const
{
    // An empty bar still asks for the room of one item, which also keeps the spacing term from
    // going negative.
    const int n = std::max(1, count());
    return {itemWidth() + 2 * kMargin, 2 * kMargin + n * itemHeight() + (n - 1) * kSpacing};
}

QSize TNavigationBar::minimumSizeHint() const
{
    // Height for a single item only, so a layout may shrink the bar until the lower items are cut
    // off.
    return {itemWidth() + 2 * kMargin, 2 * kMargin + itemHeight()};
}

void TNavigationBar::activate(int index)
{
    if (index < 0 || index >= count())
        return;
    focusIndex_ = index;
    // currentChanged, if it fires, comes before itemClicked. Choosing the current item again emits
    // itemClicked alone.
    setCurrentIndex(index);
    emit itemClicked(index);
}

void TNavigationBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window).darker(104));

    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < count(); ++i) {
        // Half a pixel inwards puts the 1 px outline on pixel centres, which keeps straight edges
        // sharp under antialiasing.
        const QRectF r = QRectF(itemRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool current = i == current_;
        // Dragging off the pressed item raises it again and dragging back sinks it, matching the
        // rule in mouseReleaseEvent.
        const bool down = i == pressed_ && i == hover_;
        const bool hot = i == hover_ && isEnabled();

        QColor base = current ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (current || down) {
            // Pressed look: darker at the top, as if sunk into the bar.
            g.setColorAt(0, base.darker(115));
            g.setColorAt(1, base.lighter(105));
        } else {
            g.setColorAt(0, base.lighter(hot ? 118 : 108));
            g.setColorAt(1, base.darker(hot ? 102 : 110));
        }
        p.setPen(QPen(current ? pal.color(QPalette::Highlight).darker(130) : pal.color(QPalette::Mid), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 4, 4);

        const Item& item = items_[i];
        const QRect inner = itemRect(i).adjusted(kPadding, kPadding, -kPadding, -kPadding);
        if (!item.icon.isNull() && iconSize_ > 0) {
            const QRect iconRect(inner.center().x() - iconSize_ / 2, inner.top(), iconSize_, iconSize_);
            const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : current ? QIcon::Selected : QIcon::Normal;
            item.icon.paint(&p, iconRect, Qt::AlignCenter, mode);
        }
        // The text starts below the icon space even when no icon is drawn, so texts line up the
        // same way in every item.
        const QRect textRect(inner.left(), inner.top() + iconSize_ + 4, inner.width(),
                             inner.bottom() - inner.top() - iconSize_ - 4);
        p.setFont(bold);
        const QPalette::ColorGroup cg = isEnabled() ? QPalette::Active : QPalette::Disabled;
        p.setPen(pal.color(cg, current ? QPalette::HighlightedText : QPalette::ButtonText));
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, item.text);

        if (hasFocus() && i == focusIndex_) {
            QStyleOptionFocusRect opt;
            opt.initFrom(this);
            opt.rect = itemRect(i).adjusted(2, 2, -2, -2);
            opt.backgroundColor = base;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
        }
    }
}

void TNavigationBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = indexAt(event->position().toPoint());
    // Set here as well because the pressed look needs both indexes to match, and no move event
    // need come before the press.
    hover_ = pressed_;
    update();
}

void TNavigationBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int at = indexAt(event->position().toPoint());
    const int was = pressed_;
    // Cleared before activate(), so slots run with the press already finished.
    pressed_ = -1;
    update();
    // Like a button: only a release over the item that was pressed counts.
    if (at >= 0 && at == was)
        activate(at);
}

void TNavigationBar::mouseMoveEvent(QMouseEvent* event)
{
    const int at = indexAt(event->position().toPoint());
    if (at != hover_) {
        hover_ = at;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TNavigationBar::leaveEvent(QEvent* event)
{
    hover_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void TNavigationBar::keyPressEvent(QKeyEvent* event)
{
    // The cases below need at least one item: with none, count() - 1 is -1 and std::clamp would
    // get an upper bound below its lower one.
    if (count() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Arrows move only the mark and stop at the ends without wrapping; current_ changes when a
        // select key calls activate().
        focusIndex_ = std::max(0, focusIndex_ - 1);
        update();
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusIndex_ = std::min(count() - 1, focusIndex_ + 1);
        update();
        break;
    case Qt::Key_Home:
        focusIndex_ = 0;
        update();
        break;
    case Qt::Key_End:
        focusIndex_ = count() - 1;
        update();
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate(std::clamp(focusIndex_, 0, count() - 1));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TNavigationBar::focusInEvent(QFocusEvent* event)
{
    // Returning focus puts the mark back on the current item, dropping any arrow movement that was
    // not confirmed.
    if (current_ >= 0)
        focusIndex_ = current_;
    update();
    QWidget::focusInEvent(event);
}

void TNavigationBar::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}
