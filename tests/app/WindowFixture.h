#pragma once

#include <QStringList>
#include <memory>

class InstallSettings;
class KeyboardLayouts;
class TForm1;

// The real main window on the database file at dbPath, shown and settled; the
// errors it reports are collected in errors.
// rememberWindow: the window keeps its place across starts, as the learner's program does.
std::unique_ptr<TForm1> openMainWindow(const QString& dbPath, const InstallSettings& install,
                                       KeyboardLayouts& keyboards, QStringList& errors, bool rememberWindow = false);
