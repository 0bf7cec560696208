#pragma once

#include "SpeechEngine.h"

// The espeak-ng library, synthesizing into memory (no sound device of its own).
// The library keeps one state for the process: every instance shares it.
class EspeakSpeech : public SpeechEngine {
public:
    EspeakSpeech();

    bool available() const override;
    const QList<SpeechVoice>& voices() const override;
    PcmClip speak(const QString& text, const QString& voiceIdentifier) override;
    QString errorString() const override { return error_; }

private:
    QString error_;
};
