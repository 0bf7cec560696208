#pragma once

#include <QString>
#include <QStringView>
#include <unordered_map>

// Texts as the overview search compares them: without case, and without the
// accents of the alphabets that write them as marks on a letter (Latin, Greek,
// Cyrillic and the symbols they share), so "cafe" finds "Café", "strasse" finds
// "Straße" and "еж" finds "ёж". Compatibility forms become their plain letters
// (full-width Latin, ligatures, a no-break space). Every other script (Chinese,
// Japanese, Korean, Thai, Hebrew, Arabic, ...) keeps its letters and marks, which
// belong to the word there, and loses only its case.
class SearchFolding {
public:
    QString fold(QStringView text);
    // Appends the folded text to out, which may hold folded text already.
    void foldInto(QStringView text, QString& out);

private:
    const QString& foldedLetter(char32_t c);

    // Folded forms of the letters met so far beyond ASCII: a pair's texts use few.
    std::unordered_map<char32_t, QString> letters_;
};
