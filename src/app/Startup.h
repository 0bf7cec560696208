#pragma once

// Runs the program: application set-up, the single-instance check, the main
// window and the message loop. Returns the process exit code.
int runTesmoli(int argc, char** argv);
