#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <stdexcept>

#include "platform/AudioDevice.h"

class QIODevice;

class EWaveError : public std::runtime_error {
public:
    explicit EWaveError(const char* message) : std::runtime_error(message) {}
    QString message() const { return QString::fromLatin1(what()); }
};

enum TWaveLoop { wlNoLoop, wlLoop };
enum TWavePause { wpAsync, wpsSync };

// Holds one complete wave file image in memory and plays it on an audio device.
// Playing never blocks: a "synchronous" play makes the next clip given to the
// device wait until this one has ended.
class TddgWaveFile : public QObject {
    Q_OBJECT
public:
    explicit TddgWaveFile(QObject* owner = nullptr);

    void setDevice(AudioDevice* device) { device_ = device; }

    TWaveLoop WaveLoop = wlNoLoop;
    TWavePause WavePause = wpAsync;

    const QString& WaveName() const { return waveName_; }
    // A non-empty name keeps its file name part and loads the file when it exists; empty frees the data.
    void setWaveName(const QString& name);

    void LoadFromStream(QIODevice& stream);
    void LoadFromFile(const QString& fileName);
    void LoadFromImage(const QByteArray& image) { data_ = image; }
    void SaveToStream(QIODevice& stream) const;
    void SaveToFile(const QString& fileName) const;

    const QByteArray& data() const { return data_; }
    bool empty() const { return data_.isEmpty(); }

    // Throw EWaveError("No wave data") without data and EWaveError("Error playing sound")
    // when the image does not decode or the device refuses it.
    void Play();
    void PlayToEnd();
    // Plays samples that are no wave file (a text spoken on the fly) the same way;
    // holdNext makes the next clip wait for this one. Throws EWaveError as Play().
    void PlayPcm(const PcmClip& clip, bool holdNext);

signals:
    void OnPlay();
    void OnStop();

private:
    void start(bool holdNext);
    // Converts to a format the device takes when needed; returns what it played.
    PcmClip playPcm(PcmClip clip, bool holdNext);

    QByteArray data_;
    QString waveName_;
    QPointer<AudioDevice> device_;
    QMetaObject::Connection loop_;
};
