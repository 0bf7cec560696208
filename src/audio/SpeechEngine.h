#pragma once

#include "platform/AudioDevice.h"

#include <QList>
#include <QString>

// A voice of the speech synthesizer and the languages it speaks.
struct SpeechVoice {
    struct Language {
        QString tag;      // lower case, e.g. "en-gb", "cs", "cmn"
        int priority = 5; // the lower, the better this voice fits the language
    };
    QString identifier; // what the synthesizer selects the voice by
    QString name;
    QList<Language> languages;
};

// Speaks a text into PCM samples, without any output device.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // False when the synthesizer could not be started (errorString() says why).
    virtual bool available() const = 0;
    virtual const QList<SpeechVoice>& voices() const = 0;
    // The text spoken by the voice; no samples (and errorString()) when it fails.
    virtual PcmClip speak(const QString& text, const QString& voiceIdentifier) = 0;
    virtual QString errorString() const = 0;
};
