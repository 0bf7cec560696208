#pragma once

#include <QFont>
#include <QString>
#include <QTranslator>
#include <memory>

// What a program language changes beyond the text tables: Qt's own texts (standard
// buttons, file and print dialogs) in that language, the reading direction of the
// whole window, and a font whose glyphs cover the language's script.
struct LanguageLookEntry {
    const char* qtLocale;     // the name of Qt's translation catalogue
    const char* scriptFamily; // a family drawn for this script, or nullptr
    bool scriptFamilyFirst;   // before the default family (Han glyph forms) or after it
    bool rightToLeft;
};

// The entry of a program language number (1..27); English for any other number.
const LanguageLookEntry& languageLookOf(int number);

class LanguageLook {
public:
    LanguageLook();
    ~LanguageLook();

    // Applies the look of a program language to the whole application.
    void apply(int number);

    // Whether Qt's translations of the last applied language were found.
    bool qtTranslated() const { return loaded_; }

private:
    QFont defaultFont_;
    std::unique_ptr<QTranslator> qtbase_;
    bool loaded_ = false;
};
