#pragma once

#include "app/SubsystemWiring.h"

#include <QStringList>
#include <memory>

class InstallSettings;
class KeyboardLayouts;
class TForm1;
struct TForm1Options;

// The real main window on the database file at dbPath, shown and filled in; the
// errors it reports are collected in errors; questions, notices and file choices
// go to dialogs where it answers them.
// rememberWindow: the window keeps its place across starts, as the learner's program does.
std::unique_ptr<TForm1> openMainWindow(const QString& dbPath, const InstallSettings& install,
                                       KeyboardLayouts& keyboards, QStringList& errors, bool rememberWindow = false,
                                       const WindowDialogs& dialogs = {});
// The same with the test's own options (a clock, its answers to questions, an audio
// device); the errors the window reports go to errors.
std::unique_ptr<TForm1> openMainWindow(TForm1Options options, QStringList& errors);
