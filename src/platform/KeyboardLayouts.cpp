#include "KeyboardLayouts.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

const QList<KeyboardLocale>& knownKeyboardLocales()
{
    static const QList<KeyboardLocale> table = {
        {1025, QStringLiteral("Arabic (Saudi Arabia)"), QStringLiteral("ARA"), QStringLiteral("ara")},
        {1026, QStringLiteral("Bulgarian"), QStringLiteral("BGR"), QStringLiteral("bg")},
        {1027, QStringLiteral("Catalan"), QStringLiteral("CAT"), QStringLiteral("es")},
        {1028, QStringLiteral("Chinese (Taiwan)"), QStringLiteral("CHT"), QStringLiteral("tw")},
        {1029, QStringLiteral("Czech"), QStringLiteral("CSY"), QStringLiteral("cz")},
        {1030, QStringLiteral("Danish"), QStringLiteral("DAN"), QStringLiteral("dk")},
        {1031, QStringLiteral("German (Germany)"), QStringLiteral("DEU"), QStringLiteral("de")},
        {1032, QStringLiteral("Greek"), QStringLiteral("ELL"), QStringLiteral("gr")},
        {1033, QStringLiteral("English (United States)"), QStringLiteral("ENU"), QStringLiteral("us")},
        {1034, QStringLiteral("Spanish (Traditional Sort)"), QStringLiteral("ESP"), QStringLiteral("es")},
        {1035, QStringLiteral("Finnish"), QStringLiteral("FIN"), QStringLiteral("fi")},
        {1036, QStringLiteral("French (France)"), QStringLiteral("FRA"), QStringLiteral("fr")},
        {1037, QStringLiteral("Hebrew"), QStringLiteral("HEB"), QStringLiteral("il")},
        {1038, QStringLiteral("Hungarian"), QStringLiteral("HUN"), QStringLiteral("hu")},
        {1039, QStringLiteral("Icelandic"), QStringLiteral("ISL"), QStringLiteral("is")},
        {1040, QStringLiteral("Italian (Italy)"), QStringLiteral("ITA"), QStringLiteral("it")},
        {1041, QStringLiteral("Japanese"), QStringLiteral("JPN"), QStringLiteral("jp")},
        {1042, QStringLiteral("Korean"), QStringLiteral("KOR"), QStringLiteral("kr")},
        {1043, QStringLiteral("Dutch (Netherlands)"), QStringLiteral("NLD"), QStringLiteral("nl")},
        {1044, QStringLiteral("Norwegian (Bokmal)"), QStringLiteral("NOR"), QStringLiteral("no")},
        {1045, QStringLiteral("Polish"), QStringLiteral("PLK"), QStringLiteral("pl")},
        {1046, QStringLiteral("Portuguese (Brazil)"), QStringLiteral("PTB"), QStringLiteral("br")},
        {1048, QStringLiteral("Romanian"), QStringLiteral("ROM"), QStringLiteral("ro")},
        {1049, QStringLiteral("Russian"), QStringLiteral("RUS"), QStringLiteral("ru")},
        {1050, QStringLiteral("Croatian"), QStringLiteral("HRV"), QStringLiteral("hr")},
        {1051, QStringLiteral("Slovak"), QStringLiteral("SKY"), QStringLiteral("sk")},
        {1052, QStringLiteral("Albanian"), QStringLiteral("SQI"), QStringLiteral("al")},
        {1053, QStringLiteral("Swedish"), QStringLiteral("SVE"), QStringLiteral("se")},
        {1054, QStringLiteral("Thai"), QStringLiteral("THA"), QStringLiteral("th")},
        {1055, QStringLiteral("Turkish"), QStringLiteral("TRK"), QStringLiteral("tr")},
        {1057, QStringLiteral("Indonesian"), QStringLiteral("IND"), QStringLiteral("id")},
        {1058, QStringLiteral("Ukrainian"), QStringLiteral("UKR"), QStringLiteral("ua")},
        {1059, QStringLiteral("Belarusian"), QStringLiteral("BEL"), QStringLiteral("by")},
        {1060, QStringLiteral("Slovenian"), QStringLiteral("SLV"), QStringLiteral("si")},
        {1061, QStringLiteral("Estonian"), QStringLiteral("ETI"), QStringLiteral("ee")},
        {1062, QStringLiteral("Latvian"), QStringLiteral("LVI"), QStringLiteral("lv")},
        {1063, QStringLiteral("Lithuanian"), QStringLiteral("LTH"), QStringLiteral("lt")},
        {1066, QStringLiteral("Vietnamese"), QStringLiteral("VIT"), QStringLiteral("vn")},
        {1081, QStringLiteral("Hindi"), QStringLiteral("HIN"), QStringLiteral("in")},
        {2052, QStringLiteral("Chinese (PRC)"), QStringLiteral("CHS"), QStringLiteral("cn")},
        {2057, QStringLiteral("English (United Kingdom)"), QStringLiteral("ENG"), QStringLiteral("gb")},
        {2058, QStringLiteral("Spanish (Mexico)"), QStringLiteral("ESM"), QStringLiteral("latam")},
        {2070, QStringLiteral("Portuguese (Portugal)"), QStringLiteral("PTG"), QStringLiteral("pt")},
        {2074, QStringLiteral("Serbian (Latin)"), QStringLiteral("SRL"), QStringLiteral("rs")},
        {3082, QStringLiteral("Spanish (Modern Sort)"), QStringLiteral("ESN"), QStringLiteral("es")},
        {3098, QStringLiteral("Serbian (Cyrillic)"), QStringLiteral("SRB"), QStringLiteral("rs")},
    };
    return table;
}

const KeyboardLocale* findKeyboardLocale(int localeId)
{
    const QList<KeyboardLocale>& table = knownKeyboardLocales();
    const auto it =
        std::find_if(table.begin(), table.end(), [localeId](const KeyboardLocale& l) { return l.id == localeId; });
    return it == table.end() ? nullptr : &*it;
}

QStringList XkbKeyboardLayouts::parseQuery(const QString& output)
{
    static const QRegularExpression line(QStringLiteral("^layout:\\s*(\\S+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(output);
    if (!m.hasMatch())
        return {};
    QStringList layouts = m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& l : layouts)
        l = l.trimmed();
    return layouts;
}

XkbKeyboardLayouts::XkbKeyboardLayouts() = default;

XkbKeyboardLayouts::XkbKeyboardLayouts(QStringList configuredLayouts)
    : configured_(std::move(configuredLayouts)), queried_(true)
{
}

const QStringList& XkbKeyboardLayouts::configuredLayouts()
{
    if (!queried_) {
        queried_ = true;
        // Only a query: the session's layouts stay as the user configured them.
        QProcess query;
        query.start(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
        if (query.waitForFinished(1000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0)
            configured_ = parseQuery(QString::fromLocal8Bit(query.readAllStandardOutput()));
    }
    return configured_;
}

bool XkbKeyboardLayouts::activate(int localeId)
{
    const KeyboardLocale* locale = findKeyboardLocale(localeId);
    if (!locale || !configuredLayouts().contains(locale->xkbLayout))
        return false;
    active_ = localeId;
    return true;
}

QList<KeyboardLocale> XkbKeyboardLayouts::installedLanguages() const
{
    return knownKeyboardLocales();
}
