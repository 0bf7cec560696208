#pragma once

#include "AudioDevice.h"

#include <vector>

// A device for tests: remembers what was played, ends a clip when told to and
// hands out a prepared recording in the format the test chose.
class AudioDeviceFake : public AudioDevice {
    Q_OBJECT
public:
    using AudioDevice::AudioDevice;

    // What the next recording delivers; an invalid format means "no microphone".
    PcmClip microphone{PcmFormat{}, QByteArray()};
    bool hasOutput = true;
    std::vector<PcmClip> started; // every clip that began to sound, in order

    void finishClip() { outputEnded(); }

    bool startRecording(const PcmFormat& wanted) override;
    PcmClip stopRecording() override;
    bool isRecording() const override { return recording_; }
    PcmFormat recordingFormat() const override { return microphone.format; }
    bool supportsOutput(const PcmFormat& format) const override { return hasOutput && format.valid(); }
    PcmFormat preferredOutputFormat() const override { return PcmFormat{}; }
    PcmFormat wantedRecordingFormat;

protected:
    bool beginOutput(const PcmClip& clip) override;
    void endOutput() override {}

private:
    bool recording_ = false;
};
