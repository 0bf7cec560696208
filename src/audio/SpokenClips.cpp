/*
 * Speaks the texts of a record table into wave clips where a clip doesn't exist yet. speakMissing
 * checks the engine and the pair's names, settles the clip format and a voice for each side, then
 * goes through the records and, for each side, either counts a reason to skip it or speaks it.
 * Spoken samples are converted to the stored format, written beside the target and renamed into
 * place. The outcome is gathered in a summary, from which spokenClipsReport makes the text to
 * show.
 */
#include "SpokenClips.h"

#include "AudioStore.h"
#include "PcmConvert.h"
#include "SpeechEngine.h"
#include "SpeechVoices.h"
#include "platform/KeyboardLayouts.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDataSet.h"
#include "waveio.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

struct RecordTexts {
    int id;
    QString l1, l2;
};

std::vector<RecordTexts> recordsOf(TSLDatabase& db, const QString& table, std::optional<int> lesson)
{
    TSLDataSet ds(&db, QStringLiteral("SLQuerySpeak"));
    // A table name can't be bound as a parameter, so it goes into the statement quoted; the lesson
    // number is bound.
    QString sql = QStringLiteral("SELECT ID, L1, L2 FROM %1").arg(SLIdentifier::quoted(table));
    SLParams params;
    if (lesson) {
        sql += QStringLiteral(" WHERE Lesson=?");
        params << *lesson;
    }
    ds.setSQL(sql + QStringLiteral(" ORDER BY ID"), params);
    ds.Open();
    std::vector<RecordTexts> out;
    for (; !ds.Eof(); ds.Next())
        out.push_back({int(ds.Field(0).AsIntegerOr(0)), UnicodeToStr(ds.Field(1).AsBytes()),
                       UnicodeToStr(ds.Field(2).AsBytes())});
    return out;
}

bool hasClip(const AudioStore& store, AudioSlot slot, int id)
{
    // A scrambled clip or a plain one is enough for the record to be left alone.
    for (bool scrambled : {true, false})
        if (QFileInfo::exists(store.clipPath(slot, id, scrambled, AudioSource::Disk)))
            return true;
    return false;
}

// Written beside the target and renamed onto it: a rename never replaces a file,
// so a clip that appeared meanwhile stays. False when the target exists by then.
bool storeClip(const QString& target, const QByteArray& samples, const PcmFormat& format)
{
    const QString part = target + QStringLiteral(".part");
    try {
        TFileWaveStream out(part, waveFormatOf(format));
        // The length is passed in frames, not bytes: 4410 bytes of 16-bit mono are 2205 frames.
        out.write(samples.constData(), samples.size() / format.bytesPerFrame());
        // Closed before the rename, so that the file is complete when it gets its final name, and
        // inside the try, so that a failure here removes the partial as well.
        out.close();
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (QFile::rename(part, target))
        return true;
    // The rename fails both for an existing target and for a real error. The partial goes in
    // either case, and the target's existence then tells the two apart.
    QFile::remove(part);
    if (QFileInfo::exists(target))
        return false;
    throw EWaveStreamError("Error writing to file.");
}

} // namespace

