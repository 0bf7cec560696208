/*
 * Plays, speaks, records and stores the sound clips of the current record, addressed by five
 * controls numbered 0 to 4. Playing maps a control and a direction to a clip, looks for its file
 * and falls back to speech when there is none. Recording is a two-step cycle: record() starts the
 * device and a time limit, and save(), called by the user or by that timer, stops it and writes
 * the file. Button states live in per-control flag arrays, and changes are announced through
 * stateChanged. The clip store builds the file paths and must know the active pair first, which
 * syncPair() sees to.
 */
#include "AudioCommands.h"

#include "ClipSetAside.h"
#include "PcmConvert.h"
#include "Scramble.h"
#include "SpeechEngine.h"
#include "SpokenClips.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AudioDevice.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDataSet.h"
#include "waveio.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Recording ignores the direction: control 0 stores L1 in both directions, although in direction
// P-L it plays R1. L3 can be played but has no recording control.
constexpr AudioSlot kRecordSlot[AudioCommands::SlotCount] = {AudioSlot::L1, AudioSlot::L2, AudioSlot::R1, AudioSlot::R2,
                                                             AudioSlot::R3};

// What a play control sounds by direction, and which controls' clips may follow it.
struct FollowUp {
    int allowedBy; // control whose allow-play box permits the follow-up
    AudioSlot lp, pl;
    bool plainOnlyLp; // considered only for a plain clip in direction L-P
};
struct PlayRoute {
    AudioSlot lp, pl;
    std::vector<FollowUp> followUps;
};
// Indexes the table without a check, so callers must test validSlot() first. In direction L-P,
// control 2 plays R1 and may be followed by R2 or R3; in P-L it plays L1 and may be followed by
// L2.
const PlayRoute& route(int control)
{
    static const PlayRoute routes[AudioCommands::SlotCount] = {
        {AudioSlot::L1, AudioSlot::R1, {{1, AudioSlot::L2, AudioSlot::R2, false}}},
        {AudioSlot::L2, AudioSlot::R2, {}},
        {AudioSlot::R1,
         AudioSlot::L1,
         {{3, AudioSlot::R2, AudioSlot::L2, false}, {4, AudioSlot::R3, AudioSlot::R3, true}}},
        {AudioSlot::R2, AudioSlot::L2, {{4, AudioSlot::R3, AudioSlot::L3, false}}},
        {AudioSlot::R3, AudioSlot::L3, {}},
    };
    return routes[control];
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < AudioCommands::SlotCount;
}

} // namespace

AudioCommands::AudioCommands(TSLDatabase& db, Settings& settings, RunState& run, const ActivePair& pair,
                             const QString& installRoot, AudioDevice& device, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), run_(run), pair_(pair), device_(device), store_(installRoot),
      player_(this)
{
    player_.setDevice(&device_);
    // Single-shot, so one recording triggers at most one automatic save.
    VrTimerRecord.setSingleShot(true);
    VrTimerRecord.setInterval(MaxRecordingMs);
    connect(&VrTimerRecord, &QTimer::timeout, this, &AudioCommands::VrTimerRecordTimer);
    connect(&run_, &RunState::currentRecordIdChanged, this, &AudioCommands::stateChanged);
    syncPair();
}

// Repeated before playing, saving and setting aside a record's clips, so that the store builds its
// paths from the pair's table and prefixes as they are at that moment.
void AudioCommands::syncPair()
{
    store_.setPair(pair_.table, pair_.audioPrefix1, pair_.audioPrefix2);
}

void AudioCommands::loadFromSettings()
{
    store_.setSource(settings_.cdd() == 1 ? AudioSource::CdDvd : AudioSource::Disk);
    store_.setDrive(settings_.cdq());
    syncPair();
    emit stateChanged();
}

// Controls 0 and 1 belong to the question and 2 to 4 to the answer. A number outside that range is
// answered with false.
bool AudioCommands::allowPlay(int slot) const
{
    switch (slot) {
    case 0:
        return settings_.voice1_1() != 0;
    case 1:
        return settings_.voice1_2() != 0;
    case 2:
        return settings_.voice2_1() != 0;
    case 3:
        return settings_.voice2_2() != 0;
    case 4:
        return settings_.voice2_3() != 0;
    }
    return false;
}

bool AudioCommands::playEnabled() const
{
    return run_.currentRecordId() != 0;
}

QString AudioCommands::permissionLabel(int slot)
{
    static const char* labels[SlotCount] = {"x_Permitt", "x_PERMS", "x_P2", "x_P3", "x_P4"};
    return validSlot(slot) ? QLatin1String(labels[slot]) : QString();
}

