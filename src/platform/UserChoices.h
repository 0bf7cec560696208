#pragma once

#include <QString>

// Choices of the user's own, kept per user across starts rather than in the
// database, which both learners share.
namespace UserChoices {

// Whether a record without a main clip is spoken when its clip should play.
bool speakMissingClips();
void setSpeakMissingClips(bool on);

} // namespace UserChoices