// The line with the spoken count is there even for 0, the others only when they have something to
// tell. The summary's error text isn't included.
QString spokenClipsReport(const SpokenClipsSummary& summary, const std::function<QString(const QString&)>& text)
{
    QStringList lines;
    if (summary.cancelled)
        lines << text(QStringLiteral("x_SpeakCancelled"));
    lines << text(QStringLiteral("x_SpeakDone")).arg(summary.spoken);
    if (summary.kept > 0)
        lines << text(QStringLiteral("x_SpeakKept")).arg(summary.kept);
    if (summary.empty > 0)
        lines << text(QStringLiteral("x_SpeakEmpty")).arg(summary.empty);
    if (!summary.languagesWithoutVoice.isEmpty())
        lines << text(QStringLiteral("x_SpeakNoVoice")).arg(summary.languagesWithoutVoice.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

QString voiceForPairSide(const SpeechEngine& engine, const ActivePair& pair, bool firstLanguage)
{
    return chooseVoice(engine.voices(), speechLanguagesFor(firstLanguage ? pair.l1Keyboard : pair.l2Keyboard,
                                                           firstLanguage ? pair.l1Name : pair.l2Name));
}

// Tries the pair's own language name, then the name of its keyboard locale, then the short name.
QString languageOfPairSide(const ActivePair& pair, bool firstLanguage)
{
    const QString name = firstLanguage ? pair.l1Name : pair.l2Name;
    if (!name.trimmed().isEmpty())
        return name.trimmed();
    if (const KeyboardLocale* k = findKeyboardLocale(firstLanguage ? pair.l1Keyboard : pair.l2Keyboard))
        return k->name;
    return firstLanguage ? pair.l1Short : pair.l2Short;
}

// New clips follow the master file's format. A master that is missing, unreadable as a wave or not
// usable PCM is passed over, and 22050 Hz, 16-bit mono is used.
PcmFormat storedClipFormat(const QString& masterPath)
{
    if (QFileInfo::exists(masterPath)) {
        try {
            TFileWaveStream master(masterPath);
            const PcmFormat f = pcmFormatOf(master.format());
            if (f.valid())
                return f;
        } catch (const EWaveStreamError&) {
        }
    }
    return PcmFormat{1, 22050, 16, PcmFormat::Sample::Int};
}

SpokenClips::SpokenClips(TSLDatabase& db, SpeechEngine& engine, const QString& installRoot)
    : db_(db), engine_(engine), root_(installRoot)
{
}

SpokenClipsSummary SpokenClips::speakMissing(const ActivePair& pair, std::optional<int> lesson,
                                             const Progress& progress)
{
    SpokenClipsSummary summary;
    if (!engine_.available()) {
        summary.error = engine_.errorString();
        return summary;
    }
    AudioStore store(root_);
    store.setPair(pair.table, pair.audioPrefix1, pair.audioPrefix2);
    // The names become part of file paths, so they are checked before the first path is asked for.
    if (!store.pairNamesSafe()) {
        summary.error = QStringLiteral("Can't open file stream.");
        return summary;
    }
    const PcmFormat format = storedClipFormat(store.masterPath());

    struct Side {
        AudioSlot slot;
        QString voice;
        // Points at l1 or l2 of a record, so that one loop serves both sides.
        QString RecordTexts::*text;
    };
    std::vector<Side> sides;
    for (bool first : {true, false}) {
        Side side{first ? AudioSlot::L1 : AudioSlot::R1, voiceForPairSide(engine_, pair, first),
                  first ? &RecordTexts::l1 : &RecordTexts::l2};
        // A side without a voice still joins the list, so that its empty texts and existing clips
        // are counted.
        if (side.voice.isEmpty())
            summary.languagesWithoutVoice << languageOfPairSide(pair, first);
        sides.push_back(side);
    }

    // Read in full beforehand, which gives progress its total. This stands outside the try below,
    // so an exception from the query goes to the caller instead of into the summary.
    const std::vector<RecordTexts> records = recordsOf(db_, pair.table, lesson);
    const int total = int(records.size());
    // The call with 0 lets the caller stop before anything is spoken.
    if (progress && !progress(0, total)) {
        summary.cancelled = true;
        return summary;
    }
    try {
        for (int done = 0; done < total; ++done) {
            const RecordTexts& r = records[size_t(done)];
            for (const Side& side : sides) {
                const QString text = (r.*side.text).trimmed();
                // The order of the tests decides the counter: a blank text counts as empty even if
                // it has a clip, and an existing clip counts as kept even if the side has no
                // voice.
                if (text.isEmpty()) {
                    ++summary.empty;
                } else if (hasClip(store, side.slot, r.id)) {
                    ++summary.kept;
                } else if (side.voice.isEmpty()) {
                    ++summary.noVoice;
                } else {
                    const PcmClip spoken = engine_.speak(text, side.voice);
                    // No samples ends the whole run, not just this text. Clips stored so far
                    // remain, and the summary still holds their count.
                    if (spoken.data.isEmpty()) {
                        summary.error = engine_.errorString();
                        return summary;
                    }
                    const QByteArray samples = convertPcm(spoken, format);
                    if (storeClip(store.recordingTarget(side.slot, r.id), samples, format))
                        ++summary.spoken;
                    else
                        ++summary.kept;
                }
            }
            if (progress && !progress(done + 1, total)) {
                // Stopping after the last record isn't a cancellation, since nothing was left to
                // do: of 10 records, done is then 9 and 10 < 10 is false.
                summary.cancelled = done + 1 < total;
                break;
            }
        }
    } catch (const EWaveStreamError& e) {
        summary.error = e.message();
    }
    return summary;
}
