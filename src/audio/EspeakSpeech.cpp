#include "EspeakSpeech.h"

#include <espeak-ng/speak_lib.h>

#include <QtEndian>
#include <cstring>

namespace {

struct Library {
    int sampleRate = -1; // from espeak_Initialize; -1 when the library or its data is missing
    QList<SpeechVoice> voices;
    QString currentVoice;
};

int collect(short* samples, int count, espeak_EVENT* events)
{
    auto* out = events ? static_cast<QByteArray*>(events->user_data) : nullptr;
    if (!samples || count <= 0 || !out)
        return 0;
    const qsizetype at = out->size();
    out->resize(at + qsizetype(count) * 2);
    // Wave files hold little-endian samples, whatever the machine's order.
    qToLittleEndian<qint16>(samples, count, out->data() + at);
    return 0;
}

QList<SpeechVoice> listVoices()
{
    QList<SpeechVoice> out;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        SpeechVoice voice;
        voice.identifier = QString::fromUtf8((*v)->identifier);
        voice.name = QString::fromUtf8((*v)->name);
        // A sequence of (priority byte, language name) ending with a zero byte.
        for (const char* l = (*v)->languages; l && *l; l += std::strlen(l + 1) + 2)
            voice.languages.append({QString::fromUtf8(l + 1).toLower(), int(static_cast<unsigned char>(*l))});
        out.append(voice);
    }
    return out;
}

Library& library()
{
    static Library lib = [] {
        Library l;
        // Synchronous: espeak_Synth returns when the text is spoken and calls back on this thread.
        // DONT_EXIT: missing voice data is reported instead of ending the program.
        l.sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (l.sampleRate > 0) {
            espeak_SetSynthCallback(collect);
            l.voices = listVoices();
        }
        return l;
    }();
    return lib;
}

} // namespace

EspeakSpeech::EspeakSpeech()
{
    if (!available())
        error_ = QStringLiteral("The speech synthesizer espeak-ng could not be started.");
}

bool EspeakSpeech::available() const
{
    return library().sampleRate > 0;
}

const QList<SpeechVoice>& EspeakSpeech::voices() const
{
    return library().voices;
}

PcmClip EspeakSpeech::speak(const QString& text, const QString& voiceIdentifier)
{
    Library& lib = library();
    PcmClip clip{PcmFormat{1, lib.sampleRate, 16, PcmFormat::Sample::Int}, QByteArray()};
    if (!available())
        return clip;
    if (lib.currentVoice != voiceIdentifier) {
        if (espeak_SetVoiceByName(voiceIdentifier.toUtf8().constData()) != EE_OK) {
            error_ = QStringLiteral("espeak-ng has no voice %1.").arg(voiceIdentifier);
            return clip;
        }
        lib.currentVoice = voiceIdentifier;
    }
    const QByteArray utf8 = text.toUtf8();
    if (espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &clip.data) != EE_OK ||
        espeak_Synchronize() != EE_OK) {
        error_ = QStringLiteral("espeak-ng could not speak the text.");
        clip.data.clear();
    }
    return clip;
}
