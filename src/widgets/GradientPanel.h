#pragma once

#include <QColor>
#include <QWidget>

// A borderless panel that fills its background with one colour or a two-colour
// gradient. Children are laid out by whatever layout the owner installs.
class TGradientPanel : public QWidget {
    Q_OBJECT
public:
    // Where the gradient's start colour sits; the end colour is on the opposite edge.
    enum class GradientDirection { TopToBottom, BottomToTop, LeftToRight, RightToLeft };

    explicit TGradientPanel(QWidget* parent = nullptr);

    void setBackground(QColor color);
    QColor background() const { return background_; }

    void setGradient(bool on, QColor start, QColor end);
    bool gradientOn() const { return gradientOn_; }
    QColor gradientStart() const { return gradientStart_; }
    QColor gradientEnd() const { return gradientEnd_; }

    void setGradientDirection(GradientDirection direction);
    GradientDirection gradientDirection() const { return direction_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QColor gradientStart_;
    QColor gradientEnd_;
    bool gradientOn_ = false;
    GradientDirection direction_ = GradientDirection::TopToBottom;
};
