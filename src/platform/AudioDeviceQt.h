#pragma once

#include "AudioDevice.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QPointer>

class QAudioSink;
class QAudioSource;
class QIODevice;

// The system's default output and input through Qt Multimedia. Capture runs in
// pull mode (start() handing out a QIODevice, read on readyRead): handing the
// source a device of our own delivered no bytes with Qt 6.4.
class AudioDeviceQt : public AudioDevice {
    Q_OBJECT
public:
    explicit AudioDeviceQt(QObject* parent = nullptr);
    ~AudioDeviceQt() override;

    bool startRecording(const PcmFormat& wanted) override;
    PcmClip stopRecording() override;
    bool isRecording() const override { return source_ != nullptr; }
    PcmFormat recordingFormat() const override { return recordFormat_; }
    bool supportsOutput(const PcmFormat& format) const override;
    PcmFormat preferredOutputFormat() const override;

    static QAudioFormat toQt(const PcmFormat& f);
    static PcmFormat fromQt(const QAudioFormat& f);

protected:
    bool beginOutput(const PcmClip& clip) override;
    void endOutput() override;

private:
    void onSinkState();

    QAudioSink* sink_ = nullptr;
    QBuffer* out_ = nullptr;
    QAudioSource* source_ = nullptr;
    QPointer<QIODevice> in_;
    QByteArray recorded_;
    PcmFormat recordFormat_;
};
