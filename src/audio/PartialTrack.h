#pragma once

#include <QString>
#include <QStringList>

class QFileInfo;

// A track grows in a hidden file beside its target, "." + the target's name + "."
// + six letters or digits, and replaces the target once complete. A build that
// was killed leaves that file behind.
namespace PartialTrack {

// The name pattern for the partial of `target` (QTemporaryFile fills in the Xs).
QString fileTemplate(const QFileInfo& target);

// Removes the partials killed builds left in `folder`: files of that name that
// hold nothing or begin as a wave file, last written before this process started,
// so that no build running now loses its file. Returns the names removed.
QStringList removeStale(const QString& folder);

} // namespace PartialTrack
