#pragma once

#include <QByteArray>
#include <QString>

// The written answer check. Both texts are compared in the stored character-reference
// form, after deleting ? . !, turning commas into blanks, collapsing blanks, folding
// A-Z to lower case and expanding a fixed list of English contractions.
namespace AnswerCheck {

// The comparison form of a text. A typed text and an expected text are normalised
// alike, so that whatever matches itself typed also matches itself expected.
QByteArray normalised(const QString& text);

// True when the typed text counts as the expected answer.
bool matches(const QString& typed, const QString& expected);

} // namespace AnswerCheck
