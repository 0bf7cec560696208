#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>

// Raw PCM layout as the device moves it; the wave classes translate to and from it.
struct PcmFormat {
    enum class Sample { Int, Float };
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16; // 8 (unsigned), 16, 24, 32 for Int; 32 for Float
    Sample sample = Sample::Int;

    int bytesPerFrame() const { return channels * (bitsPerSample / 8); }
    bool valid() const
    {
        if (channels < 1 || sampleRate < 1)
            return false;
        if (sample == Sample::Float)
            return bitsPerSample == 32;
        return bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
    }
    bool operator==(const PcmFormat&) const = default;
};

struct PcmClip {
    PcmFormat format;
    QByteArray data;
};

// Records PCM and plays PCM buffers. Playback never blocks the caller: a clip that
// must end before the next one starts is played with holdNext, and whatever is
// played while it sounds waits in a queue until it has ended. Any other play
// replaces the sound that is playing.
class AudioDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioDevice() override = default;

    // False (with errorString()) when there is no output device or it refuses the format.
    bool play(const PcmClip& clip, bool holdNext = false);
    // Ends the sound and drops the queue.
    void stopPlayback();
    bool isPlaying() const { return playing_; }
    int queuedClips() const { return int(queue_.size()); }

    // Starts capturing. The device may deliver a format other than the wanted one;
    // recordingFormat() tells which. False (with errorString()) without a microphone.
    virtual bool startRecording(const PcmFormat& wanted) = 0;
    // Ends the capture and hands out everything recorded since the start.
    virtual PcmClip stopRecording() = 0;
    virtual bool isRecording() const = 0;
    virtual PcmFormat recordingFormat() const = 0;

    // Whether play() takes this format as it is; callers convert to preferredOutputFormat() otherwise.
    virtual bool supportsOutput(const PcmFormat& format) const = 0;
    virtual PcmFormat preferredOutputFormat() const = 0;

    QString errorString() const { return error_; }

signals:
    // A clip has ended (or was stopped) and the next queued one, if any, has started.
    void clipFinished();
    void playbackIdle();

protected:
    virtual bool beginOutput(const PcmClip& clip) = 0;
    virtual void endOutput() = 0;
    // Called by the implementation when the clip has been played out.
    void outputEnded();
    void setError(const QString& text) { error_ = text; }

private:
    struct Pending {
        PcmClip clip;
        bool holdNext;
    };
    bool startNow(const PcmClip& clip, bool holdNext);

    std::deque<Pending> queue_;
    bool playing_ = false;
    bool holding_ = false;
    QString error_;
};
