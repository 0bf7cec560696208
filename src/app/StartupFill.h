#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The start-up work that reads the whole active pair (its lessons, the
// statistics, the lesson chart) runs once the window has been painted, a piece
// of a pair at a time: each turn of the event loop runs pieces for a few tens of
// milliseconds at most, so the window shows at once and the learner's input is
// answered between the turns, and everything stays on the one thread that owns
// the widgets and the database connection.
class StartupFill : public QObject {
    Q_OBJECT
public:
    // report: how a step's failure reaches the learner.
    StartupFill(QWidget& window, std::function<void(const QString&)> report, QObject* parent = nullptr);

    // Steps run in the order added. A step does one piece of its work per call
    // and returns true while more remains; one that fails is reported and ends.
    void add(std::function<bool()> step);
    // From the window's first showing: the steps begin after its first paint.
    void start();
    // No more steps run (the window closes).
    void cancel();
    // Every step has run, or the fill was cancelled.
    bool done() const { return done_; }

    // The time a turn may take before it leaves the rest to the next turn.
    static constexpr int kTurnMs = 30;

signals:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runTurn();
    void scheduleTurn();

    QWidget& window_;
    std::function<void(const QString&)> report_;
    std::vector<std::function<bool()>> steps_;
    size_t next_ = 0;
    bool started_ = false;
    bool done_ = false;
};
