#pragma once

#include "core/ActivePair.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SpeechEngine;
class TSLDatabase;
struct PcmFormat;

// What a run of speakMissing() did, for the summary shown afterwards.
struct SpokenClipsSummary {
    int spoken = 0;  // clips made
    int kept = 0;    // texts that had a clip already (recorded, scrambled or spoken before)
    int empty = 0;   // sides without a text
    int noVoice = 0; // texts of a language no voice speaks
    QStringList languagesWithoutVoice;
    bool cancelled = false;
    QString error; // the failure that ended the run early; clips made until then stay
};

// Spoken clips for records that have none: the main clip of each side (slot L1
// for the first language, R1 for the second) is spoken by a voice of the side's
// language and stored where and as a recording is stored, so everything that plays
// clips plays it. An existing clip, plain or scrambled, is never replaced.
class SpokenClips {
public:
    // done of total records; false cancels the run after the record in hand.
    using Progress = std::function<bool(int done, int total)>;

    SpokenClips(TSLDatabase& db, SpeechEngine& engine, const QString& installRoot);

    // The records of one lesson, or of the whole pair without a lesson.
    SpokenClipsSummary speakMissing(const ActivePair& pair, std::optional<int> lesson, const Progress& progress = {});

private:
    TSLDatabase& db_;
    SpeechEngine& engine_;
    QString root_;
};

// The summary of a run in the program language, from the message texts x_Speak...
QString spokenClipsReport(const SpokenClipsSummary& summary, const std::function<QString(const QString&)>& text);

// The voice for a side of the pair (first language or second); empty when none speaks it.
QString voiceForPairSide(const SpeechEngine& engine, const ActivePair& pair, bool firstLanguage);
// The side's language as the learner knows it, for naming it in a message.
QString languageOfPairSide(const ActivePair& pair, bool firstLanguage);
// The format clips are stored in: that of the recording template, else PCM 16-bit mono 22050 Hz.
PcmFormat storedClipFormat(const QString& masterPath);
