#include "StartupFill.h"

#include "core/CommandGuard.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

StartupFill::StartupFill(QWidget& window, std::function<void(const QString&)> report, QObject* parent)
    : QObject(parent), window_(window), report_(std::move(report))
{
}

void StartupFill::add(std::function<bool()> step)
{
    steps_.push_back(std::move(step));
}

void StartupFill::start()
{
    if (started_ || done_)
        return;
    started_ = true;
    QWindow* native = window_.windowHandle();
    // The window is painted while its first expose event is handled; a turn
    // queued from there runs after that.
    if (native && !native->isExposed())
        native->installEventFilter(this);
    else
        scheduleTurn();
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
        scheduleTurn();
    }
    return QObject::eventFilter(watched, event);
}

void StartupFill::scheduleTurn()
{
    QTimer::singleShot(0, this, &StartupFill::runTurn);
}

void StartupFill::runTurn()
{
    // The next turn is queued only once this one has returned, so a piece that
    // runs the event loop (a message box) never has another piece run inside it.
    // A step that ends leaves the next one to a turn of its own: what it queued
    // (a message to the learner) comes first.
    if (!done_ && next_ < steps_.size()) {
        QElapsedTimer turn;
        turn.start();
        const std::function<bool()> step = steps_[next_];
        bool more = true;
        while (more && !done_ && turn.elapsed() < kTurnMs) {
            more = false;
            runCommand([&] { more = step(); }, report_);
        }
        if (!more && !done_)
            ++next_;
    }
    if (done_)
        return;
    if (next_ < steps_.size()) {
        scheduleTurn();
        return;
    }
    done_ = true;
    emit finished();
}
