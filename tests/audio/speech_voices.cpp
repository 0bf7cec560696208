// Which voice speaks a side of a pair, and the synthesizer behind it.
#include "WaveFixtures.h"
#include "audio/EspeakSpeech.h"
#include "audio/SpeechVoices.h"
#include "platform/KeyboardLayouts.h"

#include <gtest/gtest.h>

namespace {

// Builds a voice from language tags with priorities. A lower number is the better match, as the
// "zh" cases show: 5 beats 8.
SpeechVoice voice(const char* id, std::initializer_list<std::pair<const char*, int>> languages)
{
    SpeechVoice v;
    v.identifier = QLatin1String(id);
    for (const auto& [tag, priority] : languages)
        v.languages.append({QLatin1String(tag), priority});
    return v;
}

// The Cantonese voice stands before the Mandarin one although both offer "zh", so a choice that
// took the first match would fail the Chinese cases.
const QList<SpeechVoice>& someVoices()
{
    static const QList<SpeechVoice> voices = {
        voice("gmw/en", {{"en-gb", 2}, {"en", 2}}),
        voice("gmw/en-US", {{"en-us", 2}, {"en", 3}}),
        voice("gmw/de", {{"de", 5}}),
        voice("zlw/cs", {{"cs", 5}}),
        voice("sit/yue", {{"yue", 5}, {"zh", 8}}),
        voice("sit/cmn", {{"cmn", 5}, {"zh", 5}}),
        voice("roa/pt-BR", {{"pt-br", 5}, {"pt", 6}}),
    };
    return voices;
}

// A keyboard of 0 means that none is given, and the language name alone must lead to the voice.
struct VoiceCase {
    const char* name;
    int keyboard;
    const char* language;
    const char* voice; // "" for none
};

// The cases cover three routes: an exact tag for the keyboard, a fall back from region to plain
// language (2070 finds "pt" on the pt-br voice), and a name in Czech, English or the language
// itself. With both given, the keyboard wins: 1031 with "Czech" yields the German voice. A
// keyboard whose language has no voice yields none.
const VoiceCase kVoiceCases[] = {
    {"us_keyboard", 1033, "Angličtina", "gmw/en-US"},
    {"uk_keyboard", 2057, "Angličtina", "gmw/en"},
    {"german_keyboard", 1031, "", "gmw/de"},
    {"czech_keyboard", 1029, "Čeština", "zlw/cs"},
    {"chinese_keyboard_is_mandarin", 2052, "", "sit/cmn"},
    {"taiwan_keyboard_is_mandarin", 1028, "", "sit/cmn"},
    {"portugal_falls_back_to_portuguese", 2070, "", "roa/pt-BR"},
    {"native_name", 0, "Deutsch", "gmw/de"},
    {"english_name_with_region", 0, "German (Austria)", "gmw/de"},
    {"native_name_of_czech", 0, "čeština", "zlw/cs"},
    {"language_code", 0, "cs", "zlw/cs"},
    {"chinese_by_name_takes_the_better_voice", 0, "Chinese", "sit/cmn"},
    {"english_by_name_takes_the_better_voice", 0, "English", "gmw/en"},
    {"keyboard_before_name", 1031, "Czech", "gmw/de"},
    {"unknown_language", 0, "Klingonština", ""},
    {"no_voice_for_the_keyboard", 1054, "Thajština", ""},
};

class VoiceChoice : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceChoice, FollowsTheKeyboardThenTheName)
{
    const VoiceCase& c = GetParam();
    const QStringList tags = speechLanguagesFor(c.keyboard, QString::fromUtf8(c.language));
    // The tags are printed on failure, which tells a wrong language list from a wrong choice among
    // the voices.
    EXPECT_EQ(chooseVoice(someVoices(), tags), QLatin1String(c.voice)) << tags.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, VoiceChoice, ::testing::ValuesIn(kVoiceCases),
                         [](const ::testing::TestParamInfo<VoiceCase>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

} // namespace

// Every keyboard language a pair can be given has a voice in the installed synthesizer.
TEST(EspeakSpeechTest, EveryKeyboardLanguageHasAVoice)
{
    EspeakSpeech speech;
    ASSERT_TRUE(speech.available()) << speech.errorString().toStdString();
    // The empty name leaves the keyboard as the only source of the language, so a locale missing
    // from the keyboard mapping cannot be rescued by its name.
    for (const KeyboardLocale& k : knownKeyboardLocales())
        EXPECT_FALSE(chooseVoice(speech.voices(), speechLanguagesFor(k.id, QString())).isEmpty())
            << k.name.toStdString();
}

// Speech comes as 16-bit mono samples that hold sound; a voice it lacks is refused.
TEST(EspeakSpeechTest, SpeaksIntoSamplesAndRefusesAnUnknownVoice)
{
    EspeakSpeech speech;
    ASSERT_TRUE(speech.available());
    const PcmClip clip =
        speech.speak(QStringLiteral("Dobrý den"), chooseVoice(speech.voices(), {QStringLiteral("cs")}));
    EXPECT_EQ(clip.format, (PcmFormat{1, 22050, 16, PcmFormat::Sample::Int}));
    ASSERT_GT(clip.data.size(), 22050 / 5);
    // The loudness floor is what tells speech from a clip of the right length that holds silence.
    EXPECT_GT(wavefix::rms16(clip.data), 500.0);

    // A refusal is reported by an empty clip together with an error text, not by an exception,
    // even on an engine that has just spoken successfully.
    EXPECT_TRUE(speech.speak(QStringLiteral("nic"), QStringLiteral("no/such-voice")).data.isEmpty());
    EXPECT_FALSE(speech.errorString().isEmpty());
}
