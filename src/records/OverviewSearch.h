#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class OverviewModel;

// The overview's search line without its widget. What is typed reaches the
// grid a moment after the last keystroke, so a burst of typing narrows the rows
// once and the keys never wait for the grid; an emptied line shows every row at once.
class OverviewSearch : public QObject {
    Q_OBJECT
public:
    // The pause that ends a burst of typing.
    static constexpr int kSettleMs = 30;

    explicit OverviewSearch(OverviewModel& model, QObject* parent = nullptr);

    // Typed text that has not reached the grid yet.
    bool pending() const { return settle_.isActive(); }

public slots:
    // Readies the grid for a search before the first key, as the line takes the focus.
    void prepare();
    void setTyped(const QString& text);
    // The end of the pause: the grid shows the rows holding what was typed.
    void apply();

signals:
    void applied();

private:
    OverviewModel& model_;
    QTimer settle_;
    QString typed_;
};