// ---- playback ----

void AudioCommands::playDirect(int slot, int mode)
{
    const Direction d = settings_.directionq() == 1 ? Direction::PL : Direction::LP;
    playClip(slot, mode, run_.currentRecordId(), d);
}

// Mode 1 lets a clip hold back the next one, and the last clip of a sequence gets 0. playClip()
// also lowers 1 to 0 for a scrambled clip without a follow-up, so nothing waits for a clip that
// will not come.
void AudioCommands::playQuestionClips(int recordId, Direction direction)
{
    playClip(0, 1, recordId, direction);
    playClip(1, 0, recordId, direction);
}

void AudioCommands::playAnswerClips(int recordId, Direction direction)
{
    playClip(2, 1, recordId, direction);
    playClip(3, 1, recordId, direction);
    playClip(4, 0, recordId, direction);
}

void AudioCommands::playClip(int slot, int mode, int id, Direction direction)
{
    if (!validSlot(slot) || !allowPlay(slot) || id == 0)
        return;
    // A recording owns the device: a clip played now must not end up in the recording's file.
    if (device_.isRecording() || recording())
        return;
    syncPair();
    const PlayRoute& r = route(slot);
    const bool lp = direction == Direction::LP;
    const AudioSlot clip = lp ? r.lp : r.pl;
    // Looks only for follow-ups stored the same way as the main clip, scrambled or plain. A
    // follow-up also needs its own control's permission. For example, with control 2 in L-P and a
    // plain R1, an R3 file counts when control 4 is allowed, even without R2; for a scrambled R1
    // only R2 is considered.
    auto followUpExists = [&](bool scrambled) {
        for (const FollowUp& f : r.followUps) {
            if (f.plainOnlyLp && (scrambled || !lp))
                continue;
            if (allowPlay(f.allowedBy) && QFileInfo(store_.clipPath(lp ? f.lp : f.pl, id, scrambled)).isFile())
                return true;
        }
        return false;
    };
    try {
        // The scrambled file wins when both kinds exist.
        const QString scrambledPath = store_.clipPath(clip, id, true);
        if (!scrambledPath.isEmpty() && QFileInfo(scrambledPath).isFile()) {
            DecryptAndPlay(player_, scrambledPath, followUpExists(true) ? mode : 0);
            return;
        }
        const QString plainPath = store_.clipPath(clip, id, false);
        if (plainPath.isEmpty() || !QFileInfo(plainPath).isFile()) {
            speakInstead(clip, id, followUpExists(false));
            return;
        }
        // A plain clip with a present follow-up holds what comes next, in button mode too.
        player_.LoadFromFile(plainPath);
        if (followUpExists(false))
            player_.PlayToEnd();
        else
            player_.Play();
    } catch (const EWaveError& e) {
        emit errorOccurred(e.message());
    } catch (const EWaveStreamError& e) {
        emit errorOccurred(e.message());
    }
}

bool AudioCommands::speakInstead(AudioSlot clip, int id, bool holdNext)
{
    // Only a main clip has a text of its own; the supplementary clips have none.
    if (!speakMissing_ || !speech_ || !speech_->available() || (clip != AudioSlot::L1 && clip != AudioSlot::R1) ||
        !SLIdentifier::isValid(pair_.table))
        return false;
    // The side follows the clip and not the control: control 0 in direction P-L plays R1, so its
    // replacement is spoken from column L2 with the second language's voice.
    const bool first = clip == AudioSlot::L1;
    const QString voice = voiceForPairSide(*speech_, pair_, first);
    if (voice.isEmpty())
        return false;
    TSLDataSet ds(&db_, QStringLiteral("SLQuerySpeak"));
    // A table name cannot be a bound parameter, so it is checked by isValid() above and quoted
    // here, while the ID is bound.
    ds.setSQL(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?")
                  .arg(first ? QStringLiteral("L1") : QStringLiteral("L2"), SLIdentifier::quoted(pair_.table)),
              {id});
    ds.Open();
    // A missing record and a blank text both end up empty, and then nothing is spoken.
    const QString text = ds.Eof() ? QString() : UnicodeToStr(ds.Field(0).AsBytes()).trimmed();
    ds.Close();
    if (text.isEmpty())
        return false;
    const PcmClip spoken = speech_->speak(text, voice);
    if (spoken.data.isEmpty())
        return false;
    player_.PlayPcm(spoken, holdNext);
    return true;
}

// ---- permissions ----

