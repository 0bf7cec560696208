/*
 * Decides whether a clip starts, replaces the sounding one or waits, leaving the actual output to
 * the subclass's beginOutput() and endOutput().
 */
#include "AudioDevice.h"

bool AudioDevice::play(const PcmClip& clip, bool holdNext)
{
    // With A held and B, C queued, a clip played during B still goes behind C, even if B does not
    // hold.
    if (playing_ && (holding_ || !queue_.empty())) {
        queue_.push_back({clip, holdNext});
        return true;
    }
    if (playing_) {
        playing_ = false;
        endOutput();
    }
    return startNow(clip, holdNext);
}

bool AudioDevice::startNow(const PcmClip& clip, bool holdNext)
{
    error_.clear();
    if (!beginOutput(clip)) {
        playing_ = false;
        holding_ = false;
        return false;
    }
    playing_ = true;
    holding_ = holdNext;
    return true;
}

void AudioDevice::stopPlayback()
{
    queue_.clear();
    if (playing_) {
        playing_ = false;
        holding_ = false;
        endOutput();
        emit clipFinished();
        emit playbackIdle();
    }
}

void AudioDevice::outputEnded()
{
    // Drops an end reported once playing_ is cleared, such as from inside endOutput().
    if (!playing_)
        return;
    playing_ = false;
    holding_ = false;
    endOutput();
    // A queued clip that fails to start is skipped, so one bad clip does not stall the rest.
    while (!queue_.empty()) {
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        if (startNow(next.clip, next.holdNext))
            break;
    }
    emit clipFinished();
    // Read after clipFinished(), whose directly connected slots may have started another clip.
    if (!playing_)
        emit playbackIdle();
}
