#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;
class TFlipHeader;

// A titled panel whose header button (with an arrow) folds its content in and out.
class TFlipPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFlipPanel(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;

    // The panel takes ownership; a previous content widget is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    void setExpanded(bool on);
    bool isExpanded() const { return expanded_; }

    // The header button, for focus chains and tests.
    QAbstractButton* headerButton() const;

signals:
    void expandedChanged(bool expanded);

private:
    QVBoxLayout* layout_ = nullptr;
    TFlipHeader* header_ = nullptr;
    QPointer<QWidget> content_; // guarded: the owner may delete it itself
    bool expanded_ = true;
};
