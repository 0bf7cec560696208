#pragma once

#include <QStyledItemDelegate>

// Draws a grid cell in the reading direction of its pair side, whatever the
// program language's direction: an English text in a Hebrew window keeps its
// full stop at the end, and a Hebrew text in an English window its own order.
class PairTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The model answers this role with a Qt::LayoutDirection for cells that have one.
    static constexpr int DirectionRole = Qt::UserRole + 40;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
