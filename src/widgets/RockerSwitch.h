#pragma once

#include <QAbstractButton>
#include <QString>

// A two-position rocker: the upper half carries the "on" text, the lower half the
// "off" text, and the half that is pressed in shows the state. A click or the Space
// key flips it, like any checkable button.
class TRockerSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit TRockerSwitch(QWidget* parent = nullptr);

    void setTexts(const QString& off, const QString& on);
    QString offText() const { return offText_; }
    QString onText() const { return onText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user moved the rocker up (on) or down (off); setChecked() from code does not emit these.
    void upperClicked();
    void lowerClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString offText_;
    QString onText_;
};
