#pragma once

#include "platform/SingleInstance.h"

#include <QString>

// Runs the program: application set-up, the single-instance check, the main
// window and the message loop. Returns the process exit code.
int runTesmoli(int argc, char** argv);

// What stops the start after the single-instance check: the refusal when another
// program has the database open, what is wrong (the file and the system's reason)
// when the lock cannot be taken, empty when this process runs. The database is not
// open yet, so the texts are the built-in ones.
QString instanceRefusal(SingleInstance::Outcome outcome, const SingleInstance& instance);
