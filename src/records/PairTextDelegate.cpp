/*
 * Takes a cell's direction from the model's DirectionRole; without a valid answer the inherited
 * direction stays.
 */
#include "PairTextDelegate.h"

void PairTextDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant direction = index.data(DirectionRole);
    if (direction.isValid())
        option->direction = Qt::LayoutDirection(direction.toInt());
}
