#pragma once

#include <QString>
#include <exception>
#include <functional>

// The one way a command tells the learner what went wrong. A storage or wave error
// (or any other runtime error) thrown by the command's work ends that command, and
// its message goes to report: the message box of the window the command came from.
// The data stay as they were, since every write spanning statements runs in an
// SLTransaction. Returns whether the work ran to its end.
bool runCommand(const std::function<void()>& work, const std::function<void(const QString&)>& report);

// The message an error carries, as the learner is shown it.
QString commandErrorMessage(const std::exception& error);
