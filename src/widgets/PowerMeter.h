#pragma once

#include <QColor>
#include <QWidget>

// A horizontal meter of segments lit from the left: the low range green, the upper
// range yellow and the top range red, with the value written beside it.
class TPowerMeter : public QWidget {
    Q_OBJECT
public:
    explicit TPowerMeter(QWidget* parent = nullptr);

    // The range may be empty (minimum == maximum): then nothing is lit.
    // The value is clamped into [minimum, maximum].
    void setMinimum(int minimum);
    int minimum() const { return minimum_; }
    void setMaximum(int maximum);
    int maximum() const { return maximum_; }
    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const { return value_; }

    // Fractions of the range where yellow and red begin (defaults 0.6 and 0.85).
    void setThresholds(double yellowFrom, double redFrom);
    void setColors(QColor low, QColor mid, QColor high);

    void setSegmentCount(int count);
    int segmentCount() const { return segments_; }
    int litSegments() const;

    void setValueTextVisible(bool on);
    bool isValueTextVisible() const { return textVisible_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth() const;
    QColor colorAt(double fraction) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    int segments_ = 20;
    double yellowFrom_ = 0.6;
    double redFrom_ = 0.85;
    QColor low_{0, 190, 0};
    QColor mid_{230, 200, 0};
    QColor high_{220, 30, 30};
    bool textVisible_ = true;
};
