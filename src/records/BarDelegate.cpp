/*
 * Lets the style draw the cell without its text, then paints a framed bar and the number centred
 * over it.
 */
#include "BarDelegate.h"

#include "OverviewModel.h"

#include <QApplication>
#include <QPainter>

void BarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text.clear(); // the value is drawn on the bar below
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    // Data that is no number reads as 0; the clamp keeps the bar inside its frame.
    const int value = std::clamp(index.data(OverviewModel::BarValueRole).toInt(), 0, 100);
    const QRect frame = option.rect.adjusted(2, 2, -2, -2);
    painter->save();
    painter->setPen(QColor(160, 160, 160));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    if (value > 0) {
        QRect bar = frame.adjusted(1, 1, -1, -1);
        // An inner width of 50 at value 30 gives 15 pixels.
        bar.setWidth(bar.width() * value / 100);
        painter->fillRect(bar, colour_);
    }
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(frame, Qt::AlignCenter, QString::number(value));
    // The view goes on to other cells with the same painter.
    painter->restore();
}
