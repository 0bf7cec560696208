#pragma once

#include <QByteArray>
#include <QString>

// The written answer check. Both texts are compared in the stored character-reference
// form, after deleting ? . !, turning commas into blanks, collapsing blanks, folding
// A-Z to lower case and expanding a fixed list of English contractions.
namespace AnswerCheck {

// The comparison form of a text without its trailing blanks. Typed and expected
// texts in this form are compared alike, so whatever is typed exactly as expected
// is right.
QByteArray normalised(const QString& text);

// True when the typed text counts as the expected answer: the two agree in the
// comparison form, or they agree when only one final blank is taken from the
// typed text and the expected text keeps its own (the contractions that need a
// blank after them may then still apply at the end of both).
bool matches(const QString& typed, const QString& expected);

} // namespace AnswerCheck
