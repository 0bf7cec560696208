/*
 * Adapts Qt itself to a program language by swapping its translation catalogue, the application
 * font and the layout direction. A fixed table supplies the values, and each call of apply undoes
 * the previous language before setting the next, so calls can follow in any order. All three
 * settings are global to the application, which is why the default font is recorded at
 * construction and put back at destruction. An object of this class therefore has to live within
 * the lifetime of the QApplication.
 */
#include "LanguageLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// The position is the language number less one, so rows must not be sorted or inserted in between.
// Hebrew and Thai families come after the default font, which goes on drawing Latin text.
const LanguageLookEntry kLooks[27] = {
    {"en", nullptr, false, false},              // English
    {"fr", nullptr, false, false},              // French
    {"de", nullptr, false, false},              // German
    {"es", nullptr, false, false},              // Spanish
    {"ja", "Noto Sans CJK JP", true, false},    // Japanese
    {"zh_CN", "Noto Sans CJK SC", true, false}, // Chinese
    {"pl", nullptr, false, false},              // Polish
    {"cs", nullptr, false, false},              // Czech
    {"fi", nullptr, false, false},              // Finnish
    {"he", "Noto Sans Hebrew", false, true},    // Hebrew
    {"et", nullptr, false, false},              // Estonian
    {"nl", nullptr, false, false},              // Dutch
    {"it", nullptr, false, false},              // Italian
    {"ko", "Noto Sans CJK KR", true, false},    // Korean
    {"lt", nullptr, false, false},              // Lithuanian
    {"lv", nullptr, false, false},              // Latvian
    {"hu", nullptr, false, false},              // Hungarian
    {"nb", nullptr, false, false},              // Norwegian
    {"pt_PT", nullptr, false, false},           // Portuguese
    {"ro", nullptr, false, false},              // Romanian
    {"ru", nullptr, false, false},              // Russian
    {"el", nullptr, false, false},              // Greek
    {"sk", nullptr, false, false},              // Slovak
    {"sv", nullptr, false, false},              // Swedish
    {"tr", nullptr, false, false},              // Turkish
    {"uk", nullptr, false, false},              // Ukrainian
    {"th", "Noto Sans Thai", false, false},     // Thai
};

} // namespace

const LanguageLookEntry& languageLookOf(int number)
{
    // Number 10 reads index 9, Hebrew; 0 or 28 reads index 0.
    return kLooks[number >= 1 && number <= 27 ? number - 1 : 0];
}

// The font must be read before the first apply, which overwrites it.
LanguageLook::LanguageLook() : defaultFont_(QApplication::font()) {}

LanguageLook::~LanguageLook()
{
    if (qtbase_)
        QCoreApplication::removeTranslator(qtbase_.get());
    QApplication::setFont(defaultFont_);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void LanguageLook::apply(int number)
{
    const LanguageLookEntry& look = languageLookOf(number);

    // The old catalogue goes first, even if the new one cannot be loaded; otherwise Qt's dialogs
    // would stay in the previous language.
    if (qtbase_) {
        QCoreApplication::removeTranslator(qtbase_.get());
        qtbase_.reset();
    }
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale(QLatin1String(look.qtLocale));
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets and dialogs; qt is the older catalogue
    // some languages still have only.
    loaded_ = translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir) ||
              translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), dir);
    if (loaded_) {
        // Installing does not transfer ownership, so qtbase_ must keep the translator alive while
        // it is in use.
        QCoreApplication::installTranslator(translator.get());
        qtbase_ = std::move(translator);
    }

    // Starting from the default font keeps the families of earlier languages from piling up.
    QFont font = defaultFont_;
    if (look.scriptFamily && QFontDatabase::hasFamily(QLatin1String(look.scriptFamily))) {
        QStringList families = defaultFont_.families();
        if (families.isEmpty())
            families << defaultFont_.family();
        // Qt takes a glyph from the first family that has it: Japanese gives the script family,
        // then the default; Hebrew the reverse.
        if (look.scriptFamilyFirst)
            families.prepend(QLatin1String(look.scriptFamily));
        else
            families.append(QLatin1String(look.scriptFamily));
        font.setFamilies(families);
    }
    QApplication::setFont(font);
    QApplication::setLayoutDirection(look.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}
