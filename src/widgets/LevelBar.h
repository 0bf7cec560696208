#pragma once

#include <QColor>
#include <QWidget>

// A vertical level bar made of segments, lit from the bottom up to value/maximum,
// with the value written below it.
class TLevelBar : public QWidget {
    Q_OBJECT
public:
    explicit TLevelBar(QWidget* parent = nullptr);

    // A maximum below 0 is taken as 0; the value is clamped into [0, maximum].
    void setMaximum(int maximum);
    int maximum() const { return maximum_; }
    void setValue(int value);
    int value() const { return value_; }

    void setBarColor(QColor color);
    QColor barColor() const { return barColor_; }

    void setSegmentCount(int count);
    int segmentCount() const { return segments_; }

    // Number of segments lit for the current value (0 when the maximum is 0).
    int litSegments() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textHeight() const;

    int maximum_ = 100;
    int value_ = 0;
    int segments_ = 20;
    QColor barColor_{0, 200, 0};
};