void AudioCommands::setAllowPlay(int slot, bool on)
{
    const int v = on ? 1 : 0;
    switch (slot) {
    case 0:
        settings_.setVoice1_1(v);
        break;
    case 1:
        settings_.setVoice1_2(v);
        break;
    case 2:
        settings_.setVoice2_1(v);
        break;
    case 3:
        settings_.setVoice2_2(v);
        break;
    case 4:
        settings_.setVoice2_3(v);
        break;
    default:
        return;
    }
    emit stateChanged();
}

// Granting asks for confirmation if a question function is set; without one the permission is
// granted at once. Withdrawing never asks, and it clears the saved flag too, so the end of a
// running recording does not restore it.
void AudioCommands::toggleAllowRecord(int slot)
{
    if (!validSlot(slot) || !switchesEnabled_)
        return;
    const size_t i = size_t(slot);
    if (!allowRecord_[i]) {
        if (ask_ && !ask_(text(permissionLabel(slot))))
            return;
        allowRecord_[i] = true;
        // While another recording runs the button comes free when that one ends, so two never overlap.
        if (recording())
            savedRecordEnabled_[i] = true;
        else
            recordEnabled_[i] = true;
    } else {
        allowRecord_[i] = false;
        recordEnabled_[i] = false;
        saveEnabled_[i] = false;
        savedRecordEnabled_[i] = false;
    }
    emit stateChanged();
}

// The saved flags are cleared as well; otherwise the save() that ends a running recording would
// copy the old ones back.
void AudioCommands::AUDIO_DISALLOW()
{
    recordEnabled_.fill(false);
    saveEnabled_.fill(false);
    allowRecord_.fill(false);
    savedRecordEnabled_.fill(false);
    emit stateChanged();
}

// Leaving a read-only pair only makes the switches usable again. The permissions cleared on
// entering it are not restored and have to be granted anew.
void AudioCommands::setReadOnlyPair(bool readOnly)
{
    if (readOnly)
        AUDIO_DISALLOW();
    switchesEnabled_ = !readOnly;
    emit stateChanged();
}

// ---- recording ----

void AudioCommands::record(int slot)
{
    if (!validSlot(slot))
        return;
    if (run_.currentRecordId() == 0) {
        if (warn_)
            warn_(text(QStringLiteral("x_NOID")));
        return;
    }
    if (recording())
        return; // one recording at a time
    // Switched before the start is attempted. If the start fails, the save button stays enabled,
    // and pressing it lets save() return the buttons to normal without storing anything.
    const size_t i = size_t(slot);
    recordEnabled_[i] = false;
    saveEnabled_[i] = true;
    device_.stopPlayback();
    PcmFormat format;
    try {
        // The master file serves as the format template: the device is asked for its format here,
        // and save() converts to it again.
        TFileWaveStream tmpl(store_.masterPath());
        format = pcmFormatOf(tmpl.format());
    } catch (const EWaveStreamError& e) {
        emit stateChanged();
        emit errorOccurred(e.message());
        return;
    }
    if (!format.valid()) {
        emit stateChanged();
        emit errorOccurred(QStringLiteral("The recording template is not a PCM wave file."));
        return;
    }
    if (!device_.startRecording(format)) {
        emit stateChanged();
        emit errorOccurred(device_.errorString());
        return;
    }
    // Taken only once the device is running. Afterwards every record button is off, and save()
    // brings the others back from this copy.
    savedRecordEnabled_ = recordEnabled_;
    recordEnabled_.fill(false);
    VrTimerRecord.stop();
    VrTimerRecord.setInterval(MaxRecordingMs);
    // Stored as slot + 1 so that 0 can mean no recording: control 4 gives tag 5, and the timer
    // later calls save(4).
    VrTimerRecordTag = slot + 1;
    // When the time limit runs out, the recording is saved as if the user had pressed save.
    VrTimerRecord.start();
    emit stateChanged();
}

