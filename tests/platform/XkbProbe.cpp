/*
 * Reads and locks the keyboard group of an X display, and runs a private Xvfb server to do it on.
 * Both probe functions open a connection of their own and close it again, so no state is kept
 * between calls.
 */
#include "XkbProbe.h"

#include <QStandardPaths>

#include <X11/XKBlib.h>

namespace {

// Gives null when the display cannot be opened; otherwise the caller has to close it.
Display* open(const QString& display)
{
    // The versions go in as the ones compiled against and come back as the server's.
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    return XkbOpenDisplay(display.toLocal8Bit().data(), nullptr, nullptr, &major, &minor, &reason);
}

} // namespace

int xkbprobe::lockedGroup(const QString& display)
{
    Display* d = open(display);
    if (!d)
        return -1;
    XkbStateRec state{};
    const int group = XkbGetState(d, XkbUseCoreKbd, &state) == Success ? state.locked_group : -1;
    XCloseDisplay(d);
    return group;
}

bool xkbprobe::lockGroup(const QString& display, int group)
{
    Display* d = open(display);
    if (!d)
        return false;
    const bool locked = XkbLockGroup(d, XkbUseCoreKbd, unsigned(group));
    // XkbLockGroup only queues the request. Waiting for the server here lets the caller read the
    // new group at once.
    XSync(d, False);
    XCloseDisplay(d);
    return locked;
}

// display_ is set only as the last step, so a failure on the way leaves it empty and the reason in
// problem_.
PrivateXServer::PrivateXServer(const QString& layouts)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
    if (xvfb.isEmpty() || setxkbmap.isEmpty()) {
        problem_ = QStringLiteral("Xvfb or setxkbmap is not installed");
        return;
    }
    // The server picks a free display and writes its number to standard output.
    // Without -noreset the server would go back to its default keymap, and drop the
    // layouts set up here, whenever its last client leaves.
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    // The number may arrive in pieces, so reading goes on to the line end. Ten seconds of silence
    // or the server's exit ends the loop without one.
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    if (!number.contains('\n')) {
        problem_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    QProcess set;
    set.start(setxkbmap, {QStringLiteral("-display"), display, QStringLiteral("-layout"), layouts});
    if (!set.waitForFinished(10000) || set.exitCode() != 0) {
        problem_ = QStringLiteral("setxkbmap failed: ") + QString::fromLocal8Bit(set.readAllStandardError());
        return;
    }
    display_ = display;
}

PrivateXServer::~PrivateXServer()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    // The server gets five seconds to end by itself before it is killed; the last wait then
    // collects the killed process.
    if (!server_.waitForFinished(5000))
        server_.kill();
    server_.waitForFinished(5000);
}
