#pragma once

#include "platform/AudioDevice.h"
#include "waveio.h"

// Converts PCM between sample formats, channel counts and rates: what a microphone
// delivers (stereo, float, 48 kHz...) becomes the format of the recording template,
// and a clip the output device refuses becomes one it takes.
QByteArray convertPcm(const PcmClip& in, const PcmFormat& to);

// The raw layout of a PCM wave format; invalid (channels 0) for other formats.
PcmFormat pcmFormatOf(const TWaveFormatEx& wf);
TWaveFormatEx waveFormatOf(const PcmFormat& f);
