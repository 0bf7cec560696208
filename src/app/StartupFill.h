#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

// The start-up work that reads the whole active pair (its lessons, the
// statistics, the lesson chart) runs once the window has been painted, one step
// per turn of the event loop: the window shows at once, the learner's input is
// handled between the steps, and everything stays on the one thread that owns
// the widgets and the database connection.
class StartupFill : public QObject {
    Q_OBJECT
public:
    explicit StartupFill(QWidget& window, QObject* parent = nullptr);

    // Steps run in the order added.
    void add(std::function<void()> step);
    // From the window's first showing: the steps begin after its first paint.
    void start();
    // No more steps run (the window closes).
    void cancel();
    // Every step has run, or the fill was cancelled.
    bool done() const { return done_; }

signals:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runNext();
    void scheduleNext();

    QWidget& window_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool started_ = false;
    bool done_ = false;
};
