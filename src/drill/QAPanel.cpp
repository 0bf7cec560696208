/*
 * A gradient panel filled by one centred, wrapping label in bold type, which reports double-clicks
 * on that label as a signal. The label receives the mouse events itself, so the panel watches it
 * through an event filter.
 */
#include "QAPanel.h"

#include <QEvent>
#include <QVBoxLayout>

TQAPanel::TQAPanel(const QString& panelName, const QString& labelName, QWidget* parent)
    : TGradientPanel(parent), label_(new QLabel(this))
{
    setObjectName(panelName);
    setGradientDirection(GradientDirection::RightToLeft);
    label_->setObjectName(labelName);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    QFont f = label_->font();
    f.setBold(true);
    f.setPixelSize(23);
    label_->setFont(f);
    label_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(label_);
}

void TQAPanel::setTextColor(const QColor& color)
{
    QPalette p = label_->palette();
    // An invalid colour returns the label to the panel's own text colour.
    p.setColor(QPalette::WindowText, color.isValid() ? color : palette().color(QPalette::WindowText));
    label_->setPalette(p);
}

bool TQAPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_ && event->type() == QEvent::MouseButtonDblClick) {
        emit labelDoubleClicked();
        // The double-click ends here and does not reach the label.
        return true;
    }
    return TGradientPanel::eventFilter(watched, event);
}
