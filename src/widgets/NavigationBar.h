#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

// A vertical command bar of large buttons, each an icon above its text. The current
// item is shown pressed. Up/Down move the focus mark, Space or Enter selects it.
class TNavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit TNavigationBar(QWidget* parent = nullptr);

    int addItem(const QString& text, const QIcon& icon = {});
    void setItemText(int index, const QString& text);
    QString itemText(int index) const;
    void setItemIcon(int index, const QIcon& icon);
    QIcon itemIcon(int index) const;
    int count() const { return int(items_.size()); }

    // -1 means none; an index out of range is ignored.
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }

    void setIconSize(int pixels);
    int iconSize() const { return iconSize_; }

    // Where item `index` is drawn, in widget coordinates (empty when out of range).
    QRect itemRect(int index) const;
    int indexAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose an item (also when it already was the current one).
    void itemClicked(int index);
    // The current item changed, by the user or by setCurrentIndex().
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Item {
        QString text;
        QIcon icon;
    };
    int itemHeight() const;
    int itemWidth() const;
    void activate(int index);

    QList<Item> items_;
    int current_ = -1;
    int focusIndex_ = 0;
    int hover_ = -1;
    int pressed_ = -1;
    int iconSize_ = 32;
};
