#include "StartupFill.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

StartupFill::StartupFill(QWidget& window, QObject* parent) : QObject(parent), window_(window) {}

void StartupFill::add(std::function<void()> step)
{
    steps_.push_back(std::move(step));
}

void StartupFill::start()
{
    if (started_ || done_)
        return;
    started_ = true;
    QWindow* native = window_.windowHandle();
    // The window is painted while its first expose event is handled; a step
    // queued from there runs after that.
    if (native && !native->isExposed())
        native->installEventFilter(this);
    else
        scheduleNext();
}

void StartupFill::cancel()
{
    if (QWindow* native = window_.windowHandle())
        native->removeEventFilter(this);
    next_ = steps_.size();
    done_ = true;
}

bool StartupFill::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == window_.windowHandle()) {
        watched->removeEventFilter(this);
        scheduleNext();
    }
    return QObject::eventFilter(watched, event);
}

void StartupFill::scheduleNext()
{
    QTimer::singleShot(0, this, &StartupFill::runNext);
}

void StartupFill::runNext()
{
    if (done_)
        return;
    if (next_ < steps_.size()) {
        // The step may run the event loop (a message box): the next one is counted first.
        const std::function<void()> step = steps_[next_++];
        step();
    }
    if (done_)
        return;
    if (next_ < steps_.size()) {
        scheduleNext();
        return;
    }
    done_ = true;
    emit finished();
}
