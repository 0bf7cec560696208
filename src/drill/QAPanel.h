#pragma once

#include "widgets/GradientPanel.h"

#include <QLabel>

// A borderless panel with an optional right-to-left gradient and one label filling
// it, centred and word-wrapped. Double-clicking the label asks for its font.
class TQAPanel : public TGradientPanel {
    Q_OBJECT
public:
    TQAPanel(const QString& panelName, const QString& labelName, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    void setText(const QString& text) { label_->setText(text); }
    QString text() const { return label_->text(); }
    // The label's text colour; an invalid colour restores the style's own.
    void setTextColor(const QColor& color);

signals:
    void labelDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
};