void AudioCommands::save(int slot)
{
    if (!validSlot(slot))
        return;
    const size_t i = size_t(slot);
    // recording() is asked before the timer and the tag are reset below. The saved flags hold
    // false for this control, because record() had already switched it off, so it is enabled
    // separately.
    if (recording())
        recordEnabled_ = savedRecordEnabled_;
    VrTimerRecord.stop();
    VrTimerRecordTag = 0;
    recordEnabled_[i] = true;
    saveEnabled_[i] = false;
    emit stateChanged();

    if (!device_.isRecording())
        return; // nothing was recorded (the start failed): nothing to store
    // From here on the samples exist only in this local clip, so each early return below discards
    // the recording. The record ID is read now, not when recording began.
    PcmClip taken = device_.stopRecording();
    const int id = run_.currentRecordId();
    if (id == 0) {
        // No record to own the clip; it would be stored under an ID no record has.
        if (warn_)
            warn_(text(QStringLiteral("x_NOID")));
        return;
    }
    syncPair();
    const AudioSlot s = kRecordSlot[slot];
    const QString target = store_.recordingTarget(s, id);
    if (target.isEmpty()) {
        emit errorOccurred(QStringLiteral("Can't open file stream."));
        return;
    }
    TWaveFormatEx masterFormat;
    try {
        TFileWaveStream tmpl(store_.masterPath());
        masterFormat = tmpl.format();
    } catch (const EWaveStreamError& e) {
        emit errorOccurred(e.message());
        return;
    }
    const PcmFormat to = pcmFormatOf(masterFormat);
    // The device may deliver another format than the one requested, so the samples are converted
    // to the template's format before they are written.
    const QByteArray samples = convertPcm(taken, to);
    if (QFileInfo::exists(target)) {
        const QString question = text(QStringLiteral("x_AUI")) + QStringLiteral(" \"") +
                                 store_.clipFileName(s, id, false) + QStringLiteral("\" ") +
                                 text(QStringLiteral("x_AUE"));
        // Declining keeps the existing clip. Without a question function it is replaced unasked.
        if (ask_ && !ask_(question))
            return;
    }
    // Written beside the target and moved over it, so a failed write leaves the old clip whole.
    const QString part = target + QStringLiteral(".part");
    try {
        TFileWaveStream out(part, waveFormatOf(to));
        const int frame = to.bytesPerFrame();
        // The length is passed in frames, not bytes: with 4-byte frames, 1000 bytes are 250
        // frames. The frame > 0 test also prevents a division by zero.
        if (frame > 0 && !samples.isEmpty())
            out.write(samples.constData(), samples.size() / frame);
        out.close();
    } catch (const EWaveStreamError& e) {
        QFile::remove(part);
        emit errorOccurred(e.message());
        return;
    }
    // QFile::rename() does not overwrite an existing file, so the old clip has to go first.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        emit errorOccurred(QStringLiteral("Error writing to file."));
    }
}

void AudioCommands::VrTimerRecordTimer()
{
    // Read first, because save() resets the tag to 0.
    const int tag = recordingTag();
    VrTimerRecord.stop();
    VrTimerRecord.setInterval(MaxRecordingMs);
    if (tag >= 1 && tag <= SlotCount)
        save(tag - 1);
    VrTimerRecordTag = 0;
}

// Q, W, E, R and T stand for controls 0 to 4, and the same key first starts and then saves a
// recording. These keys are reported as handled even when nothing could be done, so the grid does
// not also act on them; any other key returns false.
bool AudioCommands::gridKey(int key)
{
    int slot = -1;
    switch (key) {
    case Qt::Key_Q:
        slot = 0;
        break;
    case Qt::Key_W:
        slot = 1;
        break;
    case Qt::Key_E:
        slot = 2;
        break;
    case Qt::Key_R:
        slot = 3;
        break;
    case Qt::Key_T:
        slot = 4;
        break;
    default:
        return false;
    }
    if (run_.currentRecordId() == 0) {
        if (warn_)
            warn_(text(QStringLiteral("x_NOID")));
    } else if (recordEnabled(slot)) {
        record(slot);
    } else if (saveEnabled(slot)) {
        save(slot);
    }
    return true;
}

// ---- audio source ----

void AudioCommands::setAudioSource(AudioSource source)
{
    store_.setSource(source);
    settings_.setCdd(source == AudioSource::CdDvd ? 1 : 0); // the setter skips the write while loading
    emit stateChanged();
}

void AudioCommands::setDrive(const QString& letter)
{
    // Ignored while settings load, so filling the drive list does not overwrite the stored choice.
    // Only the first character is kept: "D:" becomes "D".
    if (settings_.loading() || letter.isEmpty())
        return;
    store_.setDrive(letter.left(1));
    settings_.setCdq(letter.left(1));
    emit stateChanged();
}

void AudioCommands::setAsideClipsOfRecord(int recordId)
{
    syncPair();
    reportNotSetAside(ClipSetAside::record(store_, recordId));
}

// The table comes from the caller, so the store is not synchronised with the active pair first.
void AudioCommands::setAsideClipsOfPair(const QString& table)
{
    reportNotSetAside(ClipSetAside::pair(store_, table));
}

// Gathers all failures into one message with one entry per line, and stays silent when there are
// none.
void AudioCommands::reportNotSetAside(const QStringList& failures)
{
    if (!failures.isEmpty())
        emit errorOccurred(text(QStringLiteral("x_ClipsNotMoved")) + QLatin1Char('\n') +
                           failures.join(QLatin1Char('\n')));
}
