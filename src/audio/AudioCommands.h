#pragma once

#include "AudioStore.h"
#include "Wavez.h"
#include "core/ActivePair.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class AudioDevice;
class RunState;
class SpeechEngine;
class Settings;
class TSLDatabase;

// Recording and playback of the current record's clips. The five controls of a kind
// are numbered in slot order: 0 L1, 1 L2, 2 R1, 3 R2, 4 R3 (the timer tag is index + 1).
// Holds the state the audio panel and the menu mirrors show; windows only display it.
class AudioCommands : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 5;
    static constexpr int MaxRecordingMs = 60000;

    AudioCommands(TSLDatabase& db, Settings& settings, RunState& run, const ActivePair& pair,
                  const QString& installRoot, AudioDevice& device, QObject* parent = nullptr);

    // Captions of the message labels (x_NOID, x_Permitt, x_AUI ...) in the program language.
    void setMessageText(std::function<QString(const QString& labelName)> f) { text_ = std::move(f); }
    // A Yes/No confirmation; true for Yes.
    void setAsk(std::function<bool(const QString& question)> f) { ask_ = std::move(f); }
    // A warning with an OK button.
    void setWarn(std::function<void(const QString& message)> f) { warn_ = std::move(f); }

    // Speaking a record's text when its main clip is missing (off unless switched on).
    void setSpeechEngine(SpeechEngine* engine) { speech_ = engine; }
    void setSpeakMissing(bool on) { speakMissing_ = on; }
    bool speakMissing() const { return speakMissing_; }

    AudioStore& store() { return store_; }
    TddgWaveFile& player() { return player_; }
    QTimer& recordTimer() { return VrTimerRecord; }

    // Start-up: the audio source and drive from `lang` (the caller holds the loading flag).
    void loadFromSettings();

    bool allowPlay(int slot) const;
    bool allowRecord(int slot) const { return allowRecord_[size_t(slot)]; }
    QString allowRecordCaption(int slot) const { return allowRecord(slot) ? QStringLiteral("<") : QStringLiteral(">"); }
    bool recordEnabled(int slot) const { return recordEnabled_[size_t(slot)]; }
    bool saveEnabled(int slot) const { return saveEnabled_[size_t(slot)]; }
    bool recordSwitchesEnabled() const { return switchesEnabled_; }
    int recordingTag() const { return VrTimerRecordTag; }
    bool recording() const { return recordingTag() != 0; }
    bool playEnabled() const;
    static QString permissionLabel(int slot);

public slots:
    // The shared play operation of a control; mode 1 automatic, 0 button.
    void playDirect(int slot, int mode);
    void AUDIO_PLAY_L1Click() { playDirect(0, 1); }
    void AUDIO_PLAY_L2Click() { playDirect(1, 0); }
    void AUDIO_PLAY_R1Click() { playDirect(2, 1); }
    void AUDIO_PLAY_R2Click() { playDirect(3, 1); }
    void AUDIO_PLAY_R3Click() { playDirect(4, 0); }
    void AUDIO_PLAY_L1Sheet() { playDirect(0, 0); }
    void AUDIO_PLAY_L2Sheet() { playDirect(1, 0); }
    void AUDIO_PLAY_R1Sheet() { playDirect(2, 0); }
    void AUDIO_PLAY_R2Sheet() { playDirect(3, 0); }

    // The drill: question clips when a question is shown, answer clips when it is revealed.
    void playQuestionClips(int recordId, Direction direction);
    void playAnswerClips(int recordId, Direction direction);

    void setAllowPlay(int slot, bool on);
    void toggleAllowPlay(int slot) { setAllowPlay(slot, !allowPlay(slot)); }
    void toggleAllowRecord(int slot);
    void record(int slot);
    void save(int slot);
    // The overview grid's keys Q W E R T; true when the key was one of them.
    bool gridKey(int key);
    void AUDIO_DISALLOW();
    // A read-only pair: recording off and the switches disabled.
    void setReadOnlyPair(bool readOnly);
    void VrTimerRecordTimer();

    void setAudioSource(AudioSource source);
    void setDrive(const QString& letter);

    // A deleted record's or pair's clips go into the folder "deleted" beside them;
    // a clip that cannot be moved stays where it was and is reported.
    void setAsideClipsOfRecord(int recordId);
    void setAsideClipsOfPair(const QString& table);

signals:
    void stateChanged();
    // A failure the window shows in its error box.
    void errorOccurred(const QString& message);

private:
    void playClip(int slot, int mode, int id, Direction direction);
    // The text of a missing main clip (L1 or R1), spoken and played; false when not spoken.
    bool speakInstead(AudioSlot clip, int id, bool holdNext);
    void syncPair();
    void reportNotSetAside(const QStringList& failures);
    QString text(const QString& label) const { return text_ ? text_(label) : label; }

    TSLDatabase& db_;
    Settings& settings_;
    RunState& run_;
    const ActivePair& pair_;
    AudioDevice& device_;
    AudioStore store_;
    TddgWaveFile player_;
    QTimer VrTimerRecord;
    int VrTimerRecordTag = 0; // slot being recorded, 1..5; 0 none

    std::array<bool, SlotCount> allowRecord_{};
    std::array<bool, SlotCount> recordEnabled_{};
    std::array<bool, SlotCount> saveEnabled_{};
    // L1e ... R3e: the record buttons' states while a recording runs.
    std::array<bool, SlotCount> savedRecordEnabled_{};
    bool switchesEnabled_ = true;
    SpeechEngine* speech_ = nullptr;
    bool speakMissing_ = false;

    std::function<QString(const QString&)> text_;
    std::function<bool(const QString&)> ask_;
    std::function<void(const QString&)> warn_;
};
