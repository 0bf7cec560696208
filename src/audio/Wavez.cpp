/*
 * Keeps a wave file image in memory and turns it into PCM only when it is played. Play and
 * PlayToEnd go through start, which decodes the image, passes the clip to playPcm and, when
 * looping, connects to the device's idle signal. PlayPcm joins at playPcm with samples that need
 * no decoding. Loading and saving move raw bytes without looking at them, so a broken image is
 * noticed only at playback.
 */
#include "Wavez.h"

#include "PcmConvert.h"
#include "platform/AudioDevice.h"
#include "waveio.h"

#include <QFile>
#include <QFileInfo>

TddgWaveFile::TddgWaveFile(QObject* owner) : QObject(owner) {}

void TddgWaveFile::setWaveName(const QString& name)
{
    if (name.isEmpty()) {
        waveName_.clear();
        data_.clear();
        return;
    }
    waveName_ = QFileInfo(name).fileName();
    if (QFileInfo::exists(name))
        LoadFromFile(name);
}

void TddgWaveFile::LoadFromStream(QIODevice& stream)
{
    data_.clear();
    // Takes what lies between the current position and the end, so bytes already consumed from the
    // stream are not part of the image.
    data_ = stream.read(stream.size() - stream.pos());
}

void TddgWaveFile::LoadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EWaveStreamError("Can't open file stream.");
    LoadFromStream(f);
}

void TddgWaveFile::SaveToStream(QIODevice& stream) const
{
    if (!data_.isEmpty() && stream.write(data_) != data_.size())
        throw EWaveStreamError("Error writing to file.");
}

void TddgWaveFile::SaveToFile(const QString& fileName) const
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EWaveStreamError("Can't open file stream.");
    SaveToStream(f);
}

void TddgWaveFile::Play()
{
    start(WavePause == wpsSync);
}

void TddgWaveFile::PlayToEnd()
{
    start(true);
}

void TddgWaveFile::PlayPcm(const PcmClip& clip, bool holdNext)
{
    emit OnPlay();
    if (!device_)
        throw EWaveError("Error playing sound");
    playPcm(clip, holdNext);
}

PcmClip TddgWaveFile::playPcm(PcmClip clip, bool holdNext)
{
    if (!clip.format.valid())
        throw EWaveError("Error playing sound");
    if (!device_->supportsOutput(clip.format)) {
        const PcmFormat to = device_->preferredOutputFormat();
        clip.data = convertPcm(clip, to);
        clip.format = to;
    }
    // The old loop is cut before the new clip starts, otherwise the next idle signal would bring
    // the earlier sound back. A clip with an invalid format throws above and leaves a running loop
    // alone.
    QObject::disconnect(loop_);
    if (!device_->play(clip, holdNext))
        throw EWaveError("Error playing sound");
    return clip;
}

void TddgWaveFile::start(bool holdNext)
{
    if (data_.isEmpty())
        throw EWaveError("No wave data");
    emit OnPlay();
    if (!device_)
        throw EWaveError("Error playing sound");
    PcmClip clip;
    try {
        TMemoryWaveStream stream(data_);
        TWaveFormatEx pcm;
        clip.data = readAllPcm(stream, &pcm);
        clip.format = pcmFormatOf(pcm);
    } catch (const EWaveStreamError&) {
        throw EWaveError("Error playing sound");
    }
    // The returned clip is already in a format the device takes, so the repeats below need no
    // second conversion.
    const PcmClip played = playPcm(clip, holdNext);
    if (WaveLoop == wlLoop) {
        // Again each time the device falls silent, until another sound replaces this one.
        loop_ = connect(device_, &AudioDevice::playbackIdle, this, [this, played] {
            if (device_)
                device_->play(played, false);
        });
    }
}
