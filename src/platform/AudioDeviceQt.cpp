/*
 * Plays a clip through a QAudioSink that reads from a QBuffer, and records through a QAudioSource
 * whose device is drained on readyRead. sink_ and out_ live from beginOutput to endOutput, source_
 * from startRecording to stopRecording, and a null pointer means idle. toQt and fromQt translate
 * the formats on the way; a failure sets an error text and returns false.
 */
#include "AudioDeviceQt.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>

AudioDeviceQt::AudioDeviceQt(QObject* parent) : AudioDevice(parent) {}

AudioDeviceQt::~AudioDeviceQt()
{
    // A virtual call from the base destructor would no longer reach this class's endOutput, so
    // playback ends here.
    stopPlayback();
    if (source_)
        stopRecording();
}

QAudioFormat AudioDeviceQt::toQt(const PcmFormat& f)
{
    QAudioFormat q;
    if (f.bitsPerSample == 24)
        return q; // no such sample format in Qt: invalid, so it is refused and converted first
    q.setSampleRate(f.sampleRate);
    q.setChannelCount(f.channels);
    // Float is tested first, since 32 bits alone would read as Int32; an integer width other than
    // 8, 24 or 32 becomes Int16.
    if (f.sample == PcmFormat::Sample::Float)
        q.setSampleFormat(QAudioFormat::Float);
    else if (f.bitsPerSample == 8)
        q.setSampleFormat(QAudioFormat::UInt8);
    else if (f.bitsPerSample == 32)
        q.setSampleFormat(QAudioFormat::Int32);
    else
        q.setSampleFormat(QAudioFormat::Int16);
    return q;
}

PcmFormat AudioDeviceQt::fromQt(const QAudioFormat& q)
{
    PcmFormat f;
    f.sampleRate = q.sampleRate();
    f.channels = q.channelCount();
    switch (q.sampleFormat()) {
    case QAudioFormat::UInt8:
        f.bitsPerSample = 8;
        break;
    case QAudioFormat::Int32:
        f.bitsPerSample = 32;
        break;
    // Float and Int32 share their 32 bits; only the sample field tells them apart.
    case QAudioFormat::Float:
        f.bitsPerSample = 32;
        f.sample = PcmFormat::Sample::Float;
        break;
    default:
        f.bitsPerSample = 16;
        break;
    }
    return f;
}

bool AudioDeviceQt::supportsOutput(const PcmFormat& format) const
{
    const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    // toQt gives an invalid format for 24 bits, so such a clip is refused before the device is
    // asked.
    return !dev.isNull() && format.valid() && toQt(format).isValid() && dev.isFormatSupported(toQt(format));
}

PcmFormat AudioDeviceQt::preferredOutputFormat() const
{
    const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    return dev.isNull() ? PcmFormat{} : fromQt(dev.preferredFormat());
}

bool AudioDeviceQt::beginOutput(const PcmClip& clip)
{
    const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
    if (dev.isNull()) {
        setError(QStringLiteral("No audio output device."));
        return false;
    }
    if (!supportsOutput(clip.format)) {
        setError(QStringLiteral("The audio output device does not support the wave format."));
        return false;
    }
    sink_ = new QAudioSink(dev, toQt(clip.format), this);
    out_ = new QBuffer(this);
    // QByteArray is implicitly shared, so the bytes outlive the caller's clip while the sink reads
    // them.
    out_->setData(clip.data);
    out_->open(QIODevice::ReadOnly);
    connect(sink_, &QAudioSink::stateChanged, this, &AudioDeviceQt::onSinkState);
    sink_->start(out_);
    // start() with a device returns nothing; a failed opening shows only in error().
    if (sink_->error() != QAudio::NoError) {
        setError(QStringLiteral("The audio output device cannot be opened."));
        endOutput();
        return false;
    }
    return true;
}

void AudioDeviceQt::onSinkState()
{
    if (!sink_ || sender() != sink_)
        return;
    // Idle: the buffer has been played out; Stopped with an error: the device went away.
    if (sink_->state() == QAudio::IdleState ||
        (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError))
        outputEnded();
}

void AudioDeviceQt::endOutput()
{
    if (sink_) {
        // Disconnected first, because stop() changes the state and would call onSinkState again.
        sink_->disconnect(this);
        sink_->stop();
        // The sink may be inside its own signal here.
        sink_->deleteLater();
        sink_ = nullptr;
    }
    if (out_) {
        out_->deleteLater();
        out_ = nullptr;
    }
}

bool AudioDeviceQt::startRecording(const PcmFormat& wanted)
{
    if (source_)
        stopRecording();
    const QAudioDevice dev = QMediaDevices::defaultAudioInput();
    if (dev.isNull()) {
        setError(QStringLiteral("No audio input device (microphone)."));
        return false;
    }
    QAudioFormat fmt = toQt(wanted);
    // A format the device cannot take gives way to its preferred one, so callers go by
    // recordingFormat(), not by what they wanted.
    if (!wanted.valid() || !fmt.isValid() || !dev.isFormatSupported(fmt))
        fmt = dev.preferredFormat();
    recordFormat_ = fromQt(fmt);
    recorded_.clear();
    source_ = new QAudioSource(dev, fmt, this);
    in_ = source_->start();
    if (!in_ || source_->error() != QAudio::NoError) {
        setError(QStringLiteral("The audio input device cannot be opened."));
        source_->stop();
        delete source_;
        source_ = nullptr;
        return false;
    }
    connect(in_, &QIODevice::readyRead, this, [this] {
        if (in_)
            recorded_.append(in_->readAll());
    });
    return true;
}

PcmClip AudioDeviceQt::stopRecording()
{
    PcmClip clip;
    clip.format = recordFormat_;
    if (!source_)
        return clip;
    // Bytes that came after the last readyRead must be fetched before the source, and in_ with it,
    // is deleted.
    if (in_)
        recorded_.append(in_->readAll());
    source_->stop();
    delete source_;
    source_ = nullptr;
    clip.data = std::move(recorded_);
    recorded_.clear();
    // Keep whole frames only.
    const int frame = clip.format.bytesPerFrame();
    // With a frame of 4 bytes, 1003 bytes are cut to 1000; a frame size of 0 would divide by zero.
    if (frame > 0)
        clip.data.truncate(clip.data.size() - clip.data.size() % frame);
    return clip;
}
