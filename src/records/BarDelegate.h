#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Paints a counter column as a bar on the 0..100 scale with its value.
class BarDelegate : public QStyledItemDelegate {
public:
    BarDelegate(QColor colour, QObject* parent = nullptr) : QStyledItemDelegate(parent), colour_(colour) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor colour_;
};
