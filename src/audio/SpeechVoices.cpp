/*
 * Picks a synthesizer voice for a language in two steps. First the keyboard locale number and the
 * language name become an ordered list of lower-case tags. Then the voices are searched for one
 * tag after another, and the earliest tag that leads to a voice decides. The order of the list is
 * therefore the order of preference, and an empty result means that nothing fitted.
 */
#include "SpeechVoices.h"

#include <QHash>
#include <QLocale>

namespace {

// The keyboard locales pairs are given (platform/KeyboardLayouts), as language tags.
// Chinese is Mandarin ("cmn"), as synthesizers name it, for Taiwan as well.
const QHash<int, QStringList>& localeTags()
{
    // Where an entry has two tags, the first is preferred: 1044 asks for "nb" and only then for
    // "no".
    static const QHash<int, QStringList> tags = {
        {1025, {QStringLiteral("ar")}},    {1026, {QStringLiteral("bg")}},
        {1027, {QStringLiteral("ca")}},    {1028, {QStringLiteral("cmn"), QStringLiteral("zh")}},
        {1029, {QStringLiteral("cs")}},    {1030, {QStringLiteral("da")}},
        {1031, {QStringLiteral("de")}},    {1032, {QStringLiteral("el")}},
        {1033, {QStringLiteral("en-us")}}, {1034, {QStringLiteral("es")}},
        {1035, {QStringLiteral("fi")}},    {1036, {QStringLiteral("fr-fr")}},
        {1037, {QStringLiteral("he")}},    {1038, {QStringLiteral("hu")}},
        {1039, {QStringLiteral("is")}},    {1040, {QStringLiteral("it")}},
        {1041, {QStringLiteral("ja")}},    {1042, {QStringLiteral("ko")}},
        {1043, {QStringLiteral("nl")}},    {1044, {QStringLiteral("nb"), QStringLiteral("no")}},
        {1045, {QStringLiteral("pl")}},    {1046, {QStringLiteral("pt-br")}},
        {1048, {QStringLiteral("ro")}},    {1049, {QStringLiteral("ru")}},
        {1050, {QStringLiteral("hr")}},    {1051, {QStringLiteral("sk")}},
        {1052, {QStringLiteral("sq")}},    {1053, {QStringLiteral("sv")}},
        {1054, {QStringLiteral("th")}},    {1055, {QStringLiteral("tr")}},
        {1057, {QStringLiteral("id")}},    {1058, {QStringLiteral("uk")}},
        {1059, {QStringLiteral("be")}},    {1060, {QStringLiteral("sl")}},
        {1061, {QStringLiteral("et")}},    {1062, {QStringLiteral("lv")}},
        {1063, {QStringLiteral("lt")}},    {1066, {QStringLiteral("vi")}},
        {1081, {QStringLiteral("hi")}},    {2052, {QStringLiteral("cmn"), QStringLiteral("zh")}},
        {2057, {QStringLiteral("en-gb")}}, {2058, {QStringLiteral("es-419"), QStringLiteral("es-mx")}},
        {2070, {QStringLiteral("pt-pt")}}, {2074, {QStringLiteral("sr")}},
        {3082, {QStringLiteral("es")}},    {3098, {QStringLiteral("sr")}},
    };
    return tags;
}

// "Deutsch", "German", "German (Germany)" or "de": the language's code.
QString languageCodeOfName(const QString& languageName)
{
    QString name = languageName.trimmed();
    // Cuts off a region such as "(Germany)". A parenthesis at position 0 is left alone, as cutting
    // there would leave no name.
    if (const qsizetype paren = name.indexOf(QLatin1Char('(')); paren > 0)
        name = name.left(paren).trimmed();
    if (name.isEmpty())
        return {};
    const QLocale::Language byCode = QLocale::codeToLanguage(name);
    // Text that isn't a language code gives AnyLanguage here, which sends names such as "German"
    // on to the search below.
    if (byCode != QLocale::AnyLanguage && byCode != QLocale::C)
        return QLocale::languageToCode(byCode);
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        if (language == QLocale::C)
            continue;
        // The English name and the language's own name both count, compared whole but without
        // regard to case: "german" and "Deutsch" each give "de".
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0 ||
            QLocale(language).nativeLanguageName().compare(name, Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(language);
    }
    return {};
}

// The voice that speaks this very tag best; empty when none speaks it.
QString voiceForTag(const QList<SpeechVoice>& voices, const QString& tag)
{
    QString best;
    // Has no meaning until best is set, so the first match is taken whatever its priority. After
    // that only a lower number wins, and a tie keeps the earlier voice: of priorities 5, 3 and 3
    // the second is chosen.
    int bestPriority = 0;
    for (const SpeechVoice& v : voices)
        for (const SpeechVoice::Language& l : v.languages)
            if (l.tag == tag && (best.isEmpty() || l.priority < bestPriority)) {
                best = v.identifier;
                bestPriority = l.priority;
            }
    return best;
}

} // namespace

QStringList speechLanguagesFor(int keyboardLocaleId, const QString& languageName)
{
    // A locale that isn't in the table gives an empty list, and the language name alone decides.
    QStringList tags = localeTags().value(keyboardLocaleId);
    const QString byName = languageCodeOfName(languageName).toLower();
    // The name's code goes last, so it can't overrule the locale: 2057 with "English" gives
    // "en-gb", "en", while 1031 with "German" stays at "de" alone.
    if (!byName.isEmpty() && !tags.contains(byName))
        tags << byName;
    return tags;
}

QString chooseVoice(const QList<SpeechVoice>& voices, const QStringList& tags)
{
    for (const QString& t : tags) {
        // voiceForTag compares exactly, and the voices' tags are lower case.
        const QString tag = t.toLower();
        if (QString v = voiceForTag(voices, tag); !v.isEmpty())
            return v;
        // For 2058 the first tag, "es-419", already falls back to "es", so a voice for "es" is
        // taken before "es-mx" is tried.
        if (const qsizetype dash = tag.indexOf(QLatin1Char('-')); dash > 0)
            if (QString v = voiceForTag(voices, tag.left(dash)); !v.isEmpty())
                return v;
    }
    return {};
}
