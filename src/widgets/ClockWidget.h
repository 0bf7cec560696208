#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPainter;

// An elapsed-time clock: an LCD-like digital face showing mm:ss (h:mm:ss from one
// hour on), or a round dial whose hand makes one turn a minute. It can count on its
// own (start/stop/reset) or simply show what setSeconds() gives it.
class TClockWidget : public QWidget {
    Q_OBJECT
public:
    explicit TClockWidget(QWidget* parent = nullptr);

    // "mm:ss" below an hour, "h:mm:ss" from 3600 on; negative counts as 0.
    static QString formatSeconds(int seconds);

    void setSeconds(int seconds);
    int seconds() const;
    QString text() const { return formatSeconds(seconds()); }

    void setAnalog(bool on);
    bool isAnalog() const { return analog_; }

    void setDigitColor(QColor color);
    QColor digitColor() const { return digitColor_; }

    // Counting from the current value on; stop() keeps the value shown.
    void start();
    void stop();
    void reset();
    bool isRunning() const { return running_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void secondsChanged(int seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void paintDigital(QPainter& p);
    void paintAnalog(QPainter& p);
    QFont digitFont() const;

    int base_ = 0; // seconds counted before the current run
    int shown_ = 0;
    bool analog_ = false;
    bool running_ = false;
    QColor digitColor_{40, 230, 60};
    QElapsedTimer elapsed_;
    QTimer timer_;
};
