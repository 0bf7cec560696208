#pragma once

#include <QProcess>
#include <QString>

// The keyboard state of an X display as the tests look at it, apart from the layer
// under test (and with Xlib's macros kept out of the test files).
namespace xkbprobe {

// The locked keyboard group of the display's core keyboard, -1 without it.
int lockedGroup(const QString& display);
// Locks a group there, as the learner switching layouts outside the program does.
bool lockGroup(const QString& display, int group);

} // namespace xkbprobe

// A private X server with the given keyboard layouts ("us,ru"), for as long as it lives.
class PrivateXServer {
public:
    explicit PrivateXServer(const QString& layouts);
    ~PrivateXServer();
    // Empty when the server or its layouts could not be set up; why is in problem().
    const QString& display() const { return display_; }
    const QString& problem() const { return problem_; }

private:
    QProcess server_;
    QString display_;
    QString problem_;
};
