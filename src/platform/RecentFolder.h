#pragma once

#include <QString>

// Where a file dialog opens: the folder the learner last used for that kind of
// file, else the user's documents folder. Kept per user across starts.
namespace RecentFolder {

QString startFor(const QString& kind);
// The folder of a file just chosen becomes the start for its kind.
void remember(const QString& kind, const QString& chosenFile);
// A proposed file name placed in the start folder (a bare name or a mask like "*.xls").
QString proposed(const QString& kind, const QString& fileName);

} // namespace RecentFolder
