/*
 * Stands in for the audio hardware: public fields decide whether recording and output succeed, and
 * no sound is captured or played.
 */
#include "AudioDeviceFake.h"

bool AudioDeviceFake::startRecording(const PcmFormat& wanted)
{
    wantedRecordingFormat = wanted;
    if (!microphone.format.valid()) {
        setError(QStringLiteral("No audio input device (microphone)."));
        return false;
    }
    recording_ = true;
    return true;
}

PcmClip AudioDeviceFake::stopRecording()
{
    // Without a running recording the format still comes back, with no data.
    if (!recording_)
        return PcmClip{microphone.format, QByteArray()};
    recording_ = false;
    return microphone;
}

bool AudioDeviceFake::beginOutput(const PcmClip& clip)
{
    if (!hasOutput) {
        setError(QStringLiteral("No audio output device."));
        return false;
    }
    started.push_back(clip);
    return true;
}
