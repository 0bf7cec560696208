/*
 * Keeps the user's choice about missing clips in user-scope QSettings, opened anew by each call; a
 * choice not yet made reads as false.
 */
#include "UserChoices.h"

#include <QSettings>

namespace {

QSettings choices()
{
    return QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Choices"));
}

const QString kSpeakMissingClips = QStringLiteral("Audio/SpeakMissingClips");

} // namespace

namespace UserChoices {

bool speakMissingClips()
{
    return choices().value(kSpeakMissingClips, false).toBool();
}

void setSpeakMissingClips(bool on)
{
    choices().setValue(kSpeakMissingClips, on);
}

} // namespace UserChoices
