#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The character-reference encoding of stored texts: 90 safe ASCII characters as
// themselves, every other UTF-16 code unit as "&#" + decimal + ";".

// Decodes stored bytes for display. A well-formed reference becomes its code
// unit (above 65535, that code point); a malformed one keeps its bytes; every
// other byte is read in the system code page.
QString UnicodeToStr(const QByteArray& stored);
// The same appended to out, for callers decoding many texts into one.
void AppendUnicodeToStr(QString& out, QByteArrayView stored);

// Encodes a text for storing; the result never holds a double quote.
QByteArray StrToUnicode(const QString& text);

// The 8-bit form of a side whose Unicode flag is 0: the code page, with
// characters it lacks replaced by its substitute. Values are bound, so the
// double quote is stored as itself (no doubling is needed).
QByteArray ToCodePage(const QString& text);

// How a side of a pair stores its texts: encoded when its flag is 1.
QByteArray EncodeForSide(const QString& text, bool unicodeFlag);
