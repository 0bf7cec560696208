#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where a typed answer differs from the expected one, character by character, for
// showing the two one above the other after a wrong written verdict.
//
// Characters are what the learner sees (grapheme clusters: a letter with its
// combining accents, a character outside the basic plane). They are compared as
// the written check compares them: A-Z without case, capital C with cedilla as the
// small one, a comma as a blank; the characters the check drops (? . !, a blank
// after a blank, a final blank) are shown but never marked.
namespace AnswerDiff {

enum class Kind {
    Same,    // the same character in both
    Changed, // a different character at this place
    Swapped, // one of two neighbouring characters typed the other way round
    Extra,   // typed, but not in the expected text
    Missing, // expected, but not typed
    Ignored, // dropped by the check on one side; not a difference
};

// One column of the alignment: a character of the typed text above a character of
// the expected text; either may be absent (-1) for Extra, Missing and Ignored.
struct Column {
    Kind kind = Kind::Same;
    int typed = -1;    // index into Alignment::typed
    int expected = -1; // index into Alignment::expected
    bool marked() const { return kind != Kind::Same && kind != Kind::Ignored; }
};

struct Alignment {
    QStringList typed;    // the typed text's characters
    QStringList expected; // the expected text's characters
    QList<Column> columns;

    // Indices of the characters marked as different, in each text.
    QList<int> markedTyped() const;
    QList<int> markedExpected() const;
    bool differs() const;
};

// The characters of a text as a reader counts them.
QStringList characters(const QString& text);

// The cheapest alignment (one edit per changed, extra or missing character and per
// swapped pair); of equally cheap ones, changes are preferred to a gap, so that
// "wrold" against "world" marks the two swapped letters and nothing else.
Alignment align(const QString& typed, const QString& expected);

} // namespace AnswerDiff
